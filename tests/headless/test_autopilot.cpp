// The autopilot walks the player as a player would, and every way a walk ends lets go of the controls.
#include <gtest/gtest.h>

#include "headless/autopilot.h"
#include "headless/fingers.h"
#include "player/fixed_touch_field.h"
#include "player/joystick.h"
#include "support/harness.h"

namespace cw::test {
namespace {

float FloorDistance(Harness& h, const std::string& a, const std::string& b) {
  Vec3 d = h.Get(a).transform().position() - h.Get(b).transform().position();
  d.y = 0;
  return Magnitude(d);
}

TEST(Autopilot, TurnsWithAFingerOnTheLookField) {
  Harness h;
  h.SceneNamed("demo");
  h.driver().SetScript(ParseScript("0 walkto gm_screwdriver"));
  auto& field = h.Component<FixedTouchField>("TouchField");
  const Quat before = h.Get("FPSController").transform().rotation();
  float largestDrag = 0;
  for (int i = 0; i < 120; ++i) {
    h.Frame();
    largestDrag = std::max(largestDrag, std::abs(field.TouchDist.x));
  }
  EXPECT_GT(largestDrag, 0.0f) << "the look field saw the finger move";
  EXPECT_NE(h.Get("FPSController").transform().rotation(), before) << "and the view turned";
}

TEST(Autopilot, ArrivesWithinReachAndLetsGoOfTheControls) {
  Harness h;
  h.SceneNamed("demo");
  ASSERT_GT(FloorDistance(h, "FPSController", "gm_screwdriver"), Autopilot::kArrive);
  Fingers fingers(h.engine().input());
  Autopilot pilot("gm_screwdriver", "", h.engine().time());
  int frames = 0;
  while (pilot.Steer(h.engine(), fingers, Harness::kDt) && frames++ < 60 * 30) h.Frame();
  EXPECT_LE(FloorDistance(h, "FPSController", "gm_screwdriver"), Autopilot::kArrive);
  EXPECT_EQ(h.Component<FixedJoystick>("Fixed Joystick").Direction(), Vec2(0));
  EXPECT_TRUE(h.engine().input().touches().empty()) << "the look finger is lifted";
  EXPECT_TRUE(h.Events("log").empty()) << "an arrival says nothing";
}

TEST(Autopilot, AWalkThatCannotGoOnSaysWhyOnce) {
  struct Case {
    const char* label;
    const char* scene;
    float startedAgo;
    const char* line;
  } cases[] = {
      {"no player rig", R"([{"name": "Goal", "position": [5, 0, 0]}])", 0, "s:1: walkto Goal: no player rig or no object to walk to"},
      {"30 s gone", R"([{"name": "FPSController"}, {"name": "Goal", "position": [5, 0, 0]}])", Autopilot::kGiveUp,
       "s:1: walkto Goal: gave up after 30 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Harness h;
    h.Scene(c.scene);
    h.Frame();
    Fingers fingers(h.engine().input());
    Autopilot pilot("Goal", "s:1: ", h.engine().time() - c.startedAgo);
    EXPECT_FALSE(pilot.Steer(h.engine(), fingers, Harness::kDt));
    EXPECT_EQ(h.Count("log", "text", c.line), 1);
  }
}

}  // namespace
}  // namespace cw::test
