#pragma once
// The pursuit benchmark's level: 16 rooms of 10 m joined by door gaps, 500 static props, 10 trigger
// volumes, 150 components with a per-frame update, the player rig walking a circle in the first
// room, and N grannies patrolling five landmarks spread over the rooms in classic mode. Seeded, so
// every run builds the same level.
//
// The player's sight target carries no "PlayerHead" tag here: every granny still casts her sight
// ray whenever the cheap tests pass, but none ever sees him, so the machine keeps patrolling and the
// frames stay steady.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "headless/headless_driver.h"

namespace cw {
class FirstPersonController;
class FixedJoystick;
}  // namespace cw

namespace cw::pursuit {

struct LevelLayout {
  int grannies = 3;
  int rooms = 4;  // per side
  int props = 500;
  int triggers = 10;
  int tickers = 150;
  std::uint32_t seed = 11;
};

std::string LevelScene(const LevelLayout& layout);

class Level {
 public:
  explicit Level(const LevelLayout& layout);
  ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  void Frame();  // one 60 Hz frame, the player walking his circle
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  HeadlessDriver& driver() { return *driver_; }

  static constexpr float kDt = 1.0f / 60.0f;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<HeadlessDriver> driver_;
  FixedJoystick* stick_ = nullptr;
  FirstPersonController* body_ = nullptr;
};

}  // namespace cw::pursuit
