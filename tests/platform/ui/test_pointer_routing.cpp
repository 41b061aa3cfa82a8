// A finger on the screen: UI elements first (buttons, the selected element, pointer over UI), and
// a camera ray to the world object under it, whose release goes where the press began.
#include <gtest/gtest.h>

#include "items/pickup.h"
#include "platform/ui/input.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Camera at the origin looking along +Z; a screwdriver 2 m ahead; a button in the top-left corner
// and a drop control lying over the screen's centre, both 200 x 200 canvas units.
constexpr const char* kScene = R"([
  {"name": "FPSController", "position": [0, 0, 0]},
  {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "gm_screwdriver", "position": [0, 0, 2],
   "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "Screwdriver"}]},
  {"name": "Beeper", "components": [{"type": "AudioSource", "clip": "beep"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
   "children": [
     {"name": "Beep", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [100, -100], "sizeDelta": [200, 200]},
       {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Beeper", "call": "AudioSource.Play"}]}]},
     {"name": "IcoDropDown", "active": false, "components": [
       {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]}]}
])";

class PointerRouting : public ::testing::Test {
 protected:
  PointerRouting() {
    h.Scene(kScene);
    h.Frame();
  }
  void TapAt(Vec2 p) {
    h.engine().input().QueuePointerDown(0, p);
    h.Frame();
    h.engine().input().QueuePointerUp(0, p);
    h.Frame();
  }
  Harness h;
  const Vec2 centre{960, 540};
};

TEST_F(PointerRouting, ATapOnTheScreenReachesTheObjectUnderIt) {
  TapAt({100, 100});
  EXPECT_EQ(VariblesGlobal::SelectObject, "") << "nothing there";
  EXPECT_FALSE(h.engine().input().IsPointerOverGameObject());
  TapAt(centre);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
  EXPECT_EQ(h.Find("gm_screwdriver"), nullptr) << "hidden once taken";
}

// The autopilot's look finger touches the controls only: the item under it stays where it lies.
TEST_F(PointerRouting, APointerForTheControlsOnlyTapsNothingInTheWorld) {
  h.engine().input().QueuePointerDown(0, centre, false);
  h.Frame();
  h.engine().input().QueuePointerUp(0, centre, false);
  h.Frame();
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_NE(h.Find("gm_screwdriver"), nullptr);
}

TEST_F(PointerRouting, AButtonRunsItsBindingsWhenPressedAndReleasedOnIt) {
  TapAt({100, 980});
  EXPECT_EQ(h.Count("sound", "resource", "beep"), 1);
  EXPECT_TRUE(h.engine().input().IsPointerOverGameObject());
  EXPECT_EQ(h.engine().input().currentSelectedGameObject()->name(), "Beep");
  h.engine().input().QueuePointerDown(0, {100, 980});
  h.Frame();
  h.engine().input().QueuePointerUp(0, {1500, 300});  // slid off before lifting
  h.Frame();
  EXPECT_EQ(h.Count("sound", "resource", "beep"), 1);
}

// The world tap is raised over the UI too: the item itself sees press and release and declines.
TEST_F(PointerRouting, TheDropControlOverTheWorldGuardsTheItemBehindIt) {
  h.Get("IcoDropDown").SetActive(true);
  const float before = h.engine().time();
  TapAt(centre);
  EXPECT_EQ(VariblesGlobal::SelectObject, "") << "the release was on the selected drop control";
  auto& item = h.Component<PickUp>("gm_screwdriver");
  EXPECT_GE(item.clickTime, before) << "the press reached the item under the drop control";
  EXPECT_TRUE(item.ClickUI) << "the release reached it and found the drop control";
  h.Get("IcoDropDown").SetActive(false);
  TapAt(centre);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
}

TEST_F(PointerRouting, TheReleaseGoesToTheObjectThePressBeganOn) {
  h.engine().input().QueuePointerDown(0, centre);
  h.Frame();
  h.engine().input().QueuePointerUp(0, {100, 100});  // finger moved off the item
  h.Frame();
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
}

}  // namespace
}  // namespace cw::test
