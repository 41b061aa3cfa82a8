// Runs a benchmark scene for a number of frames outside the benchmark library, for instruction
// counts under callgrind. Only MeasuredFrames is collected, so loading and warm-up drop out:
//
//   valgrind --tool=callgrind --toggle-collect='cw::bench::MeasuredFrames*' build/release/creakwood_frames level 600
//   callgrind_annotate callgrind.out.<pid> | head -30     # total Ir / 600 = instructions a frame
//
// bench/callgrind.sh does both and prints instructions per frame. Scenes: level, level-noprops, demo, calls and
// calls-none (10,000 components with an empty Update, or none), grannies:N and chase:N (the level
// with N grannies patrolling unseen, or chasing), or a scene file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "level.h"
#include "support/counting_allocator.h"

namespace cw::bench {
// Out of line and not inlined, so callgrind can toggle collection on it.
[[gnu::noinline]] void MeasuredFrames(Run& run, int frames) { run.Frames(frames); }
}  // namespace cw::bench

int main(int argc, char** argv) {
  using namespace cw::bench;
  const std::string scene = argc > 1 ? argv[1] : "level";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
  const int warmup = argc > 3 ? std::atoi(argv[3]) : 300;
  std::unique_ptr<Run> run;
  if (scene == "level") {
    run = std::make_unique<Run>(LevelLayout{});
  } else if (scene == "level-noprops") {
    LevelLayout layout;
    layout.props = 0;
    run = std::make_unique<Run>(layout);
  } else if (scene.rfind("grannies:", 0) == 0 || scene.rfind("chase:", 0) == 0) {
    // The level with that many grannies, patrolling unseen or chasing the player.
    LevelLayout layout;
    layout.sighted = scene[0] == 'c';
    layout.grannies = std::atoi(scene.c_str() + scene.find(':') + 1);
    run = std::make_unique<Run>(layout);
  } else if (scene == "calls" || scene == "calls-none") {
    // 10,000 components whose Update only counts, or none: the difference over 10,000 is one call.
    run = std::make_unique<Run>(FlatScene(scene == "calls" ? 10000 : 0, "BenchIdle"), "calls.json");
  } else if (scene == "demo") {
    run = std::make_unique<Run>(cw::DefaultAssetsDir() / "scenes" / "demo.json");
  } else if (std::filesystem::is_regular_file(scene)) {
    run = std::make_unique<Run>(std::filesystem::path(scene));
  } else {
    std::fprintf(stderr, "usage: creakwood_frames level|level-noprops|demo|calls|calls-none|grannies:N|chase:N|SCENE_FILE [frames] [warm-up frames]\n");
    return 2;
  }
  run->Frames(warmup);
  const auto before = cw::test::AllocationCount();
  const auto t0 = std::chrono::steady_clock::now();
  MeasuredFrames(*run, frames);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto allocations = cw::test::AllocationCount() - before;
  // The time is of these same frames (under callgrind, of the emulation).
  std::printf("%s: loaded in %.2f ms; %d frames, %.2f us and %.3f allocations a frame\n", scene.c_str(),
              run->loadSeconds() * 1e3, frames, frames > 0 ? seconds * 1e6 / frames : 0.0,
              frames > 0 ? static_cast<double>(allocations) / frames : 0.0);
  // Where the walk ended: the same figures before and after an optimisation mean the same behaviour.
  if (cw::GameObject* player = run->driver().engine().Find("FPSController")) {
    const cw::Vec3 p = player->transform().position();
    std::printf("player at (%.6f, %.6f, %.6f)\n", p.x, p.y, p.z);
  }
  return 0;
}
