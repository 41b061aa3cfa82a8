#include "headless/cli_options.h"
#include "platform/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace cw {

namespace {
std::string Text(double v) { return nlohmann::json(v).dump(); }
}  // namespace

CLI::Validator WholeNumber(long long min, long long max) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        long long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return "'" + text + "' is not a whole number";
        if (v < min || v > max) return "'" + text + "' is outside " + std::to_string(min) + ".." + std::to_string(max);
        return "";
      },
      "INT in [" + std::to_string(min) + ", " + std::to_string(max) + "]");
}

CLI::Validator FiniteNumber(double min, double max) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double v = 0;
        auto [end, ec] = FromChars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
          return "'" + text + "' is not a finite number";
        if (v < min || v > max) return "'" + text + "' is outside [" + Text(min) + ", " + Text(max) + "]";
        return "";
      },
      "NUMBER in [" + Text(min) + ", " + Text(max) + "]");
}

CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size())
          return "'" + text + "' is not a seed (a whole number in 0..18446744073709551615)";
        return "";
      },
      "UINT64");
}

CLI::Validator Assignment() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        auto eq = text.find('=');
        if (eq == std::string::npos || eq == 0) return "expected KEY=VALUE, got '" + text + "'";
        return "";
      },
      "KEY=VALUE");
}

CLI::Validator IntegerAssignment() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        auto eq = text.find('=');
        if (eq == std::string::npos || eq == 0) return "expected KEY=INT, got '" + text + "'";
        int v = 0;
        const char* first = text.data() + eq + 1;
        auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || first == end)
          return "'" + text + "': the value must be a 32-bit integer";
        return "";
      },
      "KEY=INT");
}

std::pair<std::string, std::string> Split(const std::string& text) {
  auto eq = text.find('=');
  return {text.substr(0, eq), text.substr(eq + 1)};
}


}  // namespace cw
