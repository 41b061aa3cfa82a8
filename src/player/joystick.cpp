#include "player/joystick.h"

#include <algorithm>
#include <cmath>

#include "common/execution_order.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "player/fixed_touch_field.h"

namespace cw {

namespace {
Vec2 ClampToUnit(Vec2 v) {
  const float l = glm::length(v);
  return l > 1.0f ? v / l : v;
}

// Canvas units are the reference resolution scaled to the screen by the geometric mean of both
// axes, as the event system lays elements out for its hit tests.
float CanvasScale(const Canvas& canvas, Vec2 screen) {
  const Vec2 ref = canvas.referenceResolution;
  if (ref.x <= 0 || ref.y <= 0) return 1;
  return std::sqrt((screen.x / ref.x) * (screen.y / ref.y));
}

// Lays out `o` inside its parent's rectangle, in canvas units; `scale` gets the canvas's scale.
bool LayOut(const GameObject& o, Vec2 screen, UiRect& out, float& scale) {
  if (auto* canvas = o.GetComponent<Canvas>()) {
    scale = CanvasScale(*canvas, screen);
    out = {0, 0, screen.x / scale, screen.y / scale};
    return true;
  }
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt || !o.parent()) return false;
  UiRect parent;
  if (!LayOut(*o.parent(), screen, parent, scale)) return false;
  const Vec2 lo(parent.x + parent.w * rt->anchorMin.x, parent.y + parent.h * rt->anchorMin.y);
  const Vec2 hi(parent.x + parent.w * rt->anchorMax.x, parent.y + parent.h * rt->anchorMax.y);
  const Vec2 size = (hi - lo) + rt->sizeDelta;
  const Vec2 pivotAt = lo + (hi - lo) * rt->pivot + rt->anchoredPosition;
  out = {pivotAt.x - size.x * rt->pivot.x, pivotAt.y - size.y * rt->pivot.y, size.x, size.y};
  return true;
}
}  // namespace

bool FixedJoystick::ScreenRect(UiRect& out) const {
  UiRect r;
  float s = 1;
  if (!LayOut(gameObject(), engine().input().screenSize(), r, s)) return false;
  out = {r.x * s, r.y * s, r.w * s, r.h * s};
  return true;
}

void FixedJoystick::SetInput(Vec2 direction) {
  input_ = ClampToUnit(direction);
  PlaceHandle();
}

void FixedJoystick::Update() {
  if (pressed_) Follow(CurrentPointerPosition(engine(), pointerId_));
}

void FixedJoystick::OnPointerDown(const PointerEventData& event) {
  pressed_ = true;
  pointerId_ = event.pointerId;
  Follow(event.position);
}

void FixedJoystick::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  SetInput(Vec2(0, 0));
}

void FixedJoystick::Follow(Vec2 screenPoint) {
  UiRect r;
  if (!ScreenRect(r)) return;  // not under a canvas: only SetInput drives it
  const float radius = 0.5f * std::min(r.w, r.h) * handleRange;
  if (radius <= 0) return;
  const Vec2 centre(r.x + r.w / 2, r.y + r.h / 2);
  Vec2 v = (screenPoint - centre) / radius;
  if (glm::length(v) < deadZone) v = Vec2(0, 0);
  SetInput(v);
}

void FixedJoystick::PlaceHandle() {
  GameObject* handle = gameObject().FindChild("Handle");
  auto* rt = handle ? handle->GetComponent<RectTransform>() : nullptr;
  auto* base = gameObject().GetComponent<RectTransform>();
  if (!rt || !base) return;
  const float radius = 0.5f * std::min(base->sizeDelta.x, base->sizeDelta.y) * handleRange;
  rt->anchoredPosition = input_ * radius;
}

void FixedJoystick::Register(Registry& r) {
  r.Add<FixedJoystick>("FixedJoystick")
      .Field("handleRange", &FixedJoystick::handleRange)
      .Field("deadZone", &FixedJoystick::deadZone)
      .Order(execution_order::kPointerControls);
}

}  // namespace cw
