// The window's whole frame (game, world, UI, swap) in chapter 1 at 1280 x 720, as `play` runs it:
// ghost mode, seed 1, the car walkthrough's first seconds, on a fixed 1/60 s step. Prints the
// median, 99th percentile and worst frame after a second of warm-up (or `skip` seconds). Run it on
// a display (Xvfb):
//   scripts/with-display.sh build/release/creakwood_window_frames [seconds [skip]]
// and under callgrind, with Mesa drawing on the calling thread, for instructions a frame (the
// instrumentation starts with the measured frames):
//   LP_NUM_THREADS=0 scripts/with-display.sh valgrind --tool=callgrind --instr-atstart=no
//     --toggle-collect='cw::bench::MeasuredWindowFrames*' build/release/creakwood_window_frames 1 4
// (one command line)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#endif

#include "headless/exit_codes.h"
#include "window/app.h"

namespace cw::bench {

float Percentile(std::vector<float> v, float p) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::size_t>(p * static_cast<float>(v.size() - 1) + 0.5f);
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// Kept out of line: callgrind counts from here.
[[gnu::noinline]] std::vector<float> MeasuredWindowFrames(WindowApp& app, int frames) {
  std::vector<float> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!app.Frame()) break;
    ms.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return ms;
}

int Run(float seconds, float skip) {
  const auto data = std::filesystem::temp_directory_path() / ("creakwood-window-frames-" + std::to_string(::getpid()));
  PlayOptions o;
  o.scene = "game";
  o.run.mode = 0;
  o.run.seed = 1;
  o.run.dataDir = data;
  o.script = (DefaultAssetsDir() / "scripts" / "game_car.txt").string();
  o.fixedDt = 1.0f / 60.0f;
  o.vsync = false;
  o.displaySeconds = 600;
  int code = 0;
  {
    WindowApp app(o);
    app.Start(std::cout, std::cerr);
    for (int i = 0; i < static_cast<int>(skip * 60); ++i)
      if (!app.Frame()) break;
    CALLGRIND_START_INSTRUMENTATION;
    const auto ms = MeasuredWindowFrames(app, static_cast<int>(seconds * 60));
    code = app.Finish();
    std::printf("chapter 1 at %d x %d: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms over %zu frames\n",
                static_cast<int>(app.drawableSize().x), static_cast<int>(app.drawableSize().y), Percentile(ms, 0.5f),
                Percentile(ms, 0.99f), ms.empty() ? 0.0f : *std::max_element(ms.begin(), ms.end()), ms.size());
  }
  std::filesystem::remove_all(data);
  return code;
}

}  // namespace cw::bench

int main(int argc, char** argv) {
  const float seconds = argc > 1 ? std::strtof(argv[1], nullptr) : 20.0f;
  const float skip = argc > 2 ? std::strtof(argv[2], nullptr) : 1.0f;
  try {
    return cw::bench::Run(seconds > 0 ? seconds : 20.0f, skip >= 0 && skip < 600 ? skip : 1.0f);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return cw::kExitBadArguments;
  }
}
