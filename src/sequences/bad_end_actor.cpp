/*
 * Plays the two figures of the bad ends on cues from the views. At start an actor compares
 * `BadEndNumber` with its own ending and either stays or removes its object. After that, Update
 * first turns it toward the view, then acts on the class-level `Action`; once the view is gone it
 * does neither.
 */
#include "sequences/bad_end_actor.h"

#include <array>

#include "common/animator_flags.h"
#include "common/countdown.h"
#include "platform/media.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr float kTurnPerFrame = 0.1f;
constexpr float kWalkSpeed = 1.0f;  // along -z
}  // namespace

// The name is stored before the search for the Animator, so the children are searched once per
// change of name, although Update may call this every frame.
void BadEndActor::SetAnimate(const std::string& AnimT) {
  if (AnimT == AnimT2) return;
  AnimT2 = AnimT;
  auto* animator = gameObject().GetComponentInChildren<Animator>();
  if (!animator) return;
  SetExclusiveFlag(*animator, anim::kHumanFlags, AnimT);
}

bool BadEndActor::StartFor() {
  if (VariblesGlobal::BadEndNumber == ending_) return true;
  engine().Destroy(&gameObject());
  SetEnabled(false);
  return false;
}

bool BadEndActor::TurnToPlayer() {
  GameObject* player = Still(Player, "Player");
  if (!player) return false;
  const Vec3 from = transform().position();
  TurnToward(transform(), LookFromTo(from, player->transform().position(), transform().rotation()), kTurnPerFrame);
  return true;
}

// `Action` belongs to the class and outlives the object, so a new run has to clear it.
void chapter1granny1granny::Start() {
  if (StartFor()) Action = 0;
}

void chapter1granny1granny::Update() {
  if (!TurnToPlayer()) return;
  if (Action == 1) SetAnimate("attack");
}

void chapter1grandpa1grandpa::Start() {
  if (!StartFor()) return;
  Action = 0;
  Pos = transform().position();
}

void chapter1grandpa1grandpa::Update() {
  if (!TurnToPlayer()) return;
  const float dt = engine().deltaTime();
  if (Action == 1) {
    SetAnimate("walk");
    Pos.z -= kWalkSpeed * dt;
    // The frame that sets 2 still places its last step and also begins the search. At 1 unit a
    // second for 2 s, a start at z = 10 ends near 8.
    if (CountDownToZero(Timer1, dt)) Action = 2;
    transform().SetPosition(Pos);
  }
  if (Action == 2) {
    SetAnimate("search");
    if (CountDownToZero(Timer2, dt)) Action = 3;
  }
  if (Action == 3) SetAnimate("idle");
}

void chapter1granny1granny::Register(Registry& r) {
  r.Add<chapter1granny1granny>("chapter1granny1granny")
      .Field("Player", &chapter1granny1granny::Player)
      .Field("AnimT2", &chapter1granny1granny::AnimT2);
  r.AddClassField("chapter1granny1granny", "Action", &Action);
}

void chapter1grandpa1grandpa::Register(Registry& r) {
  r.Add<chapter1grandpa1grandpa>("chapter1grandpa1grandpa")
      .Field("Player", &chapter1grandpa1grandpa::Player)
      .Field("AnimT2", &chapter1grandpa1grandpa::AnimT2)
      .Field("Timer1", &chapter1grandpa1grandpa::Timer1)
      .Field("Timer2", &chapter1grandpa1grandpa::Timer2)
      .State("Pos", &chapter1grandpa1grandpa::Pos);
  r.AddClassField("chapter1grandpa1grandpa", "Action", &Action);
}

}  // namespace cw
