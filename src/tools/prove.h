#pragma once
// `creakwood prove`: every placement of a play scene's five items, and for each every escape the
// scene holds (car; boat; bridge), planned from the scene as started and played on the real frames
// by the autopilot. The planner reads what the components themselves ask for (the key a door
// wants, the tool a breakable wants, the parts the car takes, the part a set of bolts holds) and
// which obstacles a navmesh path to each thing crosses; an escape it cannot plan is reported with
// the requirement that blocks it.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cw {

struct ProveOptions {
  std::string scene;
  std::filesystem::path assetsDir;
  int mode = 0;  // ghost: the plans alone; classic or hard: a measure of the pursuers, nothing asserted
  std::optional<int> sample;                 // this many placements spread over all of them
  std::optional<std::vector<int>> placement;  // one placement: the spot index of each tag
  int jobs = 1;                              // placements played at once, each in a process of its own
  float limit = 1200;                        // game seconds an escape may take
  bool steps = false;                        // every step of each plan too, with its game time
};

// The spot index of each of the five tags, in the play-scene start's order.
using Placement = std::vector<int>;

class Engine;

// The plan of one escape in a started play scene, from where the player stands: its steps as
// "verb object", or empty with `why` naming the requirement that blocks it.
std::vector<std::string> PlanEscape(Engine& engine, const std::string& escape, std::string& why);

// Every placement of the scene, or those the options choose, each proved; one line per placement
// and escape on `out`, a summary last. Returns the exit code: 0 when every escape was reached (or
// the mode only measures), 4 when one was not, 3 when the scene does not load.
int Prove(const ProveOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cw
