// What the doors, the code lock, the breakables, the vehicles, the zones and the hint triggers look
// up in their scenes.
#include "common/looks_up.h"
#include "common/rig.h"

namespace cw {

// Declares by hand, under the registered class names, the object names, tags, created objects and
// text slots their code asks for; it looks nothing up itself. An entry has to follow its class:
// HelpCar's constructor binds Text14, so its entry lists Text14. The designated initializers must
// stay in declaration order, with names before tags, creates, slots and scene, or the file does
// not compile.
void AddWorldLookUps(SceneContract& c) {
  const Creates loading{"UI/PanelLoad", "PanelLoad"};
  const Creates complete{"Sound/SoundComplete", ""};
  const std::vector<Creates> doorSounds = {{"Sound/doorClose", ""}, {"Sound/SoundDoor2", ""}, {"Sound/doorOpen", ""}};
  c.Add("Door", {.names = {rig::Player}, .creates = doorSounds});
  // Entries that create this box also name Canvas and at least one text slot; a class that gains a
  // hint needs all three.
  const Creates hintBox{"UI/infobox", "infobox"};
  // A copy, so the hint box joins the three door sounds for DoorGame2 while the list used by Door
  // stays at three.
  std::vector<Creates> powered = doorSounds;
  powered.push_back(hintBox);
  c.Add("DoorGame2", {.names = {rig::Player, "Canvas"}, .creates = powered, .slots = {"Text50"}});
  c.Add("DoorSafe", {.names = {rig::Player, "Canvas"}, .creates = {{"Sound/safeclick", ""}, hintBox},
                     .slots = {"Text12"}});
  c.Add("DoorReshetka", {.names = {rig::Player, "Canvas"},
                         .creates = {{"Sound/OpenMetal", ""}, {"UI/infobox", "infobox"}}, .slots = {"Text20"}});
  c.Add("DoorV2", {.names = {rig::Player}});
  c.Add("DoorCode", {.names = {rig::Player}, .creates = {{"Sound/SoundDoor2", ""}}});
  c.Add("CODE", {.names = {rig::Player, "CodeColorRed", "CodeColorGreen"},
                 .creates = {{"Sound/openCode", ""}, {"Sound/soundBeep", ""}}});
  c.Add("WallBreak", {.names = {rig::Player, "Canvas"},
                      .creates = {{"Sound/wallBreak", ""}, {"WallEmu", ""}, {"UI/infobox", "infobox"}},
                      .slots = {"Text15"}});
  c.Add("ActionBochka", {.names = {rig::Player, "Canvas"},
                         .creates = {{"BochkaEmu", ""}, {"Sound/breakwood", ""}, {"UI/infobox", "infobox"}},
                         .slots = {"Text18"}});
  c.Add("ActionBox", {.names = {rig::Player, "Canvas"},
                      .creates = {{"BoxEmu", ""}, {"Sound/breakwood", ""}, {"UI/infobox", "infobox"}},
                      .slots = {"Text18"}});
  // These two bolts differ only in class name and share Krishka; the next two have entries of
  // their own because each names a different door and adds the crash sound.
  for (const char* bolt : {"screwObject", "screwObject2"})
    c.Add(bolt, {.names = {rig::Player, "Krishka", "Canvas"}, .creates = {hintBox}, .slots = {"Text17"}});
  c.Add("screwObject3", {.names = {rig::Player, "Dver", "Canvas"},
                         .creates = {{"sound/SoundDoorCrash", ""}, hintBox}, .slots = {"Text17"}});
  c.Add("screwObject4", {.names = {rig::Player, "Dver2", "Canvas"},
                         .creates = {{"sound/SoundDoorCrash", ""}, hintBox}, .slots = {"Text17"}});
  c.Add("RedCabel", {.names = {rig::Player}});
  // A second entry for the same class, limited to scene game2: CodeDoorGreen and the reset sound
  // are listed for that scene, while the player in the entry above carries no scene limit.
  c.Add("RedCabel", {.names = {"CodeDoorGreen"}, .creates = {{"sound/SoundElectricalReset", ""}}, .scene = "game2"});
  c.Add("ActionWood", {.names = {rig::Player, "set_wood"}});
  c.Add("ladderBroken", {.names = {rig::Player, "ladderLong811u82", "Canvas"},
                         .creates = {complete, {"UI/infobox", "infobox"}}, .slots = {"Text44"}});
  c.Add("ladder", {.names = {rig::Player, "tp_ladder"}, .creates = {{"CameraLaddern", ""}}});
  c.Add("Wood", {.names = {rig::Player, "gm_wood", "Canvas"}, .creates = {{"UI/infobox", "infobox"}},
                 .slots = {"Text8"}});
  c.Add("meatbig", {.names = {rig::Player, "gm_meat", "Canvas"},
                    .creates = {{"Sound/SoundPut", ""}, {"UI/infobox", "infobox"}}, .slots = {"Text49"}});
  c.Add("RadioAchiv", {.names = {rig::Player}});
  // One slot for each thing a tap can find missing: Text5 below two wheels, Text6 without fuel,
  // Text7 without the key in hand. The wheel names are the ones ActionCar::Start searches for.
  c.Add("ActionCar", {.names = {rig::Player, "NormalCar1_FrontLeftWheel", "NormalCar1_FrontRightWheel", "Canvas"},
                      .creates = {loading, complete, hintBox}, .slots = {"Text5", "Text6", "Text7"}});
  c.Add("canoe", {.names = {rig::Player, "Canvas"}, .creates = {loading, complete, hintBox}, .slots = {"Text46"}});
  // The zones and the hint triggers.
  c.Add("HelpShkaff", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text13"}});
  c.Add("HelpCar", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text14"}});
  c.Add("HelpDiraPol", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text22"}});
  c.Add("HelpSafeZona", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {hintBox}, .slots = {"Text28"}});
  // No slot here, since this class creates a panel and opens no text hint.
  c.Add("HelpSafeZona2", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {{"UI/PanelSafeZone", "PanelSafeZone"}}});
  c.Add("Zone1", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {{"UI/IcoCamera", "IcoCamera"}}});
  c.Add("Zone2", {.names = {"Canvas"}, .tags = {"Player"}, .creates = {{"UI/IcoCamera", "IcoCamera"}}});
  // Neither Canvas nor the camera icon is listed, unlike Zone1 and Zone2, because this class's
  // rules have icon set to false.
  c.Add("game2PaTrigger2", {.tags = {"Player"}});
  // The player is needed twice: by name for the object that Start keeps and moves, and by tag to
  // recognise the collider that enters.
  c.Add("game2MostDeathTtrigger", {.names = {rig::Player, "SpawnPoint"}, .tags = {"Player"}});
  c.Add("Ventilyaciya", {.tags = {"Player"}});
}

}  // namespace cw
