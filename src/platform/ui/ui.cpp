/*
 * Turns anchored rectangles into screen pixels and runs what buttons are bound to. ScreenRect
 * climbs to the root's Canvas, then applies LayoutRect from the top down, working in canvas units
 * until the final conversion by CanvasScale. Button::Click looks its targets up by name in the
 * scene and its operations in the component type's tables.
 */
#include "platform/ui/ui.h"

#include <cmath>

#include "platform/core/journal.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"

namespace cw {

float CanvasScale(const Canvas& canvas, Vec2 screenSize) {
  const Vec2 ref = canvas.referenceResolution;
  if (ref.x <= 0 || ref.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  return std::sqrt((screenSize.x / ref.x) * (screenSize.y / ref.y));
}

UiRect LayoutRect(const UiRect& parent, const RectTransform* rt) {
  if (!rt) return parent;
  const Vec2 lo{parent.x + parent.w * rt->anchorMin.x, parent.y + parent.h * rt->anchorMin.y};
  const Vec2 hi{parent.x + parent.w * rt->anchorMax.x, parent.y + parent.h * rt->anchorMax.y};
  const Vec2 size = (hi - lo) + rt->sizeDelta;
  // With both anchors at 0.5 in a 1920-wide parent, lo and hi meet at 960; a size of 100 and a
  // centred pivot then put the left edge at 910.
  const Vec2 pivotAt = lo + (hi - lo) * rt->pivot + rt->anchoredPosition;
  return {pivotAt.x - size.x * rt->pivot.x, pivotAt.y - size.y * rt->pivot.y, size.x, size.y};
}

std::optional<UiRect> ScreenRect(const GameObject& element, Vec2 screenSize) {
  std::vector<const GameObject*> chain;  // element up to, not including, the root
  const GameObject* root = &element;
  for (; root->parent(); root = root->parent()) chain.push_back(root);
  const auto* canvas = root->GetComponent<Canvas>();
  if (!canvas) return std::nullopt;
  const float s = CanvasScale(*canvas, screenSize);
  // A 960x540 screen with a 1920x1080 reference has a scale of 0.5, so layout starts from
  // 1920x1080 units.
  UiRect r{0, 0, screenSize.x / s, screenSize.y / s};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = LayoutRect(r, (*it)->GetComponent<RectTransform>());
  return UiRect{r.x * s, r.y * s, r.w * s, r.h * s};
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copy: an operation may destroy this button or load a scene.
  auto bindings = onClick;
  for (auto& b : bindings) {
    GameObject* target = b.target.empty() ? &gameObject() : gameObject().scene().FindIncludingInactive(b.target);
    if (!target) continue;
    Component* c = target->GetComponent(b.type);
    if (!c) continue;
    // A binding with an argument is looked up only among argumentOperations; it never falls back
    // to a plain operation of the same name.
    if (b.argument) {
      auto op = c->type().argumentOperations.find(b.operation);
      if (op != c->type().argumentOperations.end() && !op->second(*c, *b.argument))
        services().Log("button " + gameObject().name() + ": the argument of " + b.type + "." + b.operation +
                     " is of the wrong kind");
      continue;
    }
    auto op = c->type().operations.find(b.operation);
    if (op != c->type().operations.end()) op->second(*c);
  }
  // True means the click was accepted, even if bindings were skipped for a missing target,
  // component or operation.
  return true;
}

}  // namespace cw
