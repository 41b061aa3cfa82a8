#pragma once
// The on-screen joystick ("Fixed Joystick"): a fixed base; a finger pressed on it deflects the
// handle, and the input direction is the finger's offset from the base's centre divided by the
// base's radius, kept within the unit circle. Headless drivers may set the direction directly.
//
// Scene keys: handleRange (fraction of the radius the handle travels), deadZone (0..1).

#include "platform/engine.h"

namespace cw {

class Registry;
struct UiRect;

class FixedJoystick : public Component {
 public:
  float handleRange = 1;
  float deadZone = 0;

  Vec2 Direction() const { return input_; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  // Sets the direction as a finger would (clamped to the unit circle); held until the next press,
  // release or call.
  void SetInput(Vec2 direction);

  void Update() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  bool HandlesPointer() const override { return true; }

  // The base's rectangle in screen pixels (the UI model's ScreenRect); false when not under a canvas.
  bool ScreenRect(UiRect& out) const;

  static void Register(Registry& r);

 private:
  void Follow(Vec2 screenPoint);
  void PlaceHandle();
  bool pressed_ = false;
  int pointerId_ = 0;
  Vec2 input_{0, 0};
};

}  // namespace cw
