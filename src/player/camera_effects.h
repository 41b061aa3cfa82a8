#pragma once
// Small camera effects the movement controller owns as plain objects: the walking head bob, the
// dip after a landing and the field-of-view kick. Each is advanced with the time step it is given.

#include "platform/engine.h"

namespace cw {

class Camera;

// Sways the camera along a sine curve: one side-to-side cycle per two step intervals, and the
// vertical bob `VerticalToHorizontalRatio` times as fast (one dip per step at the default 2).
class HeadBob {
 public:
  float HorizontalBobRange = 0.1f;  // metres
  float VerticalBobRange = 0.1f;    // metres
  float VerticalToHorizontalRatio = 2;

  void Setup(Vec3 originalLocalPosition, float bobBaseInterval);
  // The camera's local position for this step; `speed` in units per second, dt in seconds.
  Vec3 DoHeadBob(float speed, float dt);

 private:
  Vec3 original_{0};
  float interval_ = 1;
  float cycleX_ = 0;
  float cycleY_ = 0;
};

// A short downward dip after landing: the offset rises to BobAmount over BobDuration, then back.
class LandingDip {
 public:
  float BobDuration = 0.2f;  // seconds each way
  float BobAmount = 0.1f;    // metres

  void Start();
  void Advance(float dt);
  float Offset() const { return offset_; }
  bool active() const { return phase_ != 0; }

 private:
  int phase_ = 0;  // 0 idle, 1 going down, 2 coming back
  float t_ = 0;
  float offset_ = 0;
};

// Widens the field of view while running and narrows it back (switched by the walking flag).
class FovKick {
 public:
  float FOVIncrease = 3;      // degrees
  float TimeToIncrease = 1;   // seconds
  float TimeToDecrease = 1;   // seconds

  void Setup(Camera* camera);
  void KickUp() { target_ = 1; }
  void KickDown() { target_ = 0; }
  void Advance(float dt);
  float originalFov() const { return originalFov_; }

 private:
  ObjectRef camera_;  // the camera's object; it may go away
  float originalFov_ = 60;
  float amount_ = 0;  // 0..1 of FOVIncrease
  int target_ = 0;
};

}  // namespace cw
