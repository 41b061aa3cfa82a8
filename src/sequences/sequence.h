#pragma once
// What every scripted sequence is made of: steps timed by the frame's time, drifts at fixed rates,
// turns toward a point or a heading, volume and colour fades, and the failure rule: a sequence that
// meets a missing object stops there for good, with one journal line naming what is missing.
//
// Only the frame's time drives them. A step advances at most once per frame, so a long frame
// (0.5 s) runs every step's action once, in order, instead of skipping any.

#include <span>
#include <string>
#include <string_view>

#include "common/countdown.h"
#include "common/on_canvas.h"
#include "common/scene_load.h"
#include "common/sound.h"
#include "platform/engine.h"

namespace cw {

class Transform;

// A step of a timed run: its time left and the rule it runs out by.
struct TimedStep {
  float* left;
  RunsOut rule;
};

// When the step after one that ran out starts counting.
enum class NextStep {
  kNextFrame,  // a step advances at most once a frame: a long frame runs each step's action once
  kSameFrame,  // in the frame the last one ran out, so it may run out in turn
};

// One frame of a timed run: the running step (`step`) counts its time down by `dt`; once it has run
// out the next step begins, and acts in this same frame. `step` reaches steps.size() when the last
// one is over. True in the frame the step changed.
bool AdvanceStep(std::span<const TimedStep> steps, int& step, float dt, NextStep next);

// A one-shot guard over the Part's 0/1 flags: true the first time only.
inline bool Once(int& flag) {
  if (flag != 0) return false;
  flag = 1;
  return true;
}

// Moves `point` at `ratePerSecond` (units per second on each axis) for `dt` seconds.
inline void Drift(Vec3& point, Vec3 ratePerSecond, float dt) { point += ratePerSecond * dt; }

// Turns `t` so its forward axis points at `target` (nothing when it stands on it).
void LookAt(Transform& t, Vec3 target);
// Spherical step of factor `t` (0..1) from the world rotation toward `target`.
void TurnToward(Transform& transform, Quat target, float t);
// The world rotation looking from `from` to `to`; `fallback` when they coincide.
Quat LookFromTo(Vec3 from, Vec3 to, Quat fallback);

// Lowers the volume of the audio source on `object` by `amount`, not below 0. False when there is
// no such object or source (the caller skips it).
bool LowerVolume(GameObject* object, float amount);

// A component that follows the failure rule.
class Sequence : public Component {
 protected:
  // The active object named `name`, or nullptr once the sequence has stopped for its lack.
  GameObject* Need(std::string_view name);
  // `ref` if it still exists, else stops the sequence naming `what`.
  GameObject* Still(const ObjectRef& ref, std::string_view what);
  // Stops this sequence for good (no more updates) with one journal line.
  void Halt(const std::string& why);
  bool halted() const { return halted_; }

 private:
  bool halted_ = false;
};

}  // namespace cw
