/*
 * Times the crash sounds and swings the camera of the car ending. Both countdowns run from the
 * first frame, and a state per sound lets it play once. When Time1 is out, Turn steers the heading
 * through its targets in order.
 */
#include "sequences/camera_finish.h"

#include "common/countdown.h"

namespace cw {

namespace {
// The y component of a pure yaw quaternion is sin(heading / 2).
constexpr float kBelow60Degrees = 0.5f;
// sin(47.3 degrees) is about 0.735. The bound lies just short of the 95 aimed for, because a slerp
// closes in on its target without quite landing.
constexpr float kBeyond94Degrees = 0.735f;
}  // namespace

void CameraFinish::Update() {
  const float dt = engine().deltaTime();
  const bool turning = CountDownToZero(Time1, dt);
  const bool crashed = CountDownBelowZero(Time2, dt);
  const Vec3 here = transform().position();
  if (crashed && State2 == 0) {
    State2 = 1;
    PlaySound(engine(), "Sound/SoundBoxCrash", here);
  }
  // Needs Time2 to keep falling past zero: 1.1 + 0.5 = 1.6 s.
  if (Time2 < -0.5f && State3 == 0) {
    State3 = 1;
    PlaySound(engine(), "Sound/SoundBoxCrash2", here);
  }
  if (turning) Turn(dt);
}

void CameraFinish::Turn(float dt) {
  TurnToward(transform(), AngleAxis(Angle, kUp), dt * Speed);
  const float y = transform().rotation().y;
  if (y < kBelow60Degrees && State == 0) {
    State = 1;
    Angle = 95;
    Speed = 0.9f;
  }
  if (y > kBeyond94Degrees && State == 1) {
    State = 2;
    Angle = 90;
    Speed = 0.9f;
  }
}

void CameraFinish::Register(Registry& r) {
  r.Add<CameraFinish>("CameraFinish").State("State", &CameraFinish::State).State("State2", &CameraFinish::State2).State("State3", &CameraFinish::State3)
      .Field("Angle", &CameraFinish::Angle)
      .Field("Speed", &CameraFinish::Speed)
      .Field("Time1", &CameraFinish::Time1)
      .Field("Time2", &CameraFinish::Time2);
}

}  // namespace cw
