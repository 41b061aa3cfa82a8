#pragma once
// Timers are float seconds counted down by the frame time. Every "has it run out" test in the game
// goes through here, so they all agree that a timer at exactly zero has run out.

namespace cw {

// Subtracts dt; true once the timer is at or below zero (also on every later call).
inline bool CountDown(float& timer, float dt) {
  timer -= dt;
  return timer <= 0;
}

}  // namespace cw
