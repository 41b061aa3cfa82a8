// What the window gathers from the engine each frame before any drawing: the demo scene's shapes
// and texts from the main camera, and its laid-out UI, at 1280 x 720.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "headless/headless_driver.h"
#include "render/ui_layout.h"
#include "render/world_view.h"

namespace cw {
namespace {

struct Demo {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("creakwood-bench-view-" + std::to_string(::getpid()));
  std::unique_ptr<HeadlessDriver> driver;
  Demo() {
    RunOptions options;
    options.dataDir = dir / "data";
    driver = std::make_unique<HeadlessDriver>(options);
    driver->LoadScene("demo");
    driver->StepFrames(30, 1.0f / 60.0f);
  }
  ~Demo() {
    driver.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_DemoWorldView(benchmark::State& state) {
  Demo demo;
  for (auto _ : state) {
    WorldView v = CollectWorld(demo.driver->engine(), {1280, 720});
    benchmark::DoNotOptimize(v.shapes.data());
  }
}
BENCHMARK(BM_DemoWorldView);

void BM_DemoUiLayout(benchmark::State& state) {
  Demo demo;
  for (auto _ : state) {
    auto items = CollectUi(demo.driver->engine(), {1280, 720});
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_DemoUiLayout);

}  // namespace
}  // namespace cw
