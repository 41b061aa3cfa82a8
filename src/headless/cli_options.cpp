/*
 * Checks option text before anything acts on it. Each factory returns a CLI::Validator whose
 * lambda reads the raw text and answers with an empty string to accept it or with the message to
 * show. The lambdas leave the text as it was, so the conversion that follows sees what was typed.
 * The two folder lookups throw BadArguments instead, and the scene lookup shares its name rule
 * with the name validator.
 */
#include "headless/cli_options.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "headless/exit_codes.h"
#include "headless/headless_driver.h"
#include "platform/device/settings.h"

namespace cw {

namespace {
std::string Text(double v) { return nlohmann::json(v).dump(); }
}  // namespace

CLI::Validator WholeNumber(long long min, long long max) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        long long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars stops at the first character it cannot use, so "12abc" parses as 12 and is
        // refused by the end check. An empty text and a number too big for long long both come
        // back in `ec`.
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
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars accepts "inf" and "nan". A NaN would pass the range test below, since both of
        // its comparisons are false, so it has to be refused here.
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
        // For an unsigned type from_chars takes no minus sign, so "-1" is refused rather than
        // wrapped round to the largest seed.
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
        // An empty key is refused but an empty value is not: "K=" passes, "=v" does not.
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
        // "K=" fails because there are no digits to read, "K=3000000000" because it overflows an
        // int, and "K=5x" because text is left over.
        if (ec != std::errc() || end != text.data() + text.size() || first == end)
          return "'" + text + "': the value must be a 32-bit integer";
        return "";
      },
      "KEY=INT");
}

CLI::Validator SettingAssignment() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        auto eq = text.find('=');
        if (eq == std::string::npos || eq == 0) return "expected KEY=VALUE, got '" + text + "'";
        // Problem gives a message or nothing; nothing becomes the empty string that CLI11 reads as
        // accepted.
        return Settings::Problem(text.substr(0, eq), text.substr(eq + 1)).value_or("");
      },
      "KEY=VALUE");
}

namespace {
// NAME.json within the 255 bytes a file name may have.
constexpr std::size_t kMaxNameBytes = 250;

// Returns the complaint, or an empty string for a usable name. An empty name passes, so a caller
// that needs one tests for it, as RequireScene does.
std::string NameProblem(const std::string& name) {
  if (name.size() > kMaxNameBytes)
    return "a name of " + std::to_string(name.size()) + " bytes is too long (at most " + std::to_string(kMaxNameBytes) + ")";
  if (name == "." || name == "..") return "'" + name + "' is not a name";
  // Unsigned, because the bytes of a UTF-8 letter can be negative as plain char and would then
  // count as control characters.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return "'" + name + "' is not a plain name (no folders, no control characters)";
  return "";
}
}  // namespace

CLI::Validator PlainName() {
  return CLI::Validator([](std::string& text) { return NameProblem(text); }, "NAME");
}

std::filesystem::path AssetsFromOption(const std::filesystem::path& named) {
  if (named.empty()) return DefaultAssetsDir();
  std::error_code ec;
  // With the error code a folder that cannot be examined counts as missing, and the user gets the
  // message below instead of a filesystem_error.
  if (!std::filesystem::is_directory(named / "scenes", ec))
    throw BadArguments("--assets: " + named.string() + " has no scenes/ folder");
  return named;
}

std::filesystem::path RequireScene(const std::filesystem::path& assetsDir, const std::string& name,
                                   const std::string& option) {
  const auto file = assetsDir / "scenes" / (name + ".json");
  std::error_code ec;
  // The name is judged before the disk is asked, so "../x" is refused even where such a file
  // exists.
  if (!NameProblem(name).empty() || name.empty() || !std::filesystem::is_regular_file(file, ec))
    throw BadArguments(option + ": no scene named '" + name + "' (looked for " + file.string() + ")");
  return file;
}

ScratchDir::ScratchDir(const std::string& label) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / ("creakwood-" + label + "-XXXXXX")).string();
  // temp_directory_path returns an empty path on failure, which would leave the pattern relative
  // to the current folder.
  if (ec) pattern = "/tmp/creakwood-" + label + "-XXXXXX";
  ::mkdtemp(pattern.data());  // on failure the driver's data directory warning says so
  // mkdtemp replaces the six X's in the buffer itself, so the pattern now holds the folder's real
  // name.
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

// Cuts at the first '=': "A=b=c" gives "A" and "b=c". The text must hold one, because without it
// npos + 1 wraps to 0 and both halves would be the whole text.
std::pair<std::string, std::string> Split(const std::string& text) {
  auto eq = text.find('=');
  return {text.substr(0, eq), text.substr(eq + 1)};
}


}  // namespace cw
