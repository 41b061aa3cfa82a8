/*
 * Flattens the scene's active root canvases into one list of images and texts in screen pixels.
 * CollectUi sorts the canvases, then a Walker descends through each, laying every object out
 * inside its parent's rectangle and appending to the list they all share. Layout runs in canvas
 * units, and the scale is applied when an item is written.
 */
#include "render/ui_layout.h"

#include <algorithm>

#include "platform/store.h"
#include "ui/picture_looks.h"

namespace cw {

namespace {
// Whether the button picks the choice a preference now holds.
bool Chosen(Engine& engine, const Button& button) {
  for (const ButtonBinding& b : button.onClick) {
    // A binding without an int argument cannot name a choice, so it is skipped.
    const int* arg = b.argument ? std::get_if<int>(&*b.argument) : nullptr;
    if (!arg) continue;
    for (const ChoiceMark& m : ChoiceMarks())
      if (b.type == m.type && b.operation == m.operation && engine.prefs().GetInt(m.preference, m.fallback) == *arg) return true;
  }
  return false;
}

struct Walker {
  Engine& engine;
  float scale;
  const std::vector<const GameObject*>& pressed;
  std::vector<UiItem>& out;

  UiRect ToScreen(const UiRect& r) const { return {r.x * scale, r.y * scale, r.w * scale, r.h * scale}; }

  void Walk(const GameObject& o, const UiRect& parent) {
    // Returning here drops the whole subtree, while a disabled image or text below hides just
    // itself.
    if (!o.activeSelf()) return;
    const UiRect r = LayoutRect(parent, o.GetComponent<RectTransform>());
    const auto* button = o.GetComponent<Button>();
    if (const auto* image = o.GetComponent<Image>(); image && image->enabled()) {
      UiItem item;
      item.kind = UiItem::Kind::kImage;
      item.object = &o;
      item.rect = ToScreen(r);
      item.color = image->color;
      item.content = image->sprite;
      item.button = button != nullptr;
      item.pressed = button && std::find(pressed.begin(), pressed.end(), &o) != pressed.end();
      item.disabled = button && !button->interactable;
      item.chosen = button && Chosen(engine, *button);
      out.push_back(std::move(item));
    }
    if (const auto* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
      UiItem item;
      item.kind = UiItem::Kind::kText;
      item.object = &o;
      item.rect = ToScreen(r);
      item.color = text->color;
      item.content = text->text;
      item.fontPixels = static_cast<float>(text->fontSize) * scale;
      out.push_back(std::move(item));
    }
    // Children get r in canvas units; passing the scaled rectangle would apply the scale again at
    // each level.
    for (const GameObject* child : o.children()) Walk(*child, r);
  }
};
}  // namespace

std::vector<UiItem> CollectUi(Engine& engine, Vec2 screen, const std::vector<const GameObject*>& pressedButtons) {
  std::vector<UiItem> items;
  if (!engine.hasScene() || screen.x <= 0 || screen.y <= 0) return items;
  std::vector<std::pair<const Canvas*, const GameObject*>> canvases;
  for (GameObject* root : engine.scene().AllObjects())
    if (const auto* canvas = root->GetComponent<Canvas>(); canvas && !root->parent() && root->activeInHierarchy())
      canvases.emplace_back(canvas, root);
  // Higher sorting orders are drawn later, on top; equal ones keep scene order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  for (const auto& [canvas, root] : canvases) {
    const float s = CanvasScale(*canvas, screen);
    // The canvas spans the screen in its own units: 1920 pixels at scale 1.5 are 1280 units, which
    // ToScreen turns back into 1920.
    const UiRect full{0, 0, screen.x / s, screen.y / s};
    Walker walker{engine, s, pressedButtons, items};
    for (const GameObject* child : root->children()) walker.Walk(*child, full);
  }
  return items;
}

}  // namespace cw
