// Scene loading per object, from 10 thousand to 1 million sibling objects: the time per object
// must stay flat (the whole file is read, checked for depth, parsed and built each iteration).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "headless/headless_driver.h"
#include "platform/core/resources.h"

namespace cw {
namespace {

// Sibling crates, each with an audio source (or a box collider, for the physics teardown).
std::filesystem::path SceneOf(int objects, const char* component = "AudioSource") {
  const auto file = std::filesystem::temp_directory_path() / ("creakwood-bench-load-" + std::to_string(::getpid()) + "-" +
                                                              component + "-" + std::to_string(objects) + ".json");
  if (std::filesystem::exists(file)) return file;
  std::ofstream out(file, std::ios::binary);
  out << R"({"name": "many", "objects": [)";
  for (int i = 0; i < objects; ++i)
    out << (i ? ",\n" : "\n") << R"({"name": "Crate)" << i << R"(", "tag": "Untagged", "position": [)" << i % 997 << ", 0.5, "
        << i / 997 << R"(], "rotation": [0, 90, 0], "components": [{"type": ")" << component << R"("}]})";
  out << "]}\n";
  return file;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text alone: depth check and parse, the part every loader shares.
void BM_ParseSceneText(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const auto file = SceneOf(objects);
  const std::string text = ReadAll(file);
  for (auto _ : state) benchmark::DoNotOptimize(ParseJsonText(text, file.string()));
  state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(objects) * 1e-6,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove(file);
}
BENCHMARK(BM_ParseSceneText)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadSceneFile(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const auto file = SceneOf(objects);
  RunOptions options;
  options.dataDir = std::filesystem::temp_directory_path() / ("creakwood-bench-load-data-" + std::to_string(::getpid()));
  for (auto _ : state) {
    auto driver = std::make_unique<HeadlessDriver>(options);
    driver->LoadSceneFile(file);
    benchmark::DoNotOptimize(driver->engine().scene());
    state.PauseTiming();
    driver.reset();  // tear-down is not loading
    state.ResumeTiming();
  }
  state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(objects) * 1e-6,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  std::filesystem::remove(file);
}
// The 1M case takes tens of seconds: run it by name, e.g. --benchmark_filter=BM_LoadSceneFile/1000000.
BENCHMARK(BM_LoadSceneFile)->Arg(10000)->Arg(40000)->Arg(160000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Tearing a scene of box colliders down: linear in the object count, so the time per object stays
// flat from 10 thousand to a million (one step first, so every collider is in Bullet).
void BM_TeardownColliders(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const auto file = SceneOf(objects, "BoxCollider");
  RunOptions options;
  options.dataDir = std::filesystem::temp_directory_path() / ("creakwood-bench-load-data-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    auto driver = std::make_unique<HeadlessDriver>(options);
    driver->LoadSceneFile(file);
    driver->Step(0.02f);
    state.ResumeTiming();
    driver.reset();
  }
  state.counters["us_per_object"] = benchmark::Counter(static_cast<double>(objects) * 1e-6,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove(file);
}
// The 1M case loads for about a minute before the timed teardown: run it by name.
BENCHMARK(BM_TeardownColliders)->Arg(10000)->Arg(40000)->Arg(160000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace cw
