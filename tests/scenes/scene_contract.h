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

struct Creates {
  std::string resource;  // "UI/PanelDeath"
  std::string name;      // the instance's name ("mPanelDead"), "" when nothing finds it by name
};

struct Lookups {
  std::vector<std::string> names;
  std::vector<std::string> tags;
  std::vector<Creates> creates;
};

inline const std::map<std::string, Lookups>& SceneContract() {
  static const Creates kLoading{"UI/PanelLoad", "PanelLoad"};
  static const Creates kDeathPanel{"UI/PanelDeath", "mPanelDead"};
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
      // Panels the endings finish on.
      {"PanelDeath", {{"TextMainMenu", "MainMenu"}, {}, {}}},
      {"FinishUi", {{"Canvas"}, {}, {kLoading}}},
  };
  return table;
}

}  // namespace cw::test
