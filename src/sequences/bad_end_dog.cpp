/*
 * Moves the dogs of the grandpa's ending in step with the view's whistle. Start keeps or removes
 * the dog and readies its agent. Update waits for `BadEndDog1`, sends the dog off once, and from
 * that frame on calls AfterWhistle, which chapter1dog2 fills with the attack and the death panel.
 */
#include "sequences/bad_end_dog.h"

#include <array>

#include "common/animator_flags.h"
#include "platform/media.h"
#include "platform/navigation.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr int kGrandpaEnding = 1;
constexpr float kAttackSpeed = 11.0f;
}  // namespace

void BadEndDog::SetAnimate(const std::string& AnimT) {
  if (AnimT == AnimT2) return;
  AnimT2 = AnimT;
  auto* animator = gameObject().GetComponentInChildren<Animator>();
  if (!animator) return;
  SetExclusiveFlag(*animator, anim::kDogFlags, AnimT);
}

void BadEndDog::Start() {
  if (VariblesGlobal::BadEndNumber != kGrandpaEnding) {
    engine().Destroy(&gameObject());
    SetEnabled(false);
    return;
  }
  navMeshAgent = gameObject().GetComponent<NavMeshAgent>();
  if (!navMeshAgent) {
    Halt("no NavMeshAgent on its object");
    return;
  }
  navMeshAgent->speed = speed_;
  SetAnimate("isWalking2");
}

void BadEndDog::Update() {
  if (VariblesGlobal::BadEndDog1 != 1) return;
  if (Action == 0) {
    GameObject* grandpa = Need("GrandPa1");
    if (!grandpa) return;
    // Set once, from where he stands now: with the default timings he walks from 12 s to 14 s and
    // the whistle comes at 15 s.
    navMeshAgent->SetDestination(grandpa->transform().position());
    Action = 2;
  }
  AfterWhistle();
}

void chapter1dog2::AfterWhistle() {
  const float dt = engine().deltaTime();
  if (Action == 2 && CountDownToZero(Timer1, dt)) {
    Action = 3;
    navMeshAgent->speed = kAttackSpeed;
    SetAnimate("isAttacking");
    PlaySound(engine(), "sound/soundDogAttack");
  }
  // Timer2 starts in the attack's first frame, so the panel comes 5 + 0.7 = 5.7 s after the
  // whistle. 4 matches neither test, so it comes once.
  if (Action == 3 && CountDownToZero(Timer2, dt)) {
    Action = 4;
    PlaySound(engine(), "soundHuman/SoundDeathMe");
    CreateOnCanvas(engine(), "UI/PanelDeath", "mPanelDead");
  }
}

void RegisterBadEndDogs(Registry& r) {
  r.Add<chapter1dog1>("chapter1dog1").Field("Action", &chapter1dog1::Action);
  r.Add<chapter1dog3>("chapter1dog3").Field("Action", &chapter1dog3::Action);
  r.Add<chapter1dog2>("chapter1dog2")
      .Field("Action", &chapter1dog2::Action)
      .Field("Timer1", &chapter1dog2::Timer1)
      .Field("Timer2", &chapter1dog2::Timer2);
}

}  // namespace cw
