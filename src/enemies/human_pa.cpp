/*
 * Drives a pursuer tied to one home point instead of a patrol. Walking compares his place with
 * DefaultPosition and records the answer in the static CameraPosition, which GoDefault reads right
 * after to choose between searching where he stopped and staying home. When a search runs out,
 * home becomes the goal again. Calls come in through the static State2 and are consumed before the
 * state step, so a new goal counts in the same frame.
 */
#include "enemies/human_pa.h"

#include "common/animator_flags.h"
#include "common/countdown.h"
#include "enemies/pursuer_fields.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr float kSearchTime = 5;
constexpr float kArrival = 2;  // this near his goal he searches, or stays home
constexpr float kAtHome = 1;

// The kick draws 0 to 3 here: 0 and 1 each pick a laugh, while 2 and 3 stay silent, so about half
// of his catches are followed by one.
const PursuerConfig kGrandpa{
    .typeName = "HumanPa",
    .catchCamera = "CameraGrandPA",
    .sightFlag = &VariblesGlobal::PaSee,
    .positionGo = &HumanPa::PositionGo,
    .positionOld = &HumanPa::PositionOld,
    .angleSee = 150,
    .angleEasy = 100,
    .angleHard = 180,
    .speedEasy = 2.0f,
    .speedHard = 3.8f,
    .stunTime = 200,
    .attackTime = 1,
    .flags = anim::kHumanFlags,
    .stepFlags = {"walk", nullptr},
    .animAttack = "attack",
    .animStuck = "idle",
    .kickSounds = {"sound/kickSound", "sound/deadman"},
    .laughDraw = 4,
    .laughs = {"soundHuman/SoundGrandpaLaught1", "soundHuman/SoundGrannyLaught1"},
    .advertBeforeRespawn = true,
    .advertAtRespawn = false,
    .stateAfterCatch = 0,
    .badEndNumber = 1,
};
}  // namespace

HumanPa::HumanPa() : Pursuer(kGrandpa) {}

void HumanPa::ResetClassFields() {
  PositionGo = Vec3(0);
  PositionOld = Vec3(0);
  CameraPosition = true;
  State2 = 0;
}

void HumanPa::Start() {
  TakeOwnParts();
  FindPlayerAndCamera();
  // Home is a marker: its place is kept, the marker goes.
  if (GameObject* home = FindNamed("PosGrandPA")) {
    // HumanMaPos is where the base puts him back after a catch, so he returns home and not to
    // where he was placed in the scene.
    DefaultPosition = home->transform().position();
    PositionGo = DefaultPosition;
    HumanMaPos = DefaultPosition;
  }
  SetAnimate("idle");
  CaptureCatchCamera();
  if (GameObject* home = engine().Find("PosGrandPA")) engine().Destroy(home);
  ApplyDifficulty();
  CheckNavMesh();
}

// A call is taken in every state; it only changes where he goes next.
void HumanPa::BeforeStateStep() {
  if (State2 != 1) return;
  // Cleared at once, so one call sets the goal once, to the player's place at that moment; he does
  // not keep following.
  State2 = 0;
  if (GameObject* player = Player.get()) PositionGo = player->transform().position();
}

void HumanPa::Walking() {
  if (Distance(position(), DefaultPosition) <= kAtHome) {
    CameraPosition = true;
    SetAnimate("idle");
  } else {
    CameraPosition = false;
  }
  GoDefault();
}

void HumanPa::GoDefault() {
  if (Distance(position(), PositionGo) <= kArrival) {
    // kArrival is wider than kAtHome, so on the way back he can arrive before he counts as home:
    // 1.5 away, he switches to searching, while the WalkTo below still asks for the path to the
    // goal.
    if (!CameraPosition) {
      State = 1;
      TimerSearch = kSearchTime;
    } else {
      PositionGo = DefaultPosition;  // at home he stays home
    }
  } else {
    // Overrides the idle that Walking may have just chosen; within an update only the last choice
    // reaches the animator, so leaving home shows no idle frame.
    SetAnimate("walk");
  }
  WalkTo(PositionGo);
}

void HumanPa::Searching() {
  SetAnimate("search");
  if (!CountDownToZero(TimerSearch, dt())) return;
  State = 0;
  PositionGo = DefaultPosition;
}

void HumanPa::Register(Registry& r) {
  auto type = r.Add<HumanPa>("HumanPa");
  AddPursuerFields(type, {"CameraGrandPA", "CameraGrandPApos", "CameraGrandPArot", "HumanPAPos"});
  type.Field("DefaultPosition", &HumanPa::DefaultPosition).Op("GoDefault", &HumanPa::GoDefault);
  r.AddClassField("HumanPa", "PositionGo", &PositionGo);
  r.AddClassField("HumanPa", "PositionOld", &PositionOld);
  r.AddClassField("HumanPa", "CameraPosition", &CameraPosition);
  r.AddClassField("HumanPa", "State2", &State2);
}

}  // namespace cw
