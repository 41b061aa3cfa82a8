#include "player/inert.h"

#include "platform/engine.h"

namespace cw {

void RegisterInertPlayerComponents(Registry& r) {
  r.Add<FirstPersonInput>("FirstPersonInput")
      .Field("LeftJoustick", &FirstPersonInput::LeftJoustick)
      .Field("Button", &FirstPersonInput::Button);
  r.Add<RotateCharacter>("RotateCharacter");
  r.Add<FixedButton>("FixedButton").Field("Pressed", &FixedButton::Pressed);
}

}  // namespace cw
