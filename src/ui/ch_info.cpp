/*
 * Runs the character gallery. ChInfoMain finds the display models by name, and its select
 * operations hide them all before showing one. ChInfoModel turns and animates a single model; its
 * three subclasses supply only the Kind data that differs.
 */
#include "ui/ch_info.h"

#include "common/animator_flags.h"
#include "common/ui_support.h"

namespace cw {

void ChInfoMain::Register(Registry& r) {
  r.Add<ChInfoMain>("ChInfoMain")
      .Op("SelectMa", &ChInfoMain::SelectMa)
      .Op("SelectPa", &ChInfoMain::SelectPa)
      .Op("SelectDog", &ChInfoMain::SelectDog)
      .Op("SelectSon", &ChInfoMain::SelectSon)
      .Op("HideAll", &ChInfoMain::HideAll)
      .Op("BackMenu", &ChInfoMain::BackMenu);
}

void ChInfoMain::Start() {
  // All three are found before any is hidden, so one missing model leaves the others as the scene
  // has them.
  Ma = engine().Find("GrandMA");
  if (!Ma) return;
  Pa = engine().Find("GrandPA");
  if (!Pa) return;
  Dog = engine().Find("DogGrandPa");
  if (!Dog) return;
  ShowObject(Pa, false);
  ShowObject(Dog, false);
}

void ChInfoMain::HideAll() {
  ShowObject(Ma, false);
  ShowObject(Pa, false);
  ShowObject(Dog, false);
}

void ChInfoMain::SelectMa() {
  HideAll();
  ShowObject(Ma, true);
}

void ChInfoMain::SelectPa() {
  HideAll();
  ShowObject(Pa, true);
}

void ChInfoMain::SelectDog() {
  HideAll();
  ShowObject(Dog, true);
}

// No model is held for this choice, so the gallery is left empty.
void ChInfoMain::SelectSon() { HideAll(); }

void ChInfoMain::BackMenu() { engine().LoadScene("main"); }

void ChInfoModel::Start() {
  StepSound = gameObject().GetComponent<AudioSource>();
  camera_ = engine().Find(kind_.camera);
  // When this reports false, the start ends before the flag and the volume are set.
  if (!ShowObject(camera_, false)) return;
  SetAnimate(kind_.walk);
  if (!kind_.mute) {
    engine().Log("111");
    return;
  }
  if (StepSound) StepSound->volume = 0;
}

void ChInfoModel::OnEnable() {
  // Forgetting the last flag gets the next call past SetAnimate's early return.
  AnimT2.clear();
  SetAnimate(kind_.walk);
}

void ChInfoModel::Update() {
  // The angle builds up from 0 in Yrot, replacing the authored yaw; at 40 degrees a second a full
  // turn takes 9 seconds.
  Yrot += engine().deltaTime() * kTurnSpeed;
  const Vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({e.x, Yrot, e.z});
}

void ChInfoModel::SetAnimate(const std::string& AnimT) {
  if (AnimT == AnimT2) return;
  AnimT2 = AnimT;
  Animator* animator = gameObject().GetComponent<Animator>();
  if (!animator) return;
  SetExclusiveFlag(*animator, kind_.flags, AnimT);
}

ChInfoMa::ChInfoMa() : ChInfoModel({"CameraGrandMA", "walk", anim::kHumanFlags, true}) {}
ChInfoPa::ChInfoPa() : ChInfoModel({"CameraGrandPA", "walk", anim::kHumanFlags, true}) {}
ChInfoDog::ChInfoDog() : ChInfoModel({"CameraDogPA", "isWalking2", anim::kDogFlags, false}) {}

void ChInfoMa::Register(Registry& r) { r.Add<ChInfoMa>("ChInfoMa").Op("SetAnimate", &ChInfoMa::SetAnimate); }
void ChInfoPa::Register(Registry& r) { r.Add<ChInfoPa>("ChInfoPa").Op("SetAnimate", &ChInfoPa::SetAnimate); }
void ChInfoDog::Register(Registry& r) { r.Add<ChInfoDog>("ChInfoDog").Op("SetAnimate", &ChInfoDog::SetAnimate); }

}  // namespace cw
