#pragma once
// Seeded random play: taps, finger drags, joystick pushes, button clicks and scene changes, with the
// game's invariants checked after every frame. The same seed plays the same game.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace cw {

class Engine;
class HeadlessDriver;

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

// Plays `seconds` of random input on the driver's loaded scene; stops at the first broken invariant.
std::optional<MonkeyFailure> PlayMonkey(HeadlessDriver& driver, std::uint64_t seed, float seconds, float dt = 1.0f / 60.0f);

// The `creakwood monkey` command: exit 0, 4 on a broken invariant, 2 or 3 as `run`.
int RunMonkey(const MonkeyArgs& args, std::ostream& out, std::ostream& err);

}  // namespace cw
