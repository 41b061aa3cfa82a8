/*
 * Declares the options of `play` on the CLI11 app and turns them into one PlayOptions for the
 * installed runner. The constructor binds the options; after parsing, Run splits the repeatable
 * ones, fills in defaults, refuses a missing scene and then calls the runner. The runner pointer
 * is shared by the whole process and has to be installed before Run, which otherwise ends with the
 * bad-arguments code.
 */
#include "window/play_command.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "headless/exit_codes.h"
#include "headless/cli_options.h"
#include "platform/core/resources.h"

namespace cw {

namespace {
// A function-local static is initialised on first use, so a runner can be installed from another
// file's static initialiser before main, whatever order the files are initialised in.
WindowRunner& Runner() {
  static WindowRunner runner = nullptr;
  return runner;
}

// Cuts at the first colon, so the file name may hold more of them: "2.5:a:b.png" gives "2.5" and
// "a:b.png". Neither half is ever empty, which Seconds relies on.
std::pair<std::string, std::string> SplitScreenshot(const std::string& text) {
  const auto at = text.find(':');
  if (at == std::string::npos || at == 0 || at + 1 == text.size())
    throw std::invalid_argument("--screenshot: expected T:FILE.png, got '" + text + "'");
  return {text.substr(0, at), text.substr(at + 1)};
}

float Seconds(const std::string& text, const std::string& what) {
  std::size_t used = 0;
  float v = 0;
  try {
    v = std::stof(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The whole text has to be consumed: "1.5s" stops after 3 of 4 characters and is refused. A
  // failed parse leaves `used` at 0, which no non-empty text matches. The negated comparison also
  // catches NaN, for which v < 0 would be false.
  if (used != text.size() || !(v >= 0) || v > 86400) throw std::invalid_argument(what + ": '" + text + "' is not a time in seconds");
  return v;
}
}  // namespace

void InstallWindowRunner(WindowRunner runner) { Runner() = runner; }

// CLI11 keeps references to the members bound here and writes them while parsing, so this object
// must stay at its address until parsing is over.
PlayCommand::PlayCommand(CLI::App& app) {
  auto& o = options_;
  command_ = app.add_subcommand("play", "Open the desktop window and play a scene");
  auto* sceneOpt = command_->add_option("--scene", o.scene, "Scene name from the assets' scenes folder (default Policy, the consent screen)")
                      ->check(PlainName());
  auto* fileOpt = command_->add_option("--scene-file", o.sceneFile, "Any scene file")->check(CLI::ExistingFile);
  sceneOpt->excludes(fileOpt);
  command_->add_option("--seed", o.run.seed, "Random seed")->check(Seed());
  command_->add_option("--data-dir", o.run.dataDir, "Saves and preferences (default $XDG_DATA_HOME/creakwood, else ~/.local/share/creakwood)");
  command_->add_option("--assets", o.run.assetsDir, "Assets folder (default: $CREAKWOOD_ASSETS, else the assets folder beside or above the executable, else ./assets)");
  command_->add_option("--language", o.run.language, "The device's system language, e.g. Japanese")->check(PlainName());
  command_->add_option("--mode", o.run.mode, "GameMode before the scene starts: 0 ghost, 1 classic, 2 hard, 3 easy")->check(WholeNumber(0, 3));
  command_->add_option("--pref", prefs_, "Integer preference KEY=INT (repeatable)")->check(IntegerAssignment());
  command_->add_option("--setting", settings_, "Setting KEY=VALUE (repeatable)")->check(SettingAssignment());
  command_->add_option("--script", o.script, "Timed input, one 'AT_SECONDS VERB ARGS' a line")->check(CLI::ExistingFile);
  command_->add_option("--journal", o.journal, "Write the event journal here (JSON Lines)");
  command_->add_option("--screenshot", screenshots_, "T:FILE.png: the picture at game time T (repeatable; fixed dt)");
  command_->add_option("--exit-after", o.exitAfter, "Quit at this game time (fixed dt)")->check(FiniteNumber(0, 86400));
  command_->add_option("--dt", dt_, "Fixed frame time instead of the clock (default 1/60 with screenshots)")
      ->check(FiniteNumber(0.0001, 0.1));
  command_->add_option("--width", o.width, "Window width in pixels (default 1280)")->check(WholeNumber(64, 8192));
  command_->add_option("--height", o.height, "Window height in pixels (default 720)")->check(WholeNumber(64, 8192));
  // The leading ! makes this a negative flag: giving --no-vsync stores false in vsync.
  command_->add_flag("!--no-vsync", o.vsync, "Do not wait for the display between frames");
  command_->add_flag("--stats", o.stats, "Print the median and 99th percentile frame times at exit");
  command_->add_flag("--picture-names", o.pictureNames, "Show picture names in images and trigger volumes in the world");
  command_->add_option("--latin-font", o.latinFont, "Font for Latin and Cyrillic (default DejaVu Sans)");
  command_->add_option("--japanese-font", o.japaneseFont, "Font for Japanese (default VL Gothic)");
}

bool PlayCommand::parsed() const { return command_->parsed(); }

int PlayCommand::Run(std::ostream& out, std::ostream& err) {
  // Works on a copy, so the lists appended to below start from the parsed options at each call.
  PlayOptions o = options_;
  try {
    for (const auto& s : screenshots_) {
      auto [at, file] = SplitScreenshot(s);
      o.screenshots.push_back({Seconds(at, "--screenshot"), file});
    }
    for (const auto& p : prefs_) {
      auto [key, value] = Split(p);
      o.run.prefs.emplace_back(key, std::stoi(value));  // checked: a 32-bit integer
    }
    for (const auto& s : settings_) o.run.settings.push_back(Split(s));
  } catch (const std::invalid_argument& e) {
    err << e.what() << '\n';
    return kExitBadArguments;
  }
  // The same defaults and refusals as `run`, so a name that is not there is a bad argument.
  o.run.assetsDir = AssetsFromOption(o.run.assetsDir);
  if (o.run.dataDir.empty()) o.run.dataDir = DefaultDataDir();
  if (o.sceneFile.empty()) RequireScene(o.run.assetsDir, o.scene);
  // Screenshots and timed exits are only reproducible on a fixed step.
  o.fixedDt = dt_;
  // An explicit --dt wins. The test on exitAfter asks whether it was given, so --exit-after 0
  // fixes the step too.
  if (!o.fixedDt && (!o.screenshots.empty() || o.exitAfter)) o.fixedDt = 1.0f / 60.0f;
  // Comes after the argument checks, so wrong arguments are reported as such even in a build
  // without a window.
  if (!Runner()) {
    err << "creakwood play: this build has no window (SDL2 and Dear ImGui were not found when it was built); "
           "use `creakwood run` for a headless run\n";
    return kExitBadArguments;
  }
  return Runner()(o, out, err);
}

}  // namespace cw
