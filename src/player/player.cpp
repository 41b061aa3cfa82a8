/*
 * Registers the player's component types in one call, handing the same registry to the Register
 * function of fifteen types in turn.
 */
#include "player/player.h"

#include "platform/engine.h"
#include "player/camera_hide.h"
#include "player/ico_shoot.h"
#include "player/first_person_controller.h"
#include "player/fixed_touch_field.h"
#include "player/fps_overlay.h"
#include "player/ico_down.h"
#include "player/ico_drop_down.h"
#include "player/inert.h"
#include "player/joystick.h"
#include "player/me_human.h"
#include "player/move_script.h"

namespace cw {

void RegisterPlayerComponents(Registry& r) {
  FirstPersonController::Register(r);
  // MoveScript passes its own execution order when it registers, so its place in the frame is
  // stated there and not by this list.
  MoveScript::Register(r);
  FixedTouchField::Register(r);
  FixedJoystick::Register(r);
  IcoDown::Register(r);
  FPS::Register(r);
  FirstPersonInput::Register(r);
  RotateCharacter::Register(r);
  FixedButton::Register(r);
  MeHuman::Register(r);
  IcoDropDown::Register(r);
  CameraHide::Register(r);
  ShowMe::Register(r);
  IcoCamera::Register(r);
  IcoShoot::Register(r);
}

}  // namespace cw
