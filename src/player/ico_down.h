#pragma once
// The stand/crouch control (on "icoDownUp", the container of the "IcoDown" and "IcoUp" buttons).
// Crouching shrinks the capsule and shows the stand-up button; standing restores both.
//
// Scene keys: PositionUP (true: standing). Operations: HumanDown, HumanUp.

#include "platform/engine.h"

namespace cw {

class Registry;

class IcoDown : public Component {
 public:
  ObjectRef Player;      // "FPSController"
  ObjectRef FPSimpulse;  // "FPSimpulse", the drop point
  ObjectRef icoUp;       // "IcoUp"
  ObjectRef icoDown;     // "IcoDown"
  bool PositionUP = true;

  void Start() override;
  void HumanDown();
  void HumanUp();

  static void Register(Registry& r);

  static constexpr float kStandingHeight = 1.8f;
  static constexpr float kCrouchingHeight = 0.2f;
  static constexpr float kDropPointShift = 0.7f;
  static constexpr float kStandUpLift = 1.0f;
};

}  // namespace cw
