// The shared tap: "within" reach and "within" the time limit include the boundary, the limit is
// measured from the last press within reach, and the drop-control guard only applies when asked.
#include <gtest/gtest.h>

#include "items/tap_gesture.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace cw::test {
namespace {

class TapGestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Scene(R"([{"name": "FPSController"}, {"name": "target", "position": [0, 0, 3]}])");
  }
  const GameObject* player() { return h.Find("FPSController"); }
  const Transform& target() { return h.Get("target").transform(); }
  void PlayerAt(float z) { h.Get("FPSController").transform().SetPosition({0, 0, z}); }
  // Steps 0.1 s frames until the game clock reads `t` exactly.
  void ClockAt(float t) {
    for (int i = 0; i < 100 && h.engine().time() < t; ++i) h.Frame(0.1f);
    ASSERT_EQ(h.engine().time(), t);
  }
  Harness h;
};

TEST_F(TapGestureTest, ReachIncludesItsBoundary) {
  const TapGesture tap{TapRules{.reach = 3}};
  const struct {
    float z;  // the target stands at z = 3
    bool within;
  } cases[] = {{0.0f, true}, {-0.01f, false}, {0.01f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.z);
    PlayerAt(c.z);
    float clickTime = -1;
    EXPECT_EQ(tap.Press(h.engine(), player(), target(), clickTime), c.within);
    EXPECT_EQ(clickTime >= 0, c.within);  // out of reach leaves the stamp alone
    EXPECT_EQ(tap.Release(h.engine(), {}, player(), target(), h.engine().time()), c.within);
  }
  float untouched = -1;
  EXPECT_FALSE(tap.Press(h.engine(), nullptr, target(), untouched));  // no player, no reach
}

TEST_F(TapGestureTest, TimeLimitIncludesItsBoundary) {
  const TapGesture tap{TapRules{}};
  const TapGesture anyRelease{TapRules{.timeLimit = std::nullopt}};
  const float clickTime = 0;
  ClockAt(0.3f);
  EXPECT_TRUE(tap.Release(h.engine(), {}, player(), target(), clickTime));
  ClockAt(0.4f);
  EXPECT_FALSE(tap.Release(h.engine(), {}, player(), target(), clickTime));
  EXPECT_TRUE(anyRelease.Release(h.engine(), {}, player(), target(), clickTime));
}

TEST_F(TapGestureTest, DropControlGuardOnlyWhenAsked) {
  h.Scene(R"([{"name": "FPSController"}, {"name": "target", "position": [0, 0, 3]}, {"name": "IcoDropDown"}])");
  const TapGesture guarded{TapRules{.dropGuard = true}};
  const TapGesture open{TapRules{}};
  // The drop control selected and under the pointer, as when a finger lifts on it.
  const WorldPointerEvent onDropControl{0, {}, &h.Get("IcoDropDown"), &h.Get("IcoDropDown")};
  bool clickUI = false;
  EXPECT_FALSE(guarded.Release(h.engine(), onDropControl, player(), target(), h.engine().time(), &clickUI));
  EXPECT_TRUE(clickUI);
  EXPECT_TRUE(open.Release(h.engine(), onDropControl, player(), target(), h.engine().time(), &clickUI));
  EXPECT_FALSE(clickUI);
}

}  // namespace
}  // namespace cw::test
