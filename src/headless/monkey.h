#pragma once
// Seeded random play: taps, finger drags, joystick pushes, button clicks and scene changes, with the
// game's invariants checked after every frame. The same seed plays the same game.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>

namespace cw {

class Engine;
class HeadlessDriver;
struct RunOptions;

struct MonkeyArgs {
  std::string scene;
  std::string seed = "1";
  float seconds = 30;
  std::string dataDir;    // empty: a fresh temporary directory, removed afterwards
  std::string assetsDir;  // empty: DefaultAssetsDir()
};

// The first invariant the current state breaks, or nullopt.
std::optional<std::string> BrokenInvariant(Engine& engine);

struct MonkeyFailure {
  std::int64_t frame;
  std::string what;
};

struct MonkeyRun {
  std::int64_t frames = 0;           // played, over every launch
  int restarts = 0;                  // launches after the first
  std::set<std::string> scenesReached;
  std::optional<MonkeyFailure> failure;  // the first broken invariant; the play stops there
  std::uint64_t stateHash = 0;       // of the end state
};

// Plays every frame of `seconds` of random input from `scene`. When the game quits (the main menu's
// quit), the application starts again as on its next launch: a fresh process state, the same data
// directory, `scene` again; the play goes on until all the frames are played.
MonkeyRun PlayMonkey(const RunOptions& options, const std::string& scene, std::uint64_t seed, float seconds,
                     float dt = 1.0f / 60.0f);

// The `creakwood monkey` command: exit 0, 4 on a broken invariant, 2 or 3 as `run`.
int RunMonkey(const MonkeyArgs& args, std::ostream& out, std::ostream& err);

}  // namespace cw
