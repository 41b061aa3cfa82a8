#pragma once
// Small camera effects the movement controller owns as plain objects: the walking head bob, the
// dip after a landing and the field-of-view kick's settings. The bob and the dip advance by the time
// step they are given.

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

 private:
  int phase_ = 0;  // 0 idle, 1 going down, 2 coming back
  float t_ = 0;
  float offset_ = 0;
};

// The running field-of-view kick's settings, kept for scene data: the controller never kicks (the
// player rig has m_UseFovKick off). Setup notes the camera's field of view at start.
class FovKick {
 public:
  float FOVIncrease = 3;      // degrees
  float TimeToIncrease = 1;   // seconds
  float TimeToDecrease = 1;   // seconds

  void Setup(Camera* camera);
  float originalFov() const { return originalFov_; }

 private:
  float originalFov_ = 60;
};

}  // namespace cw
