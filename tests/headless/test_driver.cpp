// The headless driver plays input as a person would: fingers, the joystick, world taps.
#include <gtest/gtest.h>

#include "player/fixed_touch_field.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

TEST(Driver, AScriptedTapAfterAFingerOnTheDropControlIsStillATap) {
  Harness h;
  h.Scene(R"([
    {"name": "FPSController"},
    {"name": "gm_screwdriver", "position": [0, 0, 2], "components": [{"type": "Screwdriver"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
     "children": [{"name": "IcoDropDown", "components": [
       {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]}]}])");
  h.Frame();
  // The finger leaves the event system pointing at the drop control...
  h.Run("touch 960 540");
  h.Frame();
  h.Run("untouch");
  h.Frame();
  ASSERT_TRUE(h.engine().input().IsPointerOverGameObject());
  // ...which a world tap from the script must not inherit, or the drop guard would swallow it.
  h.Run("tap gm_screwdriver");
  h.Seconds(0.5f);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
}

TEST(Driver, TheAutopilotTurnsWithAFingerOnTheLookField) {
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

}  // namespace
}  // namespace cw::test
