#pragma once
// The UI model as the player sees it: every canvas scaled to the screen, its rectangles laid out
// down the hierarchy, and the images and texts in the order they are drawn (canvases by sorting
// order, then depth first in child order, later on top). No drawing library here: the window
// paints the list, tests read it.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace cw {

// Screen pixels per canvas unit: the reference resolution scaled to the screen by the geometric
// mean of both axes, as the event system's hit test lays elements out. A zero-sized screen or
// reference gives 1, never a division by zero.
float CanvasScale(const Canvas& canvas, Vec2 screen);

// The rectangle of a RectTransform inside its parent's rectangle (same units).
UiRect LayOutChild(const UiRect& parent, const RectTransform& rt);

struct UiItem {
  enum class Kind { kImage, kText };
  Kind kind = Kind::kImage;
  const GameObject* object = nullptr;
  UiRect rect;           // screen pixels, origin bottom-left
  Color color;
  std::string content;   // the image's picture name, or the text
  float fontPixels = 0;  // text size on screen
  bool button = false;   // an image on a button object
  bool pressed = false;  // a pointer that went down on this button is still on it
  bool disabled = false; // a button that is not interactable
};

// Lays out every active canvas for a screen of `screen` pixels. `pressedButtons` are the button
// objects a pointer holds down.
std::vector<UiItem> CollectUi(Engine& engine, Vec2 screen, const std::vector<const GameObject*>& pressedButtons = {});

}  // namespace cw
