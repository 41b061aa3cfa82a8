// The headless driver plays input as a person would: fingers, the joystick, world taps.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cw::test
