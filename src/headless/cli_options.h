#pragma once
// The checks every command's options share. CLI11 checks the text before converting it, so these
// validators also give the messages: NaN, infinities, overflow and a missing KEY= are refused
// with exit code 2 before anything runs.

#include <filesystem>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

namespace cw {

CLI::Validator WholeNumber(long long min, long long max);
CLI::Validator FiniteNumber(double min, double max);
CLI::Validator Seed();  // any unsigned 64-bit number
CLI::Validator Assignment();         // KEY=VALUE
CLI::Validator SettingAssignment();  // KEY=VALUE of a known setting with a value it accepts
// A name among files of a folder (a scene, a language): no folder separators, no "." or "..", no
// control bytes, short enough that NAME.json is a legal file name.
CLI::Validator PlainName();
CLI::Validator IntegerAssignment();  // KEY=INT, a 32-bit integer
// KEY=VALUE already checked by one of the two above.
std::pair<std::string, std::string> Split(const std::string& text);

// The assets folder --assets names (BadArguments when it holds no scenes/ folder), or when none is
// named the one found as DefaultAssetsDir() finds it (LoadError listing where it looked).
std::filesystem::path AssetsFromOption(const std::filesystem::path& named);

// The file of the scene `name` under the assets, or BadArguments saying where it looked (the message
// begins with `option`, where the name came from).
std::filesystem::path RequireScene(const std::filesystem::path& assetsDir, const std::string& name,
                                   const std::string& option = "--scene");

// A fresh folder of its own under the temporary directory (for a command that saves nothing but
// whose driver wants a data directory), removed with everything in it when this goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& label);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace cw
