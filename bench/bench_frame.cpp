// The frame's cost for idle objects: UI elements and inactive behaviours that override no hook of
// the phase, or cannot be called, should cost nothing per frame. Also the load of a large scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "headless/headless_driver.h"

namespace cw {
namespace {

// n image elements under a canvas (no per-frame hooks) and n inactive objects with an infobox
// behaviour (an Update that must not run while inactive), plus one active infobox.
std::string IdleScene(int n) {
  std::string children;
  for (int i = 0; i < n; ++i)
    children += std::string(i ? "," : "") + R"({"name": "E", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
  std::string objects = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}";
  for (int i = 0; i < n; ++i)
    objects += R"(, {"name": "Off", "active": false, "components": [{"type": "infoboxText", "TimeLeft": 1e9}]})";
  objects += R"(, {"name": "On", "components": [{"type": "infoboxText", "TimeLeft": 1e9}]})";
  return R"({"name": "idle", "objects": [)" + objects + "]}";
}

struct SceneDir {
  explicit SceneDir(const std::string& text) {
    dir = std::filesystem::temp_directory_path() / ("creakwood-bench-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "scene.json") << text;
  }
  ~SceneDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

void BM_FrameWithIdleObjects(benchmark::State& state) {
  SceneDir scene(IdleScene(static_cast<int>(state.range(0))));
  RunOptions options;
  options.dataDir = scene.dir / "data";
  HeadlessDriver driver(options);
  driver.LoadSceneFile(scene.dir / "scene.json");
  for (auto _ : state) driver.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(10)->Arg(100)->Arg(1000);

void BM_LoadScene(benchmark::State& state) {
  SceneDir scene(IdleScene(static_cast<int>(state.range(0))));
  RunOptions options;
  options.dataDir = scene.dir / "data";
  HeadlessDriver driver(options);
  for (auto _ : state) driver.LoadSceneFile(scene.dir / "scene.json");
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(1000)->Arg(4000);

// Loading n same-named objects under one parent, then destroying each on its own in one frame.
void BM_LoadAndDestroyEach(benchmark::State& state) {
  SceneDir scene(IdleScene(static_cast<int>(state.range(0))));
  RunOptions options;
  options.dataDir = scene.dir / "data";
  HeadlessDriver driver(options);
  for (auto _ : state) {
    driver.LoadSceneFile(scene.dir / "scene.json");
    for (GameObject* o : driver.engine().scene().AllObjects())
      if (o->name() == "E" || o->name() == "Off") driver.engine().Destroy(o);
    driver.Step(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_LoadAndDestroyEach)->Arg(100)->Arg(1000)->Arg(4000);

// Only the frame in which every child of one parent is destroyed on its own: the time per child
// stays flat from 1k to 40k children (each leaves its parent in O(log n)).
void BM_DestroyEveryChildOfOneParent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string children;
  for (int i = 0; i < n; ++i) children += std::string(i ? "," : "") + R"({"name": "E"})";
  SceneDir scene(R"({"name": "children", "objects": [{"name": "Parent", "children": [)" + children + "]}]}");
  RunOptions options;
  options.dataDir = scene.dir / "data";
  HeadlessDriver driver(options);
  for (auto _ : state) {
    state.PauseTiming();
    driver.LoadSceneFile(scene.dir / "scene.json");
    for (GameObject* o : driver.engine().scene().AllObjects())
      if (o->name() == "E") driver.engine().Destroy(o);
    state.ResumeTiming();
    driver.Step(1.0f / 60.0f);
  }
  state.counters["us_per_child"] = benchmark::Counter(static_cast<double>(n) * 1e-6,
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyEveryChildOfOneParent)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cw
