// The planner behind `creakwood prove`: a plan read from the started chapter, and an escape that
// cannot be planned named by what blocks it.
#include <gtest/gtest.h>

#include <algorithm>

#include "state/varibles_global.h"
#include "support/harness.h"
#include "tools/prove.h"

namespace cw::test {
namespace {

bool Has(const std::vector<std::string>& steps, const std::string& step) {
  return std::find(steps.begin(), steps.end(), step) != steps.end();
}

TEST(Prove, TheCarIsPlannedFromWhatTheDoorsAndTheCarAskFor) {
  RunOptions ghost;
  ghost.mode = 0;
  Harness h(ghost);
  h.SceneNamed("game");
  h.Frame();
  std::string why;
  const auto steps = PlanEscape(h.engine(), "car", why);
  ASSERT_FALSE(steps.empty()) << why;
  EXPECT_EQ(steps.back(), "tap Car");
  // The keys their doors name, the code typed at the keypad, the four bolts of the shed door.
  for (const char* step : {"tap gm_KeyRed", "tap DoorRed", "tapeach CODEnumberGenerate", "tap ShedBolt4",
                           "tap gm_screwdriver", "tap DoorSafe", "tap gm_keycar"})
    EXPECT_TRUE(Has(steps, step)) << step;
  const auto key = std::find(steps.begin(), steps.end(), "tap gm_KeyRed");
  const auto door = std::find(steps.begin(), steps.end(), "tap DoorRed");
  EXPECT_LT(key, door) << "the key before its door";
}

TEST(Prove, AKeyBehindItsOwnDoorIsReportedAsTheBlock) {
  RunOptions ghost;
  ghost.mode = 0;
  Harness h(ghost);
  h.SceneNamed("game");
  h.Frame();
  // Into the workshop, behind the red door it opens.
  h.Get("gm_KeyRed").transform().SetPosition({8, 0.08f, -4});
  std::string why;
  EXPECT_TRUE(PlanEscape(h.engine(), "car", why).empty());
  EXPECT_EQ(why, "gm_KeyRed lies behind DoorRed, which needs it");
}

// After a catch the rest is planned again from what is done: parts the car already has are not
// fetched again, and a door that stands open is walked through.
TEST(Prove, APlanMadeAgainSkipsWhatIsAlreadyDone) {
  RunOptions ghost;
  ghost.mode = 0;
  Harness h(ghost);
  h.SceneNamed("game");
  h.Frame();
  h.Get("NormalCar1_FrontLeftWheel").SetActive(true);
  VariblesGlobal::carKoleso = 1;
  VariblesGlobal::carBenzin = 1;
  std::string why;
  const auto steps = PlanEscape(h.engine(), "car", why);
  VariblesGlobal::carKoleso = 0;
  VariblesGlobal::carBenzin = 0;
  ASSERT_FALSE(steps.empty()) << why;
  EXPECT_FALSE(Has(steps, "tap gm_wheel1")) << "fitted before the catch";
  EXPECT_FALSE(Has(steps, "tap gm_jerrycan")) << "poured in before the catch";
  EXPECT_TRUE(Has(steps, "tap gm_wheel2"));
  EXPECT_TRUE(Has(steps, "tap gm_keycar"));
}

}  // namespace
}  // namespace cw::test
