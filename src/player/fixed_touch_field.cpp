#include "player/fixed_touch_field.h"

#include "common/execution_order.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace cw {

// The touch is found by its finger's id, not by its place in the list: once an earlier finger
// lifts, the places shift while the ids stay.
Vec2 CurrentPointerPosition(Engine& engine, int pointerId) {
  const Input& input = engine.input();
  for (const Touch& t : input.touches())
    if (t.fingerId == pointerId) return t.position;
  return input.mousePosition();
}

void FixedTouchField::Start() {
  // Invisible, but still a target for presses.
  if (auto* image = gameObject().GetComponent<Image>()) image->color.a = 0;
}

void FixedTouchField::Update() {
  if (!Pressed) {
    TouchDist = Vec2(0, 0);
    return;
  }
  const Vec2 now = CurrentPointerPosition(engine(), PointerId);
  TouchDist = now - PointerOld;
  PointerOld = now;
}

void FixedTouchField::OnPointerDown(const PointerEventData& event) {
  Pressed = true;
  PointerId = event.pointerId;
  PointerOld = event.position;
}

void FixedTouchField::OnPointerUp(const PointerEventData&) { Pressed = false; }

void FixedTouchField::Register(Registry& r) {
  using F = FixedTouchField;
  // Before the glue copies TouchDist, so a lifted finger reads zero in the same frame.
  r.Add<F>("FixedTouchField")
      .Field("TouchDist", &F::TouchDist)
      .Field("PointerOld", &F::PointerOld)
      .Field("PointerId", &F::PointerId)
      .Field("Pressed", &F::Pressed)
      .Field("TimeLeft", &F::TimeLeft)
      .Order(execution_order::kPointerControls);
}

}  // namespace cw
