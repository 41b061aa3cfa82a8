/*
 * Supplies the granny's own part of the pursuer: a settings table, the landmarks of each scene,
 * and the walk and search steps that the base's state switch calls. In state 0 she walks to
 * PositionGo; on arrival state 1 holds for TimerSearch, then GeneratePosition picks a landmark and
 * state 0 resumes. The goal is static and the base reaches it through a pointer in the settings,
 * so a sighting redirects her by writing to it.
 */
#include "enemies/human_ma.h"

#include <array>
#include <string_view>

#include "common/animator_flags.h"
#include "common/countdown.h"
#include "enemies/pursuer_fields.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr float kSearchTime = 5;
constexpr float kArrival = 2;  // this near her goal she starts searching

// With laughDraw at 3 and a single laugh listed, the kick draws 0, 1 or 2 and only 0 has a sound,
// so about one catch in three is followed by a laugh.
const PursuerConfig kGranny{
    .typeName = "HumanMa",
    .catchCamera = "CameraGrandMA",
    .sightFlag = &VariblesGlobal::MaSee,
    .positionGo = &HumanMa::PositionGo,
    .positionOld = &HumanMa::PositionOld,
    .angleSee = 130,
    .angleEasy = 90,
    .angleHard = 160,
    .speedEasy = 1.8f,
    .speedHard = 3.5f,
    .stunTime = 120,
    .attackTime = 1,
    .flags = anim::kHumanFlags,
    .stepFlags = {"walk", nullptr},
    .animAttack = "attack",
    .animStuck = "idle",
    .kickSounds = {"sound/kickSound", "sound/deadman"},
    .laughDraw = 3,
    .laughs = {"soundHuman/SoundGrannyLaught2"},
    .advertBeforeRespawn = true,
    .advertLogLine = "show ads",
    .advertAtRespawn = true,
    .stateAfterCatch = 0,
    .badEndNumber = 0,
};

struct Landmarks {
  std::string_view scene;
  const char* start;
  std::array<const char*, 5> names;
  // How many leading entries of names are filled. The "game2" row fills 4 of 5 and leaves the last
  // one null, so an index must stay below this count.
  int count;
};

const Landmarks kLandmarks[] = {
    {"game", "table45", {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"}, 5},
    {"game2", "Stairs758", {"campfireStones", "treeStump1", "Stairs758", "treeStump2"}, 4},
};

const Landmarks* LandmarksOf(const std::string& scene) {
  for (const Landmarks& l : kLandmarks)
    if (l.scene == scene) return &l;
  return nullptr;
}
}  // namespace

HumanMa::HumanMa() : Pursuer(kGranny) {}

void HumanMa::ResetClassFields() {
  PositionGo = Vec3(0);
  PositionOld = Vec3(0);
}

void HumanMa::Start() {
  // Has to come first: it fills sceneName for the landmark lookup and navMeshAgent for the
  // difficulty speed.
  TakeOwnParts();
  FindPlayerAndCamera();
  // Her first goal is her scene's first landmark; elsewhere it stays what it was.
  if (const Landmarks* l = LandmarksOf(sceneName))
    if (GameObject* first = FindNamed(l->start)) PositionGo = first->transform().position();
  HumanMaPos = position();
  SetAnimate("walk");
  CaptureCatchCamera();
  ApplyDifficulty();
  CheckNavMesh();
}

void HumanMa::Walking() {
  SetAnimate("walk");
  GoDefault();
}

void HumanMa::GoDefault() {
  if (Distance(position(), PositionGo) <= kArrival) {
    State = 1;
    TimerSearch = kSearchTime;
    return;
  }
  WalkTo(PositionGo);
}

void HumanMa::Searching() {
  SetAnimate("search");
  if (!CountDownToZero(TimerSearch, dt())) return;
  GeneratePosition();
  State = 0;
}

void HumanMa::GeneratePosition() {
  SetAnimate("walk");
  const Landmarks* l = LandmarksOf(sceneName);
  if (!l) return;
  // The landmark she already stands at can be drawn again; being within kArrival of it, she then
  // searches there for another five seconds.
  const int n = engine().random().Range(0, l->count);
  if (GameObject* landmark = FindNamed(l->names[static_cast<std::size_t>(n)]))
    PositionGo = landmark->transform().position();
}

void HumanMa::Register(Registry& r) {
  auto type = r.Add<HumanMa>("HumanMa");
  AddPursuerFields(type, {"CameraGrandMA", "CameraGrandMApos", "CameraGrandMArot", "HumanMaPos"});
  type.Op("GeneratePosition", &HumanMa::GeneratePosition).Op("GoDefault", &HumanMa::GoDefault);
  r.AddClassField("HumanMa", "PositionGo", &PositionGo);
  r.AddClassField("HumanMa", "PositionOld", &PositionOld);
}

}  // namespace cw
