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

// Canvases scale and rectangles lay out with the UI model's own CanvasScale and LayoutRect, the
// ones the event system's hit test uses.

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
  bool chosen = false;   // the button of the choice the game holds (ChoiceMarks)
};

// Lays out every active canvas for a screen of `screen` pixels. `pressedButtons` are the button
// objects a pointer holds down.
std::vector<UiItem> CollectUi(Engine& engine, Vec2 screen, const std::vector<const GameObject*>& pressedButtons = {});

}  // namespace cw
