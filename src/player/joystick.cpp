/*
 * Turns a press into a direction within the unit circle and moves the handle to match.
 * OnPointerDown stores the finger's id and follows the press point at once, Update goes on
 * following that finger, and OnPointerUp recentres. Each change passes through SetInput, which
 * clamps first and then places the handle.
 */
#include "player/joystick.h"

#include <algorithm>

#include "common/execution_order.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "player/fixed_touch_field.h"

namespace cw {

namespace {
Vec2 ClampToUnit(Vec2 v) {
  const float l = glm::length(v);
  // (3, 4) has length 5 and becomes (0.6, 0.8); a zero vector passes through undivided.
  return l > 1.0f ? v / l : v;
}
}  // namespace

bool FixedJoystick::ScreenRect(UiRect& out) const {
  auto r = cw::ScreenRect(gameObject(), engine().input().screenSize());
  if (r) out = *r;
  return r.has_value();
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
  // A 200 by 100 base with handleRange 1 gives 50, so a finger 25 pixels right of the centre reads
  // (0.5, 0).
  const float radius = 0.5f * std::min(r.w, r.h) * handleRange;
  if (radius <= 0) return;
  const Vec2 centre(r.x + r.w / 2, r.y + r.h / 2);
  Vec2 v = (screenPoint - centre) / radius;
  // The rest is not rescaled: with a dead zone of 0.2, 0.19 reads zero and 0.25 stays 0.25.
  if (glm::length(v) < deadZone) v = Vec2(0, 0);
  SetInput(v);
}

void FixedJoystick::PlaceHandle() {
  GameObject* handle = gameObject().FindChild("Handle");
  auto* rt = handle ? handle->GetComponent<RectTransform>() : nullptr;
  auto* base = gameObject().GetComponent<RectTransform>();
  if (!rt || !base) return;
  // Worked out again from sizeDelta, because the handle is placed in canvas units while Follow
  // measures screen pixels.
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
