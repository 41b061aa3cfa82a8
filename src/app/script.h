#pragma once
// Timed input for headless runs, one event a line: `AT_SECONDS VERB ARGS...`. Blank lines and
// lines starting with '#' are ignored. A step runs at the first frame whose clock has reached it.

#include <filesystem>
#include <string>
#include <vector>

namespace cw {

struct ScriptStep {
  float at = 0;
  std::string verb;
  std::vector<std::string> args;
  int line = 0;
};

using Script = std::vector<ScriptStep>;

// Throws std::runtime_error naming the line on an unknown verb or wrong arguments.
Script ParseScript(const std::string& text, const std::string& source = "script");
Script ReadScriptFile(const std::filesystem::path& file);

}  // namespace cw
