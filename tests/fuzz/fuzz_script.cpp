// The script parser: any bytes parse or fail with a message naming the line, never crash; the steps
// it accepts are in time order with every numeric argument finite.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "headless/headless_driver.h"
#include "headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cw::Script script;
  try {
    script = cw::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (i > 0 && script[i].at < script[i - 1].at) std::abort();
    for (float n : script[i].numbers)
      if (!std::isfinite(n)) std::abort();
  }
  return 0;
}
