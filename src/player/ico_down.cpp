/*
 * Switches the player between standing and crouching by resizing the capsule, moving the drop
 * point and swapping the two buttons. HumanDown and HumanUp act only when PositionUP shows the
 * other posture, so a repeated call shifts nothing twice; both then copy the flag to
 * VariblesGlobal. Start has to run first, since it finds the objects they change.
 */
#include "player/ico_down.h"

#include "common/rig.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
void SetActive(const ObjectRef& o, bool active) {
  if (o) o->SetActive(active);
}
void Raise(const ObjectRef& o, float dy) {
  if (o) o->transform().Translate(Vec3(0, dy, 0));
}
}  // namespace

void IcoDown::Start() {
  Player = engine().Find(rig::Player);
  FPSimpulse = engine().Find("FPSimpulse");
  VariblesGlobal::PositionUP = PositionUP;
  icoUp = engine().Find("IcoUp");
  icoDown = engine().Find("IcoDown");
  // Hidden only after the lookup, because Find sees active objects only.
  SetActive(icoUp, false);
}

void IcoDown::HumanDown() {
  if (PositionUP) {
    SetActive(icoUp, true);
    SetActive(icoDown, false);
    PositionUP = false;
    if (auto* capsule = Player ? Player->GetComponent<CharacterController>() : nullptr)
      capsule->SetHeight(kCrouchingHeight);
    // The drop point rises by 0.7 here and HumanUp takes the same 0.7 off, so a full cycle leaves
    // it where it was.
    Raise(FPSimpulse, kDropPointShift);
  }
  VariblesGlobal::PositionUP = PositionUP;
}

void IcoDown::HumanUp() {
  if (!PositionUP) {
    SetActive(icoUp, false);
    SetActive(icoDown, true);
    PositionUP = true;
    Raise(FPSimpulse, -kDropPointShift);
    if (auto* capsule = Player ? Player->GetComponent<CharacterController>() : nullptr) {
      capsule->SetHeight(kStandingHeight);
      // Teleport clear of the floor: the capsule must not sweep through the lift.
      capsule->SetEnabled(false);
      Raise(Player, kStandUpLift);
      capsule->SetEnabled(true);
    } else {
      Raise(Player, kStandUpLift);
    }
  }
  VariblesGlobal::PositionUP = PositionUP;
}

void IcoDown::Register(Registry& r) {
  r.Add<IcoDown>("IcoDown").State("Player", &IcoDown::Player).State("FPSimpulse", &IcoDown::FPSimpulse).State("icoUp", &IcoDown::icoUp).State("icoDown", &IcoDown::icoDown).Field("PositionUP", &IcoDown::PositionUP).Op("HumanDown", &IcoDown::HumanDown).Op("HumanUp", &IcoDown::HumanUp);
}

}  // namespace cw
