/*
 * Measures the frame rate from each frame's delta time and composes the label text. OnGUI first
 * closes a finished window and then counts the current frame, so that frame already belongs to the
 * new window.
 */
#include "player/fps_overlay.h"

#include <cmath>

#include "common/countdown.h"
#include "platform/device.h"
#include "platform/engine.h"

namespace cw {

namespace {
std::string Number(float v) {
  // Whole values print without decimals, 60 as "60"; the size check keeps the cast in range.
  if (v == std::floor(v) && std::abs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
  return std::to_string(v);
}
}  // namespace

void FPS::Start() {
  engine().device().vSyncCount = 0;
  engine().device().targetFrameRate = 900;
  fpsRect = {10, 10, 400, 100};
}

void FPS::OnGUI() {
  const float dt = engine().deltaTime();
  if (CountDownBelowZero(timeLeft, dt)) {
    timeLeft = 2;
    // The first measured frame replaces both: 0.02 s gives 50 for each.
    MinFPS = 9999;
    MaxFPS = 0;
  }
  guiStyle.fontSize = 30;
  guiStyle.textColor = Color{1, 1, 1, 1};
  // A zero-length frame has no rate; it leaves the window's figures as they are.
  if (dt > 0) {
    const float current = std::round(1.0f / dt);
    if (current < MinFPS) MinFPS = current;
    if (current > MaxFPS) MaxFPS = current;
  }
  label = "FPS Min:" + Number(MinFPS) + " Max:" + Number(MaxFPS);
}

void FPS::Register(Registry& r) {
  r.Add<FPS>("FPS").Field("MinFPS", &FPS::MinFPS).Field("MaxFPS", &FPS::MaxFPS).Field("timeLeft", &FPS::timeLeft);
}

}  // namespace cw
