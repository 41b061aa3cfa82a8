// What the doors, the code lock, the breakables, the vehicles, the zones and the hint triggers look
// up in their scenes.
#include "common/looks_up.h"

namespace cw {

void AddWorldLookUps(SceneContract& c) {
  const Creates loading{"UI/PanelLoad", "PanelLoad"};
  const Creates complete{"Sound/SoundComplete", ""};
  const std::vector<Creates> doorSounds = {{"Sound/doorClose", ""}, {"Sound/SoundDoor2", ""}, {"Sound/doorOpen", ""}};
  c.Add("Door", {.names = {"FPSController"}, .creates = doorSounds});
  const Creates hintBox{"UI/infobox", "infobox"};
  std::vector<Creates> powered = doorSounds;
  powered.push_back(hintBox);
  c.Add("DoorGame2", {.names = {"FPSController", "Canvas"}, .creates = powered, .slots = {"Text50"}});
  c.Add("DoorSafe", {.names = {"FPSController", "Canvas"}, .creates = {{"Sound/safeclick", ""}, hintBox},
                     .slots = {"Text12"}});
  c.Add("DoorReshetka", {.names = {"FPSController", "Canvas"},
                         .creates = {{"Sound/OpenMetal", ""}, {"UI/infobox", "infobox"}}, .slots = {"Text20"}});
  c.Add("DoorV2", {.names = {"FPSController"}});
  c.Add("DoorCode", {.names = {"FPSController"}, .creates = {{"Sound/SoundDoor2", ""}}});
  c.Add("CODE", {.names = {"FPSController", "CodeColorRed", "CodeColorGreen"},
                 .creates = {{"Sound/openCode", ""}, {"Sound/soundBeep", ""}}});
  c.Add("WallBreak", {.names = {"FPSController", "Canvas"},
                      .creates = {{"Sound/wallBreak", ""}, {"WallEmu", ""}, {"UI/infobox", "infobox"}},
                      .slots = {"Text15"}});
  c.Add("ActionBochka", {.names = {"FPSController", "Canvas"},
                         .creates = {{"BochkaEmu", ""}, {"Sound/breakwood", ""}, {"UI/infobox", "infobox"}},
                         .slots = {"Text18"}});
  c.Add("ActionBox", {.names = {"FPSController", "Canvas"},
                      .creates = {{"BoxEmu", ""}, {"Sound/breakwood", ""}, {"UI/infobox", "infobox"}},
                      .slots = {"Text18"}});
  for (const char* bolt : {"screwObject", "screwObject2"})
    c.Add(bolt, {.names = {"FPSController", "Krishka", "Canvas"}, .creates = {hintBox}, .slots = {"Text17"}});
  c.Add("screwObject3", {.names = {"FPSController", "Dver", "Canvas"},
                         .creates = {{"sound/SoundDoorCrash", ""}, hintBox}, .slots = {"Text17"}});
  c.Add("screwObject4", {.names = {"FPSController", "Dver2", "Canvas"},
                         .creates = {{"sound/SoundDoorCrash", ""}, hintBox}, .slots = {"Text17"}});
  c.Add("RedCabel", {.names = {"FPSController"}});
  c.Add("RedCabel", {.names = {"CodeDoorGreen"}, .creates = {{"sound/SoundElectricalReset", ""}}, .scene = "game2"});
  c.Add("ActionWood", {.names = {"FPSController", "set_wood"}});
  c.Add("ladderBroken", {.names = {"FPSController", "ladderLong811u82", "Canvas"},
                         .creates = {complete, {"UI/infobox", "infobox"}}, .slots = {"Text44"}});
  c.Add("ladder", {.names = {"FPSController", "tp_ladder"}, .creates = {{"CameraLaddern", ""}}});
  c.Add("Wood", {.names = {"FPSController", "gm_wood", "Canvas"}, .creates = {{"UI/infobox", "infobox"}},
                 .slots = {"Text8"}});
  c.Add("meatbig", {.names = {"FPSController", "gm_meat", "Canvas"},
                    .creates = {{"Sound/SoundPut", ""}, {"UI/infobox", "infobox"}}, .slots = {"Text49"}});
  c.Add("RadioAchiv", {.names = {"FPSController"}});
  c.Add("ActionCar", {.names = {"FPSController", "NormalCar1_FrontLeftWheel", "NormalCar1_FrontRightWheel", "Canvas"},
                      .creates = {loading, complete, hintBox}, .slots = {"Text5", "Text6", "Text7"}});
  c.Add("canoe", {.names = {"FPSController", "Canvas"}, .creates = {loading, complete, hintBox}, .slots = {"Text46"}});
  // The zones and the hint triggers.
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
