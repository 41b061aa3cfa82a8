// A crowd of twenty agents crossing a walled room, one 60 Hz frame per iteration.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "headless/headless_driver.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "support/counting_allocator.h"

namespace cw {
namespace {

constexpr int kAgents = 20;

std::string CrowdScene() {
  std::string objects = R"(
    {"name": "Floor", "position": [0, -0.1, 0],
     "components": [{"type": "BoxCollider", "size": [30, 0.2, 30], "navigation": true}]},
    {"name": "Wall", "position": [0, 1, 0],
     "components": [{"type": "BoxCollider", "size": [16, 2, 0.4], "navigation": true}]})";
  for (int i = 0; i < kAgents; ++i)
    objects += R"(, {"name": "Agent", "position": [)" + std::to_string(-9.5 + i) + R"(, 0, -8],
                  "components": [{"type": "NavMeshAgent"}]})";
  return R"({"name": "crowd", "objects": [)" + objects + "]}";
}

void BM_CrowdOfTwentyAdvancing(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("creakwood-bench-nav-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "crowd.json") << CrowdScene();
  RunOptions options;
  options.dataDir = dir / "data";
  HeadlessDriver driver(options);
  driver.LoadSceneFile(dir / "crowd.json");
  std::vector<NavMeshAgent*> agents;
  for (GameObject* o : driver.engine().scene().AllObjects())
    if (auto* a = o->GetComponent<NavMeshAgent>()) agents.push_back(a);
  int frame = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = test::AllocationCount();
    // Every four seconds the crowd turns round and crosses the room again.
    if (frame++ % 240 == 0)
      for (std::size_t i = 0; i < agents.size(); ++i) {
        const float side = (frame / 240) % 2 == 0 ? 8.0f : -8.0f;
        agents[i]->SetDestination({-9.5f + static_cast<float>(agents.size() - 1 - i), 0, side});
      }
    // New destinations plan paths (and may allocate), so do the first frames; the frames between must not.
    const bool planned = frame % 240 == 1;
    driver.Step(1.0f / 60.0f);
    if (!planned && frame > 10) allocations += test::AllocationCount() - before;
  }
  state.SetItemsProcessed(state.iterations() * kAgents);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_CrowdOfTwentyAdvancing);

}  // namespace
}  // namespace cw
