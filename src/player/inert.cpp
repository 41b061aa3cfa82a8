/*
 * Registers the types without behaviour under their scene names, with two object references for
 * FirstPersonInput and the pressed flag for FixedButton.
 */
#include "player/inert.h"

namespace cw {

void FirstPersonInput::Register(Registry& r) {
  r.Add<FirstPersonInput>("FirstPersonInput")
      .Field("LeftJoustick", &FirstPersonInput::LeftJoustick)
      .Field("Button", &FirstPersonInput::Button);
}

void RotateCharacter::Register(Registry& r) { r.Add<RotateCharacter>("RotateCharacter"); }

void FixedButton::Register(Registry& r) { r.Add<FixedButton>("FixedButton").Field("Pressed", &FixedButton::Pressed); }

}  // namespace cw
