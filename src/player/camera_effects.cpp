/*
 * Computes camera offsets from accumulated time and travel. HeadBob returns a whole local
 * position, while LandingDip only exposes an offset that its caller subtracts. Setup has to run
 * before the first bob, and LandingDip stays idle until Start.
 */
#include "player/camera_effects.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/media.h"

namespace cw {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kCycle = 2;  // curve length: left step and right step
}  // namespace

void HeadBob::Setup(Vec3 originalLocalPosition, float bobBaseInterval) {
  original_ = originalLocalPosition;
  interval_ = bobBaseInterval > 0 ? bobBaseInterval : 1;
  cycleX_ = 0;
  cycleY_ = 0;
}

Vec3 HeadBob::DoHeadBob(float speed, float dt) {
  // The position uses the phase from before this step, so the first call after Setup returns the
  // original position.
  const Vec3 p(original_.x + std::sin(kPi * cycleX_) * HorizontalBobRange,
               original_.y + std::sin(kPi * cycleY_) * VerticalBobRange, original_.z);
  const float advance = speed * dt / interval_;
  // The sine repeats every 2 units of phase, so wrapping there causes no jump and keeps the phase
  // small.
  cycleX_ = std::fmod(cycleX_ + advance, kCycle);
  cycleY_ = std::fmod(cycleY_ + advance * VerticalToHorizontalRatio, kCycle);
  return p;
}

void LandingDip::Start() {
  phase_ = 1;
  t_ = 0;
}

void LandingDip::Advance(float dt) {
  if (phase_ == 0) return;
  // The floor keeps a zero or negative duration from dividing by zero below.
  const float duration = BobDuration > 0 ? BobDuration : 1e-3f;
  t_ += dt;
  if (phase_ == 1) {
    offset_ = Lerp(0.0f, BobAmount, t_ / duration);
    if (t_ >= duration) {
      phase_ = 2;
      t_ = 0;
    }
  } else {
    offset_ = Lerp(BobAmount, 0.0f, t_ / duration);
    if (t_ >= duration) {
      phase_ = 0;
      offset_ = 0;
    }
  }
}

void FovKick::Setup(Camera* camera) {
  if (camera) originalFov_ = camera->fieldOfView;
}

}  // namespace cw
