#pragma once
// The `play` subcommand: the desktop window. Its options are parsed in every build; the window
// itself exists only in builds made with SDL2 and Dear ImGui, which install their runner here.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "headless/headless_driver.h"

namespace CLI {
class App;
}

namespace cw {

struct Screenshot {
  float at = 0;  // game seconds
  std::filesystem::path file;
};

struct PlayOptions {
  RunOptions run;
  std::string scene = "Policy";  // the application opens on the consent screen
  std::string sceneFile;
  std::string script;
  std::string journal;
  std::vector<Screenshot> screenshots;
  std::optional<float> exitAfter;  // game seconds
  std::optional<float> fixedDt;    // else the clock's, clamped to 0.1 s
  int width = 1280, height = 720;
  bool vsync = true;
  bool stats = false;         // print frame-time figures at exit
  bool pictureNames = false;  // picture names inside images, trigger volumes in the world
  bool openAddresses = true;  // hand allowed addresses to the desktop's browser (tests keep them)
  float displaySeconds = 4;   // how long the display may take to give a window (a profiler's is slow)
  std::filesystem::path latinFont, japaneseFont;  // empty: the system's
};

using WindowRunner = int (*)(const PlayOptions& options, std::ostream& out, std::ostream& err);
// The window build calls this once before main.
void InstallWindowRunner(WindowRunner runner);

class PlayCommand {
 public:
  explicit PlayCommand(CLI::App& app);
  bool parsed() const;
  int Run(std::ostream& out, std::ostream& err);

 private:
  CLI::App* command_;
  PlayOptions options_;
  std::vector<std::string> screenshots_, prefs_, settings_;
  std::optional<float> dt_;
};

}  // namespace cw
