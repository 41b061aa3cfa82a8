/*
 * Moves cameras along scripted paths and pulses a light. The classes are independent of each
 * other; the cameras keep their own coordinates between frames, advance them by the frame time and
 * write them back to the transform. PromoGame2 is the longest: it descends, glides and looks up,
 * each phase starting the next, and holds `PauseGame` until its last second. The ladder camera
 * ends by placing the player at the top.
 */
#include "sequences/camera_moves.h"

#include <algorithm>

#include "common/countdown.h"
#include "common/rig.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr float kRaise = 3;
constexpr float kLowest = 1.8f;
constexpr float kLadderTop = 6;
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kBlack{0, 0, 0, 1};
}  // namespace

// The raise comes before the coordinates are read, so Ypos already includes it. `PauseGame` is set
// last: without the sphere the method returns early and the game is not paused.
void PromoGame2::Start() {
  transform().SetPosition(transform().position() + Vec3(0, kRaise, 0));
  Player = engine().Find(rig::Player);
  GameObject* sphere = Need("PromoSphere");
  if (!sphere) return;
  PromoSphere = sphere;
  const Vec3 p = transform().position();
  Xpos = p.x;
  Ypos = p.y;
  Zpos = p.z;
  YYpos = sphere->transform().position().y;
  Yrot = 90;
  transform().SetEulerAngles({0, Yrot, 0});
  VariblesGlobal::PauseGame = true;
}

void PromoGame2::Update() {
  GameObject* sphere = Still(PromoSphere, "PromoSphere");
  if (!sphere) return;
  const float dt = engine().deltaTime();
  if (State1 == 0) Descend(dt);
  if (State2 == 1) Glide(dt);
  if (State3 == 1) LookUp(*sphere, dt);
  // A phase above may have halted the sequence, for instance when LookUp finds no PanelBlock; the
  // camera then stays where it is.
  if (halted()) return;
  Xpos += SpeedX * dt;
  LookAt(transform(), sphere->transform().position());
  transform().SetPosition({Xpos, Ypos, Zpos});
}

// Sinks at 0.9 a second until its time is out, then loads the glide's 6 s; Glide already runs in
// that same frame. Near the floor, 1.81 less 0.03 (a 1/30 s frame) would be 1.78 and is held at
// 1.8.
void PromoGame2::Descend(float dt) {
  if (CountDownToZero(TimeLeft1, dt)) {
    TimeLeft2 = 6;
    State1 = 1;
    State2 = 1;
  } else if (transform().position().y > kLowest) {
    // Stops at the lowest height instead of one frame's step below it.
    Ypos = std::max(Ypos - 0.9f * dt, kLowest);
  }
}

void PromoGame2::Glide(float dt) {
  if (CountDownToZero(TimeLeft2, dt)) {
    TimerLeft3 = 7;
    State2 = 0;
    State3 = 1;
  } else {
    // What SpeedX loses, Zpos gains, so the sideways motion turns into motion along z. From a
    // speed of 4 this takes (4 - 1) / 0.9, about 3.3 s, and moves the camera some 3 units.
    if (SpeedX > 1) {
      SpeedX -= 0.9f * dt;
      Zpos += 0.9f * dt;
    }
    Ypos += 0.2f * dt;
  }
}

void PromoGame2::LookUp(GameObject& sphere, float dt) {
  if (CountDownToZero(TimerLeft3, dt)) {
    CreateOnCanvas(engine(), "UI/Chapter2", "Chapter2");
    GameObject* blocker = Need("PanelBlock");
    if (!blocker) return;
    engine().Destroy(blocker);
    engine().Destroy(&gameObject());
  } else {
    // Only the sphere's height is scripted, at 1.5 a second or about 10.5 units over the 7 s; the
    // camera tilts up because Update keeps aiming at it.
    YYpos += 1.5f * dt;
    const Vec3 s = sphere.transform().position();
    sphere.transform().SetPosition({s.x, YYpos, s.z});
  }
  // The last second: the music fades and the pursuers may move again.
  if (TimerLeft3 < 1) {
    LowerVolume(&gameObject(), dt);
    VariblesGlobal::PauseGame = false;
  }
}

void CameraLadderDefaultPos::Start() {
  TP_ladder = Need("tp_ladder");
  Player = Need(rig::Player);
  Ypos = transform().position().y;
}

void CameraLadderDefaultPos::Update() {
  const float dt = engine().deltaTime();
  const Vec3 p = transform().position();
  if (p.y < kLadderTop) Ypos += 0.9f * dt;
  // Xpos is added to the current x each frame, so here it is a growing step and not a position:
  // the sideways drift gathers pace.
  Xpos += 0.003f * dt;
  transform().SetPosition({p.x + Xpos, Ypos, p.z});
  if (!CountDownBelowZero(TimeLeft, dt)) return;
  GameObject* top = Still(TP_ladder, "tp_ladder");
  // Looked up only when the ladder's top exists, so the one null test below covers both objects.
  GameObject* player = top ? Still(Player, rig::Player) : nullptr;
  if (!player) return;
  // Off and on again around the move, so the capsule is placed, not swept, up there.
  auto* capsule = player->GetComponent<CharacterController>();
  if (capsule) capsule->SetEnabled(false);
  player->transform().SetPosition(top->transform().position());
  if (capsule) capsule->SetEnabled(true);
  // Removing the camera's object here makes the move a single event.
  engine().Destroy(&gameObject());
}

void CameraFilm::Start() {
  StartPos = transform().position().y;
  PromoSphere = Need("PromoSphere");
}

// StartPos holds the running height, not just the first one: it rises 0.1 a second from the start,
// while the sphere waits for Timer1 before it drifts.
void CameraFilm::Update() {
  GameObject* sphere = Still(PromoSphere, "PromoSphere");
  if (!sphere) return;
  const float dt = engine().deltaTime();
  StartPos += 0.1f * dt;
  const Vec3 p = transform().position();
  transform().SetPosition({p.x, StartPos, p.z});
  if (CountDownBelowZero(Timer1, dt)) sphere->transform().Translate({0.1f * dt, 0.1f * dt, 0});
  LookAt(transform(), sphere->transform().position());
}

// The blend factor swings from 0 to 4 and back over 8 s, and 1 is already full black: at 0.5 s the
// grey of 0.5 has dropped to 0.25. The colour is worked out even when there is no light to take
// it.
void LightChange::Update() {
  lerpedColor = Lerp(kGrey, kBlack, PingPong(engine().time(), 4));
  if (auto* light = light_.Of(&gameObject())) light->color = lerpedColor;
}

void PromoGame2::Register(Registry& r) {
  r.Add<PromoGame2>("PromoGame2").State("Player", &PromoGame2::Player).State("PromoSphere", &PromoGame2::PromoSphere).State("Ypos", &PromoGame2::Ypos).State("Xpos", &PromoGame2::Xpos).State("Zpos", &PromoGame2::Zpos).State("YYpos", &PromoGame2::YYpos).State("Yrot", &PromoGame2::Yrot).State("State1", &PromoGame2::State1).State("State2", &PromoGame2::State2).State("State3", &PromoGame2::State3)
      .Field("SpeedX", &PromoGame2::SpeedX)
      .Field("TimeLeft1", &PromoGame2::TimeLeft1)
      .Field("TimeLeft2", &PromoGame2::TimeLeft2)
      .Field("TimerLeft3", &PromoGame2::TimerLeft3);
}

void CameraLadderDefaultPos::Register(Registry& r) {
  r.Add<CameraLadderDefaultPos>("CameraLadderDefaultPos").Field("TimeLeft", &CameraLadderDefaultPos::TimeLeft);
}

void CameraFilm::Register(Registry& r) { r.Add<CameraFilm>("CameraFilm").Field("Timer1", &CameraFilm::Timer1); }

// Update rewrites `lerpedColor` from the clock, so a loaded value lasts only until the first
// frame.
void LightChange::Register(Registry& r) {
  r.Add<LightChange>("LightChange").Field("lerpedColor", &LightChange::lerpedColor);
}

}  // namespace cw
