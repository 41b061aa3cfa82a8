/*
 * Turns script text into a list of timed steps. ReadScriptFile loads a whole file and passes it to
 * ParseScript, which splits each line with Tokenize, checks the time, the verb and the argument
 * count, and sorts the steps at the end. The first bad line throws with the source name and line
 * number, so a caller gets a complete script or none. Only the number of arguments is checked
 * here, not what they mean.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace cw {

namespace {
// Verb -> (minimum, maximum) argument count.
const std::map<std::string, std::pair<int, int>>& Verbs() {
  // A range such as release's {0, 1} makes the argument optional; equal numbers demand an exact
  // count.
  static const std::map<std::string, std::pair<int, int>> verbs = {
      {"click", {1, 1}},    {"call", {2, 2}},   {"press", {1, 1}},   {"release", {0, 1}},
      {"tap", {1, 1}},      {"touch", {2, 2}},  {"untouch", {0, 0}}, {"joystick", {2, 2}},
      {"drag", {2, 2}},     {"walkto", {1, 1}}, {"expect", {2, 2}},  {"set", {2, 2}},
      {"language", {1, 1}}, {"tapeach", {2, 2}},
  };
  return verbs;
}

// Object names may contain spaces ("Fixed Joystick"): quote them with double quotes.
std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string token;
    // A quote is special only at the start of a token: a"b stays one plain token. There is no
    // escape, so a quoted token cannot itself contain a double quote.
    if (line[i] == '"') {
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
}  // namespace

Script ParseScript(const std::string& text, const std::string& source) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Captures by reference, so it reports the line being parsed. It always throws, which is why
    // the checks below need no return or continue after it.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(source + ":" + std::to_string(number) + ": " + why);
    };
    std::vector<std::string> tokens;
    try {
      tokens = Tokenize(line);
    } catch (const std::exception& e) { fail(e.what()); }
    if (tokens.empty() || tokens[0].front() == '#') continue;
    if (tokens.size() < 2) fail("expected AT_SECONDS VERB ARGS");
    ScriptStep step;
    step.line = number;
    const auto& at = tokens[0];
    // from_chars stops at the first character that does not fit, so the end is compared too:
    // "1.5s" stops at the s and is refused. It also accepts "inf" and "nan", which isfinite then
    // rejects.
    auto [end, ec] = std::from_chars(at.data(), at.data() + at.size(), step.at);
    if (ec != std::errc() || end != at.data() + at.size() || !std::isfinite(step.at) || step.at < 0)
      fail("'" + at + "' is not a time in seconds");
    step.verb = tokens[1];
    auto verb = Verbs().find(step.verb);
    if (verb == Verbs().end()) fail("unknown verb '" + step.verb + "'");
    step.args.assign(tokens.begin() + 2, tokens.end());
    // Counts only what follows the time and the verb: `2.5 call Door Open` has n = 2, which suits
    // call's {2, 2}.
    const int n = static_cast<int>(step.args.size());
    if (n < verb->second.first || n > verb->second.second) fail("wrong number of arguments for '" + step.verb + "'");
    script.push_back(std::move(step));
  }
  // Steps run in time order; equal times keep their line order.
  std::stable_sort(script.begin(), script.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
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
