#pragma once
// The benchmark scenes: a generated chapter-sized level (seeded, so every run builds the same one)
// and the shipped demo, each behind a driver that walks the player the same way every run.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "headless/headless_driver.h"

namespace cw {
class FixedJoystick;
class FirstPersonController;
}  // namespace cw

namespace cw::bench {

struct LevelLayout {
  int rooms = 4;         // per side; each 10 m square, walls with door gaps
  int props = 500;       // static boxes scattered over the floors
  int triggers = 10;     // trigger volumes, some on the player's loop
  int tickers = 150;     // components with a per-frame Update
  std::uint32_t seed = 7;
  // Grannies in classic mode, spread over the rooms with their five landmarks and a crowd slot
  // each. Unsighted, the player's head carries no "PlayerHead" tag: every granny still casts her
  // sight ray whenever the cheap tests pass, but none sees him, so they patrol and never catch.
  int grannies = 0;
  bool sighted = false;
};

// The scene document as JSON text.
std::string LevelScene(const LevelLayout& layout);
// A flat scene of `objects` empty objects with one component each (a ticker, for load-time scaling;
// "BenchIdle", whose Update only counts, for the cost of a component call).
std::string FlatScene(int objects, const std::string& component = "BenchTicker");

// The game's component types plus the benchmark's ticker.
const Registry& BenchRegistry();

// A loaded scene with the player rig walking a fixed loop: forward at full stick while the body
// turns at a constant rate, a circle of about three metres in the first room.
class Run {
 public:
  // A generated level, or a scene file (the demo: assets/scenes/demo.json).
  explicit Run(const LevelLayout& layout);
  explicit Run(const std::filesystem::path& sceneFile);
  Run(const std::string& sceneText, const char* fileName);  // a generated scene, standing still
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  void Frame();  // one 60 Hz frame
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  HeadlessDriver& driver() { return *driver_; }
  double loadSeconds() const { return loadSeconds_; }

  static constexpr float kDt = 1.0f / 60.0f;

 private:
  void Load(const std::filesystem::path& file);
  std::filesystem::path dir_;
  std::unique_ptr<HeadlessDriver> driver_;
  double loadSeconds_ = 0;
  bool walk_ = true;
  bool classic_ = false;  // grannies: classic mode
  FixedJoystick* stick_ = nullptr;
  FirstPersonController* body_ = nullptr;
};

}  // namespace cw::bench
