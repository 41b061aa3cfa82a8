#include "enemies/dog_grandpa.h"

#include "common/animator_flags.h"
#include "common/countdown.h"
#include "common/lockable.h"
#include "common/scene_load.h"
#include "enemies/pursuer_fields.h"
#include "items/item_table.h"
#include "platform/navigation.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

using G = VariblesGlobal;

namespace {
constexpr float kWalkSpeed = 3.6f;  // in every mode, until it first sees the player
constexpr float kRunSpeed = 9;
constexpr float kMeatSpeed = 3;
constexpr float kArrival = 2.5f;
constexpr float kPostWait = 5;
constexpr float kMeatReach = 7;   // the meat draws it from this near
constexpr float kEatingNear = 2;  // it eats from this near
constexpr float kMealTime = 60;
constexpr float kHintNear = 10;   // the player sees it eat from this near

const PursuerConfig kDog{
    .typeName = "DogGrandpa",
    .catchCamera = "CameraDogPA",
    .sightFlag = &VariblesGlobal::DogSee,
    .positionGo = &DogGrandpa::PositionGo,
    .positionOld = &DogGrandpa::PositionOld,
    .angleSee = 210,
    .angleEasy = 140,
    .angleHard = 240,
    .nearSight = 12,
    .memory = 4,
    .seenSpeed = kRunSpeed,
    .attackSound = "sound/soundDogAttack",
    .stunTime = 5,
    .attackTime = 1.5f,
    .flags = anim::kDogFlags,
    .stepFlags = {"isWalking", "isWalking2"},
    .animAttack = "isAttacking",
    .animStuck = "isIdle",
    .animAfterKick = "isIdle",
    .bloodFromAttack = true,
    .kickForce = 40.0f,
    .kickSounds = {"sound/deadman"},
    .stateAfterCatch = 1,
};

struct Post {
  const char* name;
  Vec3 DogGrandpa::*place;
};
const Post kPosts[] = {{"DogPos0", &DogGrandpa::DogPos0},
                       {"DogPos1", &DogGrandpa::DogPos1},
                       {"DogPos2", &DogGrandpa::DogPos2},
                       {"DogPos3", &DogGrandpa::DogPos3}};
}  // namespace

DogGrandpa::DogGrandpa() : Pursuer(kDog) {}

void DogGrandpa::ResetClassFields() {
  PositionGo = Vec3(0);
  PositionOld = Vec3(0);
}

void DogGrandpa::Start() {
  TimerEat = 0;
  for (const Post& post : kPosts)
    if (GameObject* marker = FindNamed(post.name)) this->*post.place = marker->transform().position();
  doorKeyDark = FindNamed("doorKeyDark");
  // The pursuer set chosen may leave the grandpa out: the dog then keeps to its posts.
  GrandPA = engine().Find("GrandPA");
  if (!GrandPA.get()) engine().Log("DogGrandpa: no grandpa in this set; the dog keeps to its posts");
  TakeOwnParts();
  FindPlayerAndCamera();
  if (navMeshAgent) navMeshAgent->speed = kWalkSpeed;
  PositionGo = GrandPA.get() ? GrandPA.get()->transform().position() : position();
  HumanMaPos = position();
  SetAnimate("isWalking");
  CaptureCatchCamera();
  for (const Post& post : kPosts)
    if (GameObject* marker = engine().Find(post.name)) engine().Destroy(marker);
  gm_meat = engine().Find("gm_meat");  // a village without meat skips the meat test
  ApplyDifficulty();
  CheckNavMesh();
}

void DogGrandpa::Walking() {
  SetAnimate("isWalking");
  GoDefault();
}

void DogGrandpa::GoDefault() {
  if (Distance(position(), PositionGo) > kArrival) {
    WalkTo(PositionGo);
    return;
  }
  State = 1;
  // Following the grandpa it takes his new place at once; at a post it waits there.
  if (G::game2_PosGrandPA == 0 && GrandPA.get()) {
    TimerSearch = 0;
  } else {
    TimerSearch = kPostWait;
    if (navMeshAgent) navMeshAgent->speed = kRunSpeed;
  }
}

void DogGrandpa::Searching() {
  SetAnimate("isIdle");
  if (!CountDownToZero(TimerSearch, dt())) return;
  GeneratePosition();
  State = 0;
}

void DogGrandpa::GeneratePosition() {
  SetAnimate("isWalking");
  if (G::game2_PosGrandPA == 0 && GrandPA.get()) {
    PositionGo = GrandPA.get()->transform().position();
    return;
  }
  const int n = engine().random().Range(0, DarkDoorLocked() ? 2 : 4);
  PositionGo = this->*kPosts[n].place;
  // It guards the post that matches what the player carries.
  if (G::SelectObject == item::canoePaddle) PositionGo = DogPos2;
  if (G::SelectObject == item::Wood) PositionGo = DogPos3;
}

void DogGrandpa::OtherState() {
  if (State == 5) Eat();
}

void DogGrandpa::Eat() {
  GameObject* meat = gm_meat.get();
  if (CountDownToZero(TimerEat, dt())) {
    if (navMeshAgent) navMeshAgent->speed = kRunSpeed;
    if (meat) meat->transform().SetPosition(G::game2_meatCoor);
    State = 0;
    return;
  }
  if (!meat) return;
  const Vec3 at = meat->transform().position();
  WalkTo(at);
  if (Distance(position(), at) <= kEatingNear) SetAnimate("isEat");
}

// The meat test, after the stuck test: the meat draws it from within 7; farther, the meal ends.
void DogGrandpa::AfterStuckTest() {
  GameObject* meat = gm_meat.get();
  if (!meat) return;
  if (Distance(position(), meat->transform().position()) > kMeatReach) {
    TimerEat = 0;
    return;
  }
  if (State == 3 || State == 4 || State == 5) return;
  if (navMeshAgent) navMeshAgent->speed = kMeatSpeed;
  TimerEat = kMealTime;
  State = 5;
  GameObject* player = Player.get();
  if (player && Distance(player->transform().position(), position()) <= kHintNear)
    OpenHint(engine(), VariblesGlobalText::Text51);
}

// While the dark door is locked the chapter starts again; once it is open, the player respawns.
void DogGrandpa::ReturnAfterCatch() {
  if (DarkDoorLocked()) {
    ShowLoadingAndLoad(engine(), "game2");
    return;
  }
  Pursuer::ReturnAfterCatch();
}

bool DogGrandpa::DarkDoorLocked() {
  GameObject* door = doorKeyDark.get();
  if (!door) {
    Missing("doorKeyDark");
    return false;
  }
  if (auto* d = door->GetComponent<Lockable>()) return d->Locked();
  Missing("doorKeyDark's Door");
  return false;
}

void DogGrandpa::Register(Registry& r) {
  auto type = r.Add<DogGrandpa>("DogGrandpa").State("GrandPA", &DogGrandpa::GrandPA).State("gm_meat", &DogGrandpa::gm_meat).State("doorKeyDark", &DogGrandpa::doorKeyDark);
  AddPursuerFields(type, {"CameraGrandMA", "CameraGrandMApos", "CameraGrandMArot", "HumanMaPos"}, false);
  type.Field("DogPos1", &DogGrandpa::DogPos1)
      .Field("DogPos2", &DogGrandpa::DogPos2)
      .Field("DogPos3", &DogGrandpa::DogPos3)
      .Field("DogPos0", &DogGrandpa::DogPos0)
      .Field("TimerEat", &DogGrandpa::TimerEat)
      .Op("GeneratePosition", &DogGrandpa::GeneratePosition)
      .Op("GoDefault", &DogGrandpa::GoDefault);
  r.Add<DogMost>("DogMost");
  r.AddClassField("DogGrandpa", "PositionGo", &PositionGo);
  r.AddClassField("DogGrandpa", "PositionOld", &PositionOld);
}

}  // namespace cw
