// The preferences and settings files: any bytes read as preferences (damaged ones as empty) or as
// settings (a LoadError), never a crash; a damaged preferences file is moved aside, not lost.
#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"
#include "platform/core/resources.h"
#include "platform/device/settings.h"
#include "platform/store/prefs.h"

namespace {
// fsync is what makes a commit durable, not what parses it; skipping it keeps thousands of runs fast.
struct NoSyncOps : cw::FileOps {
  std::error_code Sync(int) override { return {}; }
  std::error_code SyncDirectory(const std::filesystem::path&) override { return {}; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = cw::fuzz::WriteScratch("prefs.json", data, size);
  std::filesystem::remove(file.string() + ".bad");
  {
    static NoSyncOps ops;
    cw::Prefs prefs(file, ops);
    prefs.GetInt("enemy");
    try {
      prefs.SetInt("enemy", 2);
    } catch (const cw::StoreError&) {
    }
    if (cw::Prefs(file).GetInt("enemy") != 2) std::abort();
  }
  cw::Settings settings;
  try {
    settings.LoadFile(cw::fuzz::WriteScratch("settings.json", data, size));
  } catch (const cw::LoadError&) {
  }
  return 0;
}
