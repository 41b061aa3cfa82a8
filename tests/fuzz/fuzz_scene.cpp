// The scene and template loader: any bytes as a scene file load or fail with LoadError, never crash;
// a scene that loads survives a few frames.
#include "headless/headless_driver.h"
#include "fuzz_support.h"
#include "platform/core/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static cw::HeadlessDriver* driver = [] {
    cw::RunOptions options;
    options.dataDir = cw::fuzz::ScratchDir() / "data";
    return new cw::HeadlessDriver(options);
  }();
  const auto file = cw::fuzz::WriteScratch("scene.json", data, size);
  try {
    driver->LoadSceneFile(file);
    driver->StepFrames(3, 1.0f / 60.0f);
  } catch (const cw::LoadError&) {
  }
  return 0;
}
