#pragma once
// The glue on "FPSController": copies the joystick into the controller's RunAxis (zero while the
// player is hidden or being caught) and the touch field into the look control's LookAxis.
//
// Scene keys: State, TimerAchiev (kept for scene data; nothing reads them).

#include "common/component_ref.h"
#include "platform/engine.h"

namespace cw {

class Registry;
class FirstPersonController;
class FixedJoystick;
class FixedTouchField;

class MoveScript : public Component {
 public:
  ObjectRef MoveJoystick;  // "Fixed Joystick"
  ObjectRef JumpButton;    // "JoyButton", found at start; kept though nothing reads it
  ObjectRef TouchField;    // "TouchField"
  int State = 0;           // kept for scene data; nothing reads it
  float TimerAchiev = 0;   // kept for scene data; nothing reads it

  void Start() override;
  void Update() override;

  static void Register(Registry& r);

 private:
  ComponentRef<FirstPersonController> controller_;
  ComponentRef<FixedJoystick> joystick_;
  ComponentRef<FixedTouchField> field_;
};

}  // namespace cw
