/*
 * Holds a fixed table from a component type's name to the strings that type depends on in a scene.
 * A reader looks up the type, takes its object names and tags, then goes on to the templates it
 * creates, whose own component types may have rows in turn. The table is built on the first call
 * and shared by later callers through a const reference. Its entries are plain strings, so the
 * compiler notices neither a misspelt name nor a row that no longer matches its component.
 */
#pragma once
// What each component type looks up in its scene: the object names it finds, the tags it compares or
// finds, and the templates it creates (with the name the instance is given, when later lookups find
// it by that name). One row per component type; add the rows of a new type here. The contract test
// runs every shipped scene against this table, following the templates the rows create, so a type
// inside a created template (the ladder's climbing camera, a panel's labels) is checked too.

#include <map>
#include <string>
#include <vector>

namespace cw::test {

// Rows fill this by position, resource first and instance name second. Both are strings, so
// swapping them still compiles.
struct Creates {
  // The rows spell folders in more than one way, "Sound/" as well as "sound/". String comparison
  // tells them apart, so keep the spelling the component uses.
  std::string resource;  // "UI/PanelDeath"
  // The instance's name may differ from the last part of its resource: "UI/PanelDeath" becomes
  // "mPanelDead", while "UI/CanvasBlack" stays "CanvasBlack".
  std::string name;      // the instance's name ("mPanelDead"), "" when nothing finds it by name
};

// The three lists are also filled by position, so an empty list before a filled one has to be
// written out. The row {{}, {"Player"}, {}} means no names, one tag and no templates; without the
// leading {} "Player" would land among the names.
struct Lookups {
  // A name here may belong to an object that another row creates: PromoStart creates the instance
  // "CanvasBlack", which the CanvasBlack row then looks up.
  std::vector<std::string> names;
  std::vector<std::string> tags;
  std::vector<Creates> creates;
};

// Being inline with a static local, the function gives one table to all the sources that include
// it. Types are matched by exact spelling, case included, and a type without a row is simply not
// in the map: find returns end() and at() throws.
inline const std::map<std::string, Lookups>& SceneContract() {
  // The shared entries must stand before the table, because its initializer copies them into the
  // rows. A change here reaches each row that uses the entry.
  static const Creates kLoading{"UI/PanelLoad", "PanelLoad"};
  static const Creates kDeathPanel{"UI/PanelDeath", "mPanelDead"};
  // Take HelpSafeZona2 as an example: it finds "Canvas", uses the tag "Player" and creates
  // "UI/PanelSafeZone" under the name "PanelSafeZone"; the row PanelSafeZone then lists four more
  // names to find. The map sorts by key, so the groups below serve the reader only. Two rows with
  // the same key would leave just one of them, without an error, so extend the existing row
  // instead of adding a second.
  static const std::map<std::string, Lookups> table = {
      // Endings.
      {"Game2FinishMost", {{"FPSController", "Canvas"}, {"Player"}, {kLoading, {"Sound/SoundComplete", ""}}}},
      {"CameraFinish", {{}, {}, {{"Sound/SoundBoxCrash", ""}, {"Sound/SoundBoxCrash2", ""}}}},
      {"Game2Canoe", {{"SphereCanoe", "CameraCanoe", "CameraLookCanoe"}, {}, {}}},
      {"game2WalkFinish", {{"SphereWalk", "CameraLookWalk", "CameraWalk", "CopCar"}, {}, {}}},
      {"Game2FinishPromo", {{"TextRate", "TextMain", "FinishText", "Canvas"}, {}, {kLoading}}},
      {"trigger", {{"BMWX54", "FinishText", "TextRate", "TextMain", "Panel", "Panel2", "ImageText"}, {"Player"}, {}}},
      // Intros and camera moves.
      {"PromoStart", {{"benchCushion782q1", "Canvas"}, {}, {{"UI/CanvasBlack", "CanvasBlack"}}}},
      {"CanvasBlack", {{"CanvasBlack"}, {}, {{"UI/Chapter1", "Chapter1"}}}},
      {"PromoGame2", {{"FPSController", "PromoSphere", "PanelBlock", "Canvas"}, {}, {{"UI/Chapter2", "Chapter2"}}}},
      {"CameraLadderDefaultPos", {{"tp_ladder", "FPSController"}, {}, {}}},
      {"CameraFilm", {{"PromoSphere"}, {}, {}}},
      // Bad ends.
      {"chapter1granny1",
       {{"LookCamera1", "Canvas"},
        {},
        {{"sound/kickSound", ""}, {"soundHuman/SoundGrannyLaught2", ""}, {"sound/deadman", ""}, kDeathPanel}}},
      {"chapter1grandpa1",
       {{"LookCamera2"},
        {},
        {{"soundHuman/SoundGrannyLaught1", ""}, {"sound/SoundDropMe", ""}, {"soundHuman/SoundSvist", ""},
         {"soundHuman/SoundDogs", ""}, {"sound/deadman", ""}}}},
      {"chapter1dog1", {{"GrandPa1"}, {}, {}}},
      {"chapter1dog3", {{"GrandPa1"}, {}, {}}},
      {"chapter1dog2",
       {{"GrandPa1", "Canvas"}, {}, {{"sound/soundDogAttack", ""}, {"soundHuman/SoundDeathMe", ""}, kDeathPanel}}},
      // World obstacles.
      {"Door", {{"FPSController"}, {}, {{"Sound/doorClose", ""}, {"Sound/SoundDoor2", ""}, {"Sound/doorOpen", ""}}}},
      {"DoorGame2", {{"FPSController"}, {}, {{"Sound/doorClose", ""}, {"Sound/SoundDoor2", ""}, {"Sound/doorOpen", ""}}}},
      {"DoorSafe", {{"FPSController"}, {}, {{"Sound/safeclick", ""}}}},
      {"DoorReshetka", {{"FPSController"}, {}, {{"Sound/OpenMetal", ""}}}},
      {"DoorV2", {{"FPSController"}, {}, {}}},
      {"DoorCode", {{"FPSController"}, {}, {{"Sound/SoundDoor2", ""}}}},
      {"CODE", {{"FPSController", "CodeColorRed", "CodeColorGreen"}, {}, {{"Sound/openCode", ""}, {"Sound/soundBeep", ""}}}},
      {"WallBreak", {{"FPSController"}, {}, {{"Sound/wallBreak", ""}, {"WallEmu", ""}}}},
      {"ActionBochka", {{"FPSController"}, {}, {{"BochkaEmu", ""}, {"Sound/breakwood", ""}}}},
      {"ActionBox", {{"FPSController"}, {}, {{"BoxEmu", ""}, {"Sound/breakwood", ""}}}},
      {"screwObject", {{"FPSController", "Krishka"}, {}, {}}},
      {"screwObject2", {{"FPSController", "Krishka"}, {}, {}}},
      {"screwObject3", {{"FPSController", "Dver"}, {}, {{"sound/SoundDoorCrash", ""}}}},
      {"screwObject4", {{"FPSController", "Dver2"}, {}, {{"sound/SoundDoorCrash", ""}}}},
      {"RedCabel", {{"FPSController"}, {}, {{"sound/SoundElectricalReset", ""}}}},
      {"ActionWood", {{"FPSController", "set_wood"}, {}, {}}},
      {"ladderBroken", {{"FPSController", "ladderLong811u82"}, {}, {{"Sound/SoundComplete", ""}}}},
      {"ladder", {{"FPSController"}, {}, {{"CameraLaddern", ""}}}},
      {"Wood", {{"FPSController", "gm_wood"}, {}, {}}},
      {"meatbig", {{"FPSController", "gm_meat"}, {}, {{"Sound/SoundPut", ""}}}},
      {"RadioAchiv", {{"FPSController"}, {}, {}}},
      {"ActionCar",
       {{"FPSController", "NormalCar1_FrontLeftWheel", "NormalCar1_FrontRightWheel", "Canvas"}, {}, {kLoading, {"Sound/SoundComplete", ""}}}},
      {"canoe", {{"FPSController", "Canvas"}, {}, {kLoading, {"Sound/SoundComplete", ""}}}},
      // Zones and hint triggers.
      {"HelpShkaff", {{"Canvas"}, {"Player"}, {}}},
      {"HelpCar", {{"Canvas"}, {"Player"}, {}}},
      {"HelpDiraPol", {{"Canvas"}, {"Player"}, {}}},
      {"HelpSafeZona", {{"Canvas"}, {"Player"}, {}}},
      {"HelpSafeZona2", {{"Canvas"}, {"Player"}, {{"UI/PanelSafeZone", "PanelSafeZone"}}}},
      {"Zone1", {{"Canvas"}, {"Player"}, {{"UI/IcoCamera", "IcoCamera"}}}},
      {"Zone2", {{"Canvas"}, {"Player"}, {{"UI/IcoCamera", "IcoCamera"}}}},
      {"game2PaTrigger2", {{}, {"Player"}, {}}},
      {"game2PaTrigger", {{}, {}, {}}},
      {"game2MostDeathTtrigger", {{"FPSController", "SpawnPoint"}, {"Player"}, {}}},
      {"Ventilyaciya", {{}, {"Player"}, {}}},
      // Panels the endings finish on.
      {"PanelDeath", {{"TextMainMenu", "MainMenu"}, {}, {}}},
      {"FinishUi", {{"Canvas"}, {}, {kLoading}}},
      // Pursuers (their catch cameras ride in their own templates).
      {"HumanMa",
       {{"FPSController", "SpawnPoint", "IcoSkullText"},
        {"PlayerHead"},
        {{"sound/kickSound", ""}, {"sound/deadman", ""}, {"soundHuman/SoundGrannyLaught2", ""}}}},
      {"HumanPa",
       {{"FPSController", "SpawnPoint", "IcoSkullText", "PosGrandPA"},
        {"PlayerHead"},
        {{"sound/kickSound", ""}, {"sound/deadman", ""}, {"soundHuman/SoundGrandpaLaught1", ""},
         {"soundHuman/SoundGrannyLaught1", ""}}}},
      {"DogGrandpa",
       {{"FPSController", "SpawnPoint", "IcoSkullText", "GrandPA", "doorKeyDark", "DogPos0", "DogPos1", "DogPos2",
         "DogPos3", "Canvas"},
        {"PlayerHead"},
        {{"sound/soundDogAttack", ""}, {"sound/deadman", ""}, kLoading}}},
      // Hiding and the stun pistol.
      {"CameraHide", {{"FPSController", "Canvas"}, {}, {{"UI/icoShowMe", "icoShowMe"}, {"Sound/SoundCabinet", ""}}}},
      {"warbench", {{"FPSController", "gm_Pistol"}, {}, {{"Sound/metalhit", ""}}}},
      {"IcoShoot", {{"FirstPersonCharacter", "BulletPos"}, {}, {{"bullet", ""}, {"Sound/electricsound", ""}}}},
      // Menus and in-game panels.
      {"StartUiMain", {{"PanelLanguage", "PanelAchievements", "Canvas"}, {}, {kLoading}}},
      {"PanelAchievements",
       {{"TextAchive1", "TextAchive2", "TextAchive3", "TextAchive4", "Acheck1", "Acheck2", "Acheck3", "Acheck4"}, {}, {}}},
      {"pregame",
       {{"TextGhost", "TextEasy", "TextClassic", "TextHard", "TextStart", "TextDesc", "TextTitle", "Ghost", "Easy",
         "Classic", "Hard", "Canvas"},
        {},
        {kLoading}}},
      {"selectchapter", {{"Canvas"}, {}, {kLoading}}},
      {"ChInfoMain", {{"GrandMA", "GrandPA", "DogGrandPa"}, {}, {}}},
      {"ChInfoMa", {{"CameraGrandMA"}, {}, {}}},
      {"ChInfoPa", {{"CameraGrandPA"}, {}, {}}},
      {"ChInfoDog", {{"CameraDogPA"}, {}, {}}},
      {"IcoSetup", {{"Canvas"}, {}, {{"UI/PanelSetup", "PanelSetup"}}}},
      {"PanelSetup", {{"TextSensitivity", "TextTitleSens", "MainMenuText", "Canvas"}, {}, {kLoading}}},
      {"PanelSafeZone", {{"TextRateSafe", "TextCloseBtn", "TextRateSafe2", "TextRateZone68"}, {}, {}}},
  };
  // The table is static, so the reference stays valid after the return, and being const it cannot
  // be altered by one test to the cost of another.
  return table;
}

}  // namespace cw::test
