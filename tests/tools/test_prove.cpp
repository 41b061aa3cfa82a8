// The planner behind `creakwood prove`: a plan read from the started chapter, and an escape that
// cannot be planned named by what blocks it.
#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace cw::test
