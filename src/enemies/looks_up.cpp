// What the zones and hint triggers look up: the player's tag, the canvas for their hint or icon.
#include "common/looks_up.h"

namespace cw {

void AddEnemiesLookUps(SceneContract& c) {
  const Creates hintBox{"UI/infobox", "infobox"};
  c.Add("HelpShkaff", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text13"}});
  c.Add("HelpCar", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text14"}});
  c.Add("HelpDiraPol", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text22"}});
  c.Add("HelpSafeZona", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text28"}});
  c.Add("HelpSafeZona2", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {{"UI/PanelSafeZone", "PanelSafeZone"}}});
  c.Add("Zone1", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {{"UI/IcoCamera", "IcoCamera"}}});
  c.Add("Zone2", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {{"UI/IcoCamera", "IcoCamera"}}});
  c.Add("game2PaTrigger2", {.tags = {"Player"}});
  c.Add("game2MostDeathTtrigger", {.names = {"FPSController", "SpawnPoint"}, .tags = {"Player"}});
  c.Add("Ventilyaciya", {.tags = {"Player"}});
}

}  // namespace cw
