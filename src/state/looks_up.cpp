// What the play-scene start looks up: the views, the code's text, the item spots and the items
// placed on them, the mode marks and, in the village, the bait and the dog's bark; and the hint box.
#include "common/looks_up.h"

namespace cw {

void AddStateLookUps(SceneContract& c) {
  c.Add("GameLoad", {.names = {"CameraFPS", "textcode", "Canvas", "gm_KeyGreen", "gm_KeyRed", "gm_screwdriver",
                               "gm_kusachki", "gm_wheel1"},
                     .tags = {"GreenKey", "RedKey", "SpawnScrewdriver", "Kusachki", "SpawnWheel"},
                     .creates = {{"UI/icoGhost", "icoGhost"}, {"UI/icoDevil", "icoDevil"}, {"UI/IcoChick", "IcoChick"}}});
  c.Add("GameLoad", {.names = {"PanelBlock"}, .scene = "game"});
  c.Add("GameLoad", {.names = {"gm_meat", "DogGrandPa"}, .creates = {{"sound/soundDogVoice", ""}}, .scene = "game2"});
  c.Add("infoboxText", {.names = {"infoboxText"}});
}

}  // namespace cw
