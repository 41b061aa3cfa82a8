#pragma once
// The user-interface model: canvases in screen space, rectangles, texts, images, buttons, and 3D
// texts in the world. The headless driver presses at a screen point or clicks a button by name;
// the desktop window draws the same model.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/registry.h"

namespace cw {

// Screen-space root. UI elements below it are laid out in canvas units: the reference resolution
// scaled to the screen by the geometric mean of the width and height ratios (CanvasScale).
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  int sortingOrder = 0;
};

// Anchors are fractions of the parent rectangle; the anchored position is the pivot's offset from
// the anchors' reference point; the size adds to the span of the anchors.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

// Screen rectangle of a UI element in canvas reference units: (x, y) bottom-left, (w, h).
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Screen pixels per canvas unit: sqrt((screen.w / ref.w) * (screen.h / ref.h)); 1 for a zero-sized
// screen or reference, never a division by zero.
float CanvasScale(const Canvas& canvas, Vec2 screenSize);
// The rectangle of an element inside its parent's, in canvas units; without a RectTransform an
// element spans its parent.
UiRect LayoutRect(const UiRect& parent, const RectTransform* rt);
// An element's rectangle in screen pixels, laid out from the Canvas at the root of its hierarchy:
// the rectangle the event system's hit test uses and the window draws. nullopt when the root has
// no Canvas.
std::optional<UiRect> ScreenRect(const GameObject& element, Vec2 screenSize);

class Text : public Component {
 public:
  std::string text;
  int fontSize = 14;
  Color color{0, 0, 0, 1};
  bool raycastTarget = false;
};

class Image : public Component {
 public:
  std::string sprite;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

// A bound operation: call `operation` of the component `type` on the object `target`, with the
// binding's argument when it carries one.
struct ButtonBinding {
  std::string target;  // object name; "" for the button's own object
  std::string type;
  std::string operation;
  std::optional<OpArgument> argument;
};

class Button : public Component {
 public:
  std::vector<ButtonBinding> onClick;
  bool interactable = true;
  // Runs the bound operations in order, as a tap on the button does. False if not interactable.
  bool Click();
};

// Text in the world (signs, the code on the wall).
class TextMesh : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float characterSize = 1;
};

}  // namespace cw
