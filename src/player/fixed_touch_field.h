#pragma once
// The invisible look field ("TouchField"): while a finger presses on it, TouchDist is that finger's
// movement since the previous frame in screen pixels; (0, 0) otherwise.
//
// Scene keys: TouchDist, PointerOld, PointerId, Pressed, TimeLeft.

#include "platform/engine.h"

namespace cw {

class Registry;

class FixedTouchField : public Component {
 public:
  Vec2 TouchDist{0, 0};
  Vec2 PointerOld{0, 0};
  int PointerId = 0;
  bool Pressed = false;
  float TimeLeft = 5;  // kept for scene data; nothing reads it

  void Start() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  bool HandlesPointer() const override { return true; }

  static void Register(Registry& r);
};

// Where the finger of a press is now: the touch whose finger id is `pointerId` while there is one,
// else the mouse (the desktop's single pointer).
Vec2 CurrentPointerPosition(Engine& engine, int pointerId);

}  // namespace cw
