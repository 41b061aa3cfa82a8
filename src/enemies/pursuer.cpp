#include "enemies/pursuer.h"

#include <algorithm>
#include <cmath>

#include "common/animator_flags.h"
#include "common/countdown.h"
#include "common/rig.h"
#include "common/sound.h"
#include "platform/media.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "services/interstitial_ad.h"
#include "state/varibles_global.h"

namespace cw {

using G = VariblesGlobal;

namespace {
constexpr float kEyeHeight = 1.7f;     // above the pursuer's origin (her feet)
constexpr float kHeadHeight = 0.8f;    // above the player's origin (his capsule's middle)
constexpr float kHeadMargin = 1;       // beyond the head's centre, more than its collider's radius
constexpr float kStandingStill = 0.01f;
constexpr float kKickTilt = 45;        // degrees the falling view rolls at the kick
// A goal that moved no further than this keeps the path already asked for: chasing a walking
// player, the crowd re-plans each time he has gone this far, not every frame she sees him (the
// path request is the crowd's dearest call). She ends within this of him, well inside a catch.
constexpr float kRetargetDistance = 0.25f;
}  // namespace

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Pursuer::Pursuer(const PursuerConfig& config) : config_(config) {
  AngleSee = config.angleSee;
  TimerAttack = config.attackTime;
  TimerAttackOfftime = config.afterCatchTime;
}

float Pursuer::dt() const { return engine().deltaTime(); }

void Pursuer::LogOnce(const std::string& text) {
  if (!logged_.insert(text).second) return;
  engine().Log(std::string(config_.typeName) + " on '" + gameObject().name() + "': " + text);
}

void Pursuer::Missing(const std::string& what) {
  LogOnce("no scene object \"" + what + "\"; the step that needs it is skipped");
}

GameObject* Pursuer::FindNamed(const char* name) {
  GameObject* o = engine().Find(name);
  if (!o) Missing(name);
  return o;
}

// --- Start pieces --------------------------------------------------------------------------------

void Pursuer::TakeOwnParts() {
  sceneName = engine().activeSceneName();
  StepSound = gameObject().GetComponent<AudioSource>();
  navMeshAgent = gameObject().GetComponent<NavMeshAgent>();
  if (!navMeshAgent) LogOnce("no NavMeshAgent on its own object; it stays where it stands");
  PreloadCatchSounds();
}

// The catch's sounds are built now, one of each kept ready out of the scene, not at the catch. A
// broken one is left to fail where it is played, as it always has.
void Pursuer::PreloadCatchSounds() {
  auto load = [this](const char* path) {
    if (!path) return;
    try {
      engine().KeepInstances(path, 1);
    } catch (const LoadError&) {
    }
  };
  load(config_.attackSound);
  for (const char* sound : config_.kickSounds) load(sound);
  for (const char* sound : config_.laughs) load(sound);
}

void Pursuer::FindPlayerAndCamera() {
  Player = FindNamed(rig::Player);
  CameraGrandMA = FindNamed(config_.catchCamera);
  // The sight ray only ever sees a collider tagged "PlayerHead"; without one it sees nobody.
  if (!engine().FindWithTag(rig::Head)) LogOnce("no sight target tagged \"PlayerHead\"; it will never see the player");
}

void Pursuer::CaptureCatchCamera() {
  GameObject* cam = CameraGrandMA.get();
  if (!cam) return;
  CameraGrandMApos = cam->transform().localPosition();
  CameraGrandMArot = cam->transform().localEulerAngles();
  cam->SetActive(false);
}

void Pursuer::ApplyDifficulty() {
  if (G::GameMode == 3) {
    AngleSee = config_.angleEasy;
    if (config_.speedEasy && navMeshAgent) navMeshAgent->speed = *config_.speedEasy;
  } else if (G::GameMode == 2) {
    AngleSee = config_.angleHard;
    if (config_.speedHard && navMeshAgent) navMeshAgent->speed = *config_.speedHard;
  }
}

void Pursuer::CheckNavMesh() {
  if (navMeshAgent && !navMeshAgent->isOnNavMesh()) LogOnce("no navmesh under it; it stays where it stands");
}

// --- The frame -----------------------------------------------------------------------------------

void Pursuer::Update() {
  inUpdate_ = true;
  PauseHold();
  SightTest();
  SightMemory();
  BeforeStateStep();
  StateStep();
  StuckTest();
  AfterStuckTest();
  inUpdate_ = false;
  ApplyAnimation();
}

void Pursuer::PauseHold() {
  if (G::PauseGame) TeleporteT(position());
}

// The cheap conditions are tested before the ray: the ray alone costs more than all of them, and
// the outcome is the same.
void Pursuer::SightTest() {
  GameObject* player = Player.get();
  if (!player) {
    Missing(rig::Player);
    return;
  }
  const Vec3 g = position();
  const Vec3 p = player->transform().position();
  const Vec3 toPlayer = p - g;
  const float distance = Magnitude(toPlayer);
  if (G::PlayerHide != 0 || SightBlockedByState() || G::GameMode < 1 || !(distance <= config_.sightRange)) return;
  if (!(Angle(toPlayer, transform().forward()) < AngleSee || distance <= config_.nearSight)) return;
  const Vec3 eye(g.x, g.y + kEyeHeight, g.z);
  const Vec3 head(p.x, p.y + kHeadHeight, p.z);
  // The ray has no length limit, but only its stretch up to the head can hold the first hit that
  // counts: a sight target is seen only when it is hit first. The rest is not cast.
  RaycastHit hit;
  const float reach = Distance(eye, head) + kHeadMargin;
  if (!engine().physics().Raycast(eye, head - eye, reach, hit, kDefaultRaycastLayers, &gameObject(), AgentBodies::kPass))
    return;
  if (hit.tag != rig::Head) return;
  // Seen.
  if (config_.seenSpeed && navMeshAgent) navMeshAgent->speed = *config_.seenSpeed;
  *config_.sightFlag = 1;
  TimerSee = 0;
  TimerSearch = 0;
  if (distance <= config_.catchDistance && State != 3 && State != 4) {
    State = 3;
    if (config_.attackSound) PlaySound(engine(), config_.attackSound);
  }
  goal() = p;
}

void Pursuer::SightMemory() {
  if (*config_.sightFlag != 1) return;
  TimerSee += dt();
  if (TimerSee <= config_.memory) return;
  *config_.sightFlag = 0;
  if (GameObject* player = Player.get()) goal() = player->transform().position();
}

void Pursuer::StateStep() {
  switch (State) {
    case 0: Walking(); break;
    case 1: Searching(); break;
    case 2: Stunned(); break;
    case 3: Attack(); break;
    case 4: AfterCatch(); break;
    default: OtherState(); break;
  }
}

void Pursuer::Stunned() {
  TeleporteT(position());
  SetAnimate(config_.animDie);
  if (CountDownToZero(TimerDie, dt())) State = 0;
}

// --- The catch -----------------------------------------------------------------------------------

void Pursuer::Attack() {
  G::PlayerHide = 1;
  if (config_.bloodFromAttack) G::tCanvasBlood = 1;
  G::BankaEnergyTime = 0;
  TeleporteT(position());
  if (GameObject* cam = CameraGrandMA.get()) cam->SetActive(true);
  else Missing(config_.catchCamera);
  const bool animatesThroughout = config_.animAfterKick == nullptr;
  if (animatesThroughout) SetAnimate(config_.animAttack);
  if (!CountDownToZero(TimerAttack, dt())) {
    if (!animatesThroughout) SetAnimate(config_.animAttack);
    return;
  }
  Kick();
}

// The held item is lost, the view rolls and falls sideways off a real push.
void Pursuer::Kick() {
  G::SelectObject = "";
  G::ActionDropDown = 1;
  G::tCanvasBlood = 1;
  if (GameObject* cam = CameraGrandMA.get()) {
    const Vec3 e = cam->transform().eulerAngles();
    cam->transform().SetEulerAngles({e.x, e.y, e.z - kKickTilt});
  }
  TimerAttack = config_.attackTime;
  if (GameObject* cam = CameraGrandMA.get()) {
    if (auto* body = cam->GetComponent<Rigidbody>()) {
      body->SetKinematic(false);
      body->AddForce(cam->transform().right() * config_.kickForce.value_or(G::SpeedKick), ForceMode::kForce);
    } else {
      Missing(std::string(config_.catchCamera) + "'s Rigidbody");
    }
  }
  State = 4;
  StateAD = 0;
  for (const char* sound : config_.kickSounds) PlaySound(engine(), sound);
  if (config_.laughDraw > 0) {
    const int n = engine().random().Range(0, config_.laughDraw);
    if (n < static_cast<int>(config_.laughs.size()) && config_.laughs[static_cast<std::size_t>(n)])
      PlaySound(engine(), config_.laughs[static_cast<std::size_t>(n)]);
  }
  if (config_.animAfterKick) SetAnimate(config_.animAfterKick);
}

void Pursuer::AfterCatch() {
  const bool over = CountDownToZero(TimerAttackOfftime, dt());
  if (config_.advertBeforeRespawn && TimerAttackOfftime <= 1.0f && StateAD == 0) {
    StateAD = 1;
    RequestAdvert();
    if (config_.advertLogLine) engine().Log(config_.advertLogLine);
  }
  if (over) Respawn();
}

void Pursuer::Respawn() {
  G::tCanvasUpDown = 0;
  G::PlayerHide = 0;
  G::Death += 1;
  if (config_.advertAtRespawn) RequestAdvert();
  ShowSkullCount();
  RestoreCatchCamera();
  TimerAttackOfftime = config_.afterCatchTime;
  G::tCanvasBlood = 0;
  State = config_.stateAfterCatch;
  if (GameObject* cam = CameraGrandMA.get()) cam->SetActive(false);
  ReturnAfterCatch();
  // One life in hard mode.
  if (config_.badEndNumber && G::GameMode == 2) {
    G::BadEndNumber = *config_.badEndNumber;
    engine().LoadScene("badend");
  }
}

void Pursuer::ReturnAfterCatch() {
  MovePlayerToSpawn();
  TeleporteT(HumanMaPos);
}

// The capsule is off while it moves, so no trigger sees it cross the house.
void Pursuer::MovePlayerToSpawn() {
  GameObject* player = Player.get();
  GameObject* spawn = FindNamed("SpawnPoint");
  if (!player || !spawn) return;
  auto* capsule = player->GetComponent<CharacterController>();
  if (capsule) capsule->SetEnabled(false);
  player->transform().SetPosition(spawn->transform().position());
  if (capsule) capsule->SetEnabled(true);
}

// Without an advert component the request is skipped and the catch goes on.
void Pursuer::RequestAdvert() {
  GameObject* holder = interstitialAds.get();
  if (auto* ad = holder ? holder->GetComponent<InterstitialAd>() : nullptr) ad->ShowInterstitial();
}

void Pursuer::ShowSkullCount() {
  GameObject* skull = FindNamed("IcoSkullText");
  if (auto* text = skull ? skull->GetComponent<Text>() : nullptr) text->text = std::to_string(G::Death);
}

void Pursuer::RestoreCatchCamera() {
  GameObject* cam = CameraGrandMA.get();
  if (!cam) return;
  if (auto* body = cam->GetComponent<Rigidbody>()) {
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
    body->SetKinematic(true);
  }
  cam->transform().SetLocalEulerAngles(CameraGrandMArot);
  cam->transform().SetLocalPosition(CameraGrandMApos);
}

// --- Stuck test, stun, animation, movement -------------------------------------------------------

void Pursuer::StuckTest() {
  const Vec3 here = position();
  if (Distance(*config_.positionOld, here) < kStandingStill && State == 0) {
    SetAnimate(config_.animStuck);
    if (CountUpPast(TimerZastryala, dt(), config_.stuckTime)) {
      TimerZastryala = 0;
      OnStuck();
    }
  } else {
    TimerZastryala = 0;
  }
  *config_.positionOld = here;
}

void Pursuer::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  const bool bullet = other.gameObject().CompareTag("bullet") || (body && body->gameObject().CompareTag("bullet"));
  if (!bullet || State == 3 || State == 4) return;
  TimerDie = config_.stunTime;
  State = 2;
}

void Pursuer::SetAnimate(const std::string& AnimT) {
  if (AnimT == AnimT2) return;
  AnimT2 = AnimT;
  if (!inUpdate_) ApplyAnimation();
}

// Within an update the choice may change more than once (walk, then idle when standing still); the
// animator and the footsteps take the last one when the update ends, as they would have had it.
void Pursuer::ApplyAnimation() {
  if (applied_ == AnimT2) return;
  applied_ = AnimT2;
  if (auto* animator = gameObject().GetComponent<Animator>()) {
    // Clearing a flag that is already clear changes nothing, so only the raised ones are cleared.
    SetExclusiveFlag(*animator, config_.flags, AnimT2, ClearFlags::kRaisedOnly);
  }
  if (StepSound) {
    const bool walking = std::any_of(config_.stepFlags.begin(), config_.stepFlags.end(),
                                     [&](const char* f) { return f && AnimT2 == f; });
    StepSound->volume = walking ? 1.0f : 0.0f;
  }
}

void Pursuer::TeleporteT(Vec3 PosTeleport) {
  if (!IsFinite(PosTeleport)) {
    LogOnce("TeleporteT refused a non-finite point");
    return;
  }
  if (navMeshAgent) {
    navMeshAgent->SetStopped(true);
    navMeshAgent->ResetPath();
    navMeshAgent->Warp(PosTeleport);
    navMeshAgent->SetDestination(PosTeleport);
  }
  requestedGoal_ = PosTeleport;
  transform().SetPosition(PosTeleport);
}

// Asking (nearly) the same destination again would only re-plan (nearly) the same path. While the
// game is paused the pursuer stands: a destination would set the agent walking again between two holds.
void Pursuer::WalkTo(Vec3 target) {
  if (!navMeshAgent || G::PauseGame) return;
  if (requestedGoal_ && Distance(*requestedGoal_, target) <= kRetargetDistance && navMeshAgent->hasPath()) return;
  if (!IsFinite(target)) {
    LogOnce("a non-finite goal was refused; it keeps its last destination");
    return;
  }
  if (navMeshAgent->SetDestination(target)) requestedGoal_ = target;
  else requestedGoal_.reset();
}

}  // namespace cw
