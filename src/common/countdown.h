#pragma once
// Timers are float seconds counted down by the frame time, and every "has it run out" test in the
// game goes through one of these two. The game's timers differ on a timer at exactly zero, so each
// call names its rule: CountDownToZero (out at zero or below) or CountDownBelowZero (out below zero).

namespace cw {

// Subtracts dt; true once the timer is at or below zero (also on every later call).
inline bool CountDownToZero(float& timer, float dt) {
  timer -= dt;
  return timer <= 0;
}

// Subtracts dt; true once the timer is below zero: at exactly zero it still runs.
inline bool CountDownBelowZero(float& timer, float dt) {
  timer -= dt;
  return timer < 0;
}

// Subtracts dt only while the timer is above zero, so once out it stays where its last step left
// it (a little below zero, or 0 when never set) until it is set again; true once out (at zero or
// below). For a timer read elsewhere as "time left" that must not keep falling.
inline bool CountDownToZeroThenStop(float& timer, float dt) {
  if (timer > 0) timer -= dt;
  return timer <= 0;
}

enum class RunsOut { kAtZero, kBelowZero };

// The rule chosen by data (a run of timed steps).
inline bool CountDown(float& timer, float dt, RunsOut rule) {
  return rule == RunsOut::kAtZero ? CountDownToZero(timer, dt) : CountDownBelowZero(timer, dt);
}

// Adds dt to a timer that counts up; true once it has passed `limit`.
inline bool CountUpPast(float& timer, float dt, float limit) {
  timer += dt;
  return timer > limit;
}

}  // namespace cw
