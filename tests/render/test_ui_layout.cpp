// The UI as drawn: canvas scaling, anchors and pivots, drawing order, what is left out.
#include <gtest/gtest.h>

#include "render/ui_layout.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Positions come out of float sums and scales such as 2/3, so a hundredth of a pixel is allowed.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.w, w, 0.01f);
  EXPECT_NEAR(r.h, h, 0.01f);
}

// Y runs upwards from the parent's bottom edge. The size is the anchor span times the parent's
// size plus sizeDelta, and the pivot is the point of the rectangle that the anchored position
// places. In the second case the pivot lies at y = 500 - 140 = 360, and half the height of 160
// below it gives 280. In the stretched case the width is 1000 - 40 = 960, which leaves 20 on each
// side.
TEST(UiLayout, AnchorsPivotsAndStretching) {
  const UiRect parent{0, 0, 1000, 500};
  struct Case {
    Vec2 anchorMin, anchorMax, position, size, pivot;
    UiRect want;
  } cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {450, 225, 100, 50}},      // centred
      {{0.5f, 1}, {0.5f, 1}, {0, -140}, {900, 160}, {0.5f, 0.5f}, {50, 280, 900, 160}},        // hung from the top
      {{0, 0}, {0, 0}, {250, 250}, {300, 300}, {0.5f, 0.5f}, {100, 100, 300, 300}},            // from a corner
      {{0, 0}, {1, 1}, {0, 0}, {-40, -20}, {0.5f, 0.5f}, {20, 10, 960, 480}},                  // stretched, inset
      {{1, 0}, {1, 0}, {0, 0}, {100, 100}, {1, 0}, {900, 0, 100, 100}},                        // pivot at a corner
      {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 0, 500, 500}},                   // right half
  };
  for (const Case& c : cases) {
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    rt.pivot = c.pivot;
    ExpectRect(LayoutRect(parent, &rt), c.want.x, c.want.y, c.want.w, c.want.h);
  }
}

TEST(UiLayout, CanvasScaleNeverDividesByZero) {
  Canvas canvas;
  // Width and height give the same ratio here, 1280/1920 = 720/1080, so the result does not depend
  // on how the two axes are weighed.
  EXPECT_NEAR(CanvasScale(canvas, {1280, 720}), 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(CanvasScale(canvas, {1920, 1080}), 1.0f, 1e-5f);
  EXPECT_EQ(CanvasScale(canvas, {0, 0}), 1.0f);
  // One zero side is enough for the fallback to 1, even though the height alone would give
  // 720/1080.
  canvas.referenceResolution = {0, 1080};
  EXPECT_EQ(CanvasScale(canvas, {1280, 720}), 1.0f);
}

// Top stands first in the scene but has the higher sorting order, so drawing in plain scene order
// would fail the test. UnderHidden is active itself and can only drop out through its parent.
constexpr const char* kTwoCanvases = R"([
  {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}],
   "children": [{"name": "Cover", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                 {"type": "Image", "color": [0, 0, 0, 0.5]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [
     {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image", "sprite": "panel"}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                    {"type": "Text", "text": "Hello", "fontSize": 30}]},
                   {"name": "Empty", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]}]},
     {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}],
      "children": [{"name": "UnderHidden", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
     {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}],
      "children": [{"name": "UnderOff", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
     {"name": "Press", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "interactable": false}]}
   ]}
])";

TEST(UiLayout, DrawingOrderAndWhatIsLeftOut) {
  Harness h;
  h.Scene(kTwoCanvases);
  // The address serves as the identity of the pressed object, so it must be taken after the scene
  // is loaded.
  const GameObject* press = &h.Get("Press");
  const auto items = CollectUi(h.engine(), {1280, 720}, {press});
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.object->name());
  // The higher sorting order comes last; inactive subtrees and empty texts are left out; a
  // disabled image hides itself, not its children.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Label", "UnderOff", "Press", "Cover"}));
  // The scale is 2/3, so the 400 by 200 panel becomes 266.67 by 133.33. Centred on (640, 360), its
  // lower left corner is at about (506.67, 293.33).
  ExpectRect(items[0].rect, 640 - 400 / 3.0f, 360 - 200 / 3.0f, 800 / 3.0f, 400 / 3.0f);
  EXPECT_EQ(items[0].content, "panel");
  EXPECT_EQ(items[1].kind, UiItem::Kind::kText);
  // The font follows the canvas scale too: 30 * 2/3 = 20.
  EXPECT_NEAR(items[1].fontPixels, 20, 1e-4f);
  // A button that is not interactable is still drawn, and it carries both marks: pressed from the
  // list passed in, disabled from its component.
  EXPECT_TRUE(items[3].button && items[3].pressed && items[3].disabled);
  EXPECT_FALSE(items[0].pressed);
  ExpectRect(items[4].rect, 0, 0, 1280, 720);
  EXPECT_TRUE(CollectUi(h.engine(), {0, 0}).empty());
}

}  // namespace
}  // namespace cw::test
