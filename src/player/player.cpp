#include "platform/engine.h"
#include "player/first_person_controller.h"
#include "player/fixed_touch_field.h"
#include "player/fps_overlay.h"
#include "player/ico_down.h"
#include "player/inert.h"
#include "player/joystick.h"
#include "player/move_script.h"

namespace cw {

void RegisterPlayerComponents(Registry& r) {
  FirstPersonController::Register(r);
  MoveScript::Register(r);
  FixedTouchField::Register(r);
  FixedJoystick::Register(r);
  IcoDown::Register(r);
  FPS::Register(r);
  RegisterInertPlayerComponents(r);
}

// The player's components keep no class-level fields.
void ResetPlayerClassFields() {}

}  // namespace cw
