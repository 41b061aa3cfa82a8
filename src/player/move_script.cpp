/*
 * Passes touch input on to the first-person controller. Start looks up the scene objects by name,
 * and Update finds the components on them and copies the stick's direction and the touch field's
 * distance into the controller's two axes.
 */
#include "player/move_script.h"

#include "common/execution_order.h"
#include "common/rig.h"
#include "platform/engine.h"
#include "player/first_person_controller.h"
#include "player/fixed_touch_field.h"
#include "player/joystick.h"
#include "state/varibles_global.h"

namespace cw {

void MoveScript::Start() {
  MoveJoystick = engine().Find(rig::Joystick);
  JumpButton = engine().Find("JoyButton");
  TouchField = engine().Find(rig::LookField);
}

void MoveScript::Update() {
  auto* controller = controller_.Of(&gameObject());
  if (!controller) return;
  auto* joystick = joystick_.Of(MoveJoystick.get());
  auto* field = field_.Of(TouchField.get());
  // Hiding stops walking but leaves looking alone. A missing joystick also gives zero, so an
  // earlier direction cannot linger in RunAxis.
  if (VariblesGlobal::PlayerHide != 0) controller->RunAxis = Vec2(0, 0);
  else controller->RunAxis = joystick ? joystick->Direction() : Vec2(0, 0);
  controller->m_MouseLook.LookAxis = field ? field->TouchDist : Vec2(0, 0);
}

void MoveScript::Register(Registry& r) {
  // After the joystick and the touch field, before the controller reads the axes.
  r.Add<MoveScript>("MoveScript").State("MoveJoystick", &MoveScript::MoveJoystick).State("JumpButton", &MoveScript::JumpButton).State("TouchField", &MoveScript::TouchField).Field("State", &MoveScript::State).Field("TimerAchiev", &MoveScript::TimerAchiev).Order(execution_order::kMoveScript);
}

}  // namespace cw
