/*
 * Turns timed script text into checked steps and looks up the verbs they name. ReadScriptFile
 * loads a file and hands it to ParseScript, which splits each line into tokens, builds a step and
 * passes it to CheckStep; that finds the verb and has each argument tested against its kind. The
 * first bad line throws, so a caller gets a whole script or none.
 */
#include "headless/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "state/varibles_global.h"
#include "platform/core/number_text.h"

namespace cw {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Object names may contain spaces ("Fixed Joystick"): quote them with double quotes.
std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // Without this, blanks at the end of a line would add an empty last token.
    if (i >= line.size()) break;
    std::string token;
    if (line[i] == '"') {
      // There is no escape, so a quoted token cannot hold a double quote. The closing quote ends
      // the token even with no blank after it: "a"b gives a and b.
      auto end = line.find('"', i + 1);
      if (end == std::string::npos) throw std::runtime_error("unclosed quote");
      token = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
    }
    out.push_back(std::move(token));
  }
  return out;
}

bool ParseFloat(const std::string& text, float& out) {
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Writes `number` only for pixels and axes; the other kinds leave the 0 that CheckStep put there.
// Limits are inclusive, so an axis of -1 or 1 passes.
void CheckArg(const ScriptStep& step, std::size_t i, ArgKind kind, float& number) {
  const std::string& a = step.args[i];
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(step.where() + step.verb + ": argument " + std::to_string(i + 1) + " '" + a + "' " + why);
  };
  switch (kind) {
    case ArgKind::kName:
      if (a.empty()) fail("is not an object name");
      break;
    case ArgKind::kPixels:
      if (!ParseFloat(a, number) || std::abs(number) > 100000) fail("is not a distance in pixels (at most 100000)");
      break;
    case ArgKind::kAxis:
      if (!ParseFloat(a, number) || std::abs(number) > 1) fail("is not a joystick axis in [-1, 1]");
      break;
    case ArgKind::kField:
      if (!VariblesGlobal::ToJson().contains(a)) fail("is not a state field");
      break;
    case ArgKind::kOperation: {
      // Only the first dot counts: a.b and a.b.c pass, while .b and a. fail.
      auto dot = a.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == a.size()) fail("is not COMPONENT.OPERATION");
      break;
    }
    case ArgKind::kValue: break;
  }
}
}  // namespace

const VerbSpec* FindVerb(std::string_view name) {
  for (const VerbSpec& v : ScriptVerbs())
    if (v.name == name) return &v;
  return nullptr;
}

void CheckStep(ScriptStep& step) {
  const VerbSpec* verb = FindVerb(step.verb);
  if (!verb) throw std::runtime_error(step.where() + "unknown verb '" + step.verb + "'");
  if (step.args.size() < verb->required || step.args.size() > verb->args.size())
    throw std::runtime_error(step.where() + "wrong number of arguments: expected " + std::string(verb->usage));
  // Sizes `numbers` to match the arguments, whose count was just bounded by the verb's list, so
  // both indexes below stay in range.
  step.numbers.assign(step.args.size(), 0.0f);
  for (std::size_t i = 0; i < step.args.size(); ++i) CheckArg(step, i, verb->args[i], step.numbers[i]);
}

Script ParseScript(const std::string& input, const std::string& source) {
  std::string_view text = input;
  // Left in place, the mark would become part of the first token and spoil its time or its '#'.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Script script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(source + ":" + std::to_string(number) + ": " + why);
    };
    std::vector<std::string> tokens;
    try {
      tokens = Tokenize(line);
    } catch (const std::exception& e) { fail(e.what()); }
    // A first token written as "" is empty, so front() needs the guard; such a line is rejected
    // below, not skipped.
    if (tokens.empty() || (!tokens[0].empty() && tokens[0].front() == '#')) continue;
    if (tokens.size() < 2) fail("expected AT_SECONDS VERB ARGS");
    ScriptStep step;
    step.line = number;
    step.source = source;
    if (!ParseFloat(tokens[0], step.at) || step.at < 0) fail("'" + tokens[0] + "' is not a time in seconds");
    if (!script.empty() && step.at < script.back().at)
      fail("at " + tokens[0] + " s, earlier than line " + std::to_string(script.back().line) + ": steps go in time order");
    step.verb = tokens[1];
    step.args.assign(tokens.begin() + 2, tokens.end());
    // Needs `line` and `source` set first: its messages carry them already, hence no wrapping in
    // fail.
    CheckStep(step);
    script.push_back(std::move(step));
  }
  return script;
}

Script ReadScriptFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseScript(buffer.str(), file.string());
}

}  // namespace cw
