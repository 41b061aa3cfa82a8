// Every shipped scene holds what its components look up (the rows beside each subsystem), and a
// miss names the scene's object, the type and what it looked for.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/scene_tools.h"
#include "game/scene_contract.h"
#include "support/harness.h"

namespace cw::test {
namespace {

std::vector<std::string> Misses(Harness& h, const SceneContract& contract = GameSceneContract()) {
  std::vector<std::string> out;
  for (auto& m : CheckSceneContract(h.engine(), contract)) out.push_back(m.Text());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SceneContract, EveryShippedSceneHoldsWhatItsComponentsLookUp) {
  const auto scenes = ShippedScenes({});
  ASSERT_GE(scenes.size(), 2u);
  for (const auto& name : scenes) {
    Harness h;
    ASSERT_NO_THROW(h.SceneNamed(name)) << name;
    for (auto& miss : Misses(h)) ADD_FAILURE() << name << ": " << miss;
  }
}

TEST(SceneContract, AMissingNameTagTemplateFlagOrSlotIsReportedWithItsObject) {
  RunOptions bare;  // no templates at all
  bare.assetsDir = FreshTempDir("bare-assets");
  Harness h(bare);
  h.Scene(R"([
    {"name": "Boat", "components": [{"type": "Game2Canoe"}]},
    {"name": "SphereCanoe"}, {"name": "CameraCanoe", "active": false},
    {"name": "Bridge", "components": [{"type": "Game2FinishMost"}]}, {"name": "FPSController"},
    {"name": "Dog", "components": [{"type": "Animator", "parameters": {"isIdle": false}}, {"type": "chapter1dog1"}]},
    {"name": "GrandPa1"}
  ])");
  SceneContract contract = GameSceneContract();
  contract.Add("Game2Canoe", {.slots = {"Text99"}});
  EXPECT_EQ(Misses(h, contract), (std::vector<std::string>{
                                     "Boat: Game2Canoe looks up missing object 'CameraCanoe'",
                                     "Boat: Game2Canoe looks up missing object 'CameraLookCanoe'",
                                     "Boat: Game2Canoe looks up missing text slot 'Text99'",
                                     "Bridge: Game2FinishMost creates missing 'Sound/SoundComplete'",
                                     "Bridge: Game2FinishMost creates missing 'UI/PanelLoad'",
                                     "Bridge: Game2FinishMost looks up missing object 'Canvas'",
                                     "Bridge: Game2FinishMost looks up missing tag 'Player'",
                                     "Dog: chapter1dog1 looks up missing animator flag 'isAttacking'",
                                     "Dog: chapter1dog1 looks up missing animator flag 'isEat'",
                                     "Dog: chapter1dog1 looks up missing animator flag 'isWalking'",
                                     "Dog: chapter1dog1 looks up missing animator flag 'isWalking2'",
                                 }));
}

// A row for one scene holds only there: the play-scene start wants the bait only in the village.
TEST(SceneContract, ASceneRowHoldsOnlyInItsScene) {
  Harness h;
  h.Scene(R"([{"name": "GameManager", "components": [{"type": "GameLoad"}]}])", "game2");
  const auto misses = Misses(h);
  EXPECT_NE(std::find(misses.begin(), misses.end(), "GameManager: GameLoad looks up missing object 'gm_meat'"), misses.end());
  Harness other;
  other.Scene(R"([{"name": "GameManager", "components": [{"type": "GameLoad"}]}])", "game");
  for (auto& m : Misses(other)) EXPECT_EQ(m.find("gm_meat"), std::string::npos) << m;
}

// A door or vehicle whose hint has nowhere to go is a miss, not a silent tap.
TEST(SceneContract, ObstaclesThatHintNeedTheCanvasTheHintBoxAndTheirSlot) {
  for (const char* type : {"DoorSafe", "DoorGame2", "canoe", "screwObject2", "screwObject3"}) {
    Harness h;
    h.Scene(std::string(R"([{"name": "FPSController"}, {"name": "Krishka"}, {"name": "Dver"},
                            {"name": "Thing", "components": [{"type": ")") + type + R"("}]}])");
    const auto misses = Misses(h);
    EXPECT_NE(std::find(misses.begin(), misses.end(), std::string("Thing: ") + type + " looks up missing object 'Canvas'"),
              misses.end()) << type;
  }
}

// Only one pursuer set is switched on: what every set holds is there whichever is chosen, what
// one set lacks is a miss.
TEST(SceneContract, ANameInEveryPursuerSetCountsAndOneInSomeDoesNot) {
  Harness h;
  h.Scene(R"([
    {"name": "GameManager", "components": [{"type": "enemymanager", "enemyList": ["SetA", "SetB"]}]},
    {"name": "SetA", "active": false, "children": [{"name": "Dog"}, {"name": "Pa"}]},
    {"name": "SetB", "active": false, "children": [{"name": "Dog"}]}
  ])");
  SceneContract contract;
  contract.Add("enemymanager", {.names = {"Dog", "Pa"}});
  EXPECT_EQ(Misses(h, contract), (std::vector<std::string>{"GameManager: enemymanager looks up missing object 'Pa'"}));
}

}  // namespace
}  // namespace cw::test
