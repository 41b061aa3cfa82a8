// The chapter-sized level and the demo, one 60 Hz frame per iteration, with heap allocations a
// frame; props 500 against 0; the chapters' loads, baked and built; and load time per object from
// 1k to 1M objects. Instruction counts:
// bench/callgrind.sh (see bench/frames.cpp).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "level.h"
#include "support/counting_allocator.h"

namespace cw::bench {
namespace {

constexpr int kWarmup = 300;  // Bullet moves statics into its fixed tree once; starts settle

void MeasureFrames(benchmark::State& state, Run& run) {
  run.Frames(kWarmup);
  const auto before = test::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    run.Frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(test::AllocationCount() - before) / static_cast<double>(frames));
}

void BM_LevelFrame(benchmark::State& state) {
  LevelLayout layout;
  layout.props = static_cast<int>(state.range(0));
  Run run(layout);
  state.counters["load_ms"] = run.loadSeconds() * 1e3;
  MeasureFrames(state, run);
}
BENCHMARK(BM_LevelFrame)->ArgName("props")->Arg(500)->Arg(0);

void BM_DemoFrame(benchmark::State& state) {
  Run run(DefaultAssetsDir() / "scenes" / "demo.json");
  MeasureFrames(state, run);
}
BENCHMARK(BM_DemoFrame);

void BM_LevelLoad(benchmark::State& state) {
  for (auto _ : state) {
    Run run(LevelLayout{});
    state.SetIterationTime(run.loadSeconds());
  }
}
BENCHMARK(BM_LevelLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

// A chapter's load as the game does it, with its baked navmesh (baked:1) and without (baked:0: the
// same file copied where no bake lies beside it, so the mesh is built as before bakes).
void BM_ChapterLoad(benchmark::State& state, const char* scene) {
  auto file = DefaultAssetsDir() / "scenes" / (std::string(scene) + ".json");
  const auto dir = std::filesystem::temp_directory_path() / ("creakwood-bench-unbaked-" + std::to_string(::getpid()));
  if (state.range(0) == 0) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(file, dir / file.filename(), std::filesystem::copy_options::overwrite_existing);
    file = dir / file.filename();
  }
  for (auto _ : state) {
    Run run(file);
    state.SetIterationTime(run.loadSeconds());
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK_CAPTURE(BM_ChapterLoad, game, "game")->ArgName("baked")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChapterLoad, game2, "game2")->ArgName("baked")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Time per object should stay flat as the scene grows.
void BM_LoadPerObject(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const auto dir = std::filesystem::temp_directory_path() / ("creakwood-bench-flat-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "flat.json") << FlatScene(objects);
  double seconds = 0;
  for (auto _ : state) {
    Run run(dir / "flat.json");
    state.SetIterationTime(run.loadSeconds());
    seconds += run.loadSeconds();
  }
  state.counters["us/object"] = seconds * 1e6 / static_cast<double>(objects) / static_cast<double>(state.iterations());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
// 100k and 1M objects only with CREAKWOOD_BENCH_LARGE=1: about 1 s and 10 s of loading.
const bool kLoadCasesRegistered = [] {
  auto* b = benchmark::RegisterBenchmark("BM_LoadPerObject", BM_LoadPerObject);
  b->ArgName("objects")->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  if (const char* large = std::getenv("CREAKWOOD_BENCH_LARGE"); large && *large == '1') b->Arg(100000)->Arg(1000000);
  return true;
}();

}  // namespace
}  // namespace cw::bench
