#pragma once
// Timed input for headless runs, one event a line: `AT_SECONDS VERB ARGS...`. Blank lines and
// lines starting with '#' are ignored. A step runs at the first frame whose clock has reached it;
// steps must come in time order (equal times run in line order).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

struct ScriptStep {
  float at = 0;
  std::string verb;
  std::vector<std::string> args;
  std::vector<float> numbers;  // the value of each numeric argument (0 for the others)
  int line = 0;
  std::string source = "script";
  std::int64_t frame = -1;     // a replayed step runs at this frame instead of at `at`

  // "demo.txt:3: ", for every message about this step.
  std::string where() const { return source + ":" + std::to_string(line) + ": "; }
};

using Script = std::vector<ScriptStep>;

class HeadlessDriver;

// What a verb's argument must be; checked when the script is parsed, so a bad line fails before the run.
enum class ArgKind {
  kName,       // an object name
  kPixels,     // a finite screen distance in pixels, |x| <= 100000
  kAxis,       // a joystick axis in [-1, 1]
  kField,      // a state-block field name
  kOperation,  // COMPONENT.OPERATION
  kValue,      // any text; JSON if it parses as JSON
};

struct VerbSpec {
  std::string_view name;
  std::vector<ArgKind> args;
  std::size_t required;  // the arguments after these are optional
  void (HeadlessDriver::*handler)(const ScriptStep&);
  std::string_view usage;
};

// Every verb, with its handler in the headless driver.
const std::vector<VerbSpec>& ScriptVerbs();
const VerbSpec* FindVerb(std::string_view name);

// Checks a step's arguments against its verb and fills `numbers`. Throws std::runtime_error
// naming the step's file and line.
void CheckStep(ScriptStep& step);

// Throws std::runtime_error naming the file and line on an unknown verb, wrong arguments or a step
// timed before the one above it.
Script ParseScript(const std::string& text, const std::string& source = "script");
Script ReadScriptFile(const std::filesystem::path& file);

}  // namespace cw
