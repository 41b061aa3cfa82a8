#pragma once
// The `run` subcommand: a scene played headlessly with a script or a recording, its journal, dump
// and recording written to files, and an account of what happened.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cw {

struct RunArgs {
  std::string scene = "Policy";  // the application opens on the consent screen
  std::string sceneFile;
  std::optional<float> seconds;
  std::optional<int> frames;
  float dt = 1.0f / 60.0f;
  std::string seed = "1";
  std::string dataDir;
  std::string assetsDir;
  std::string language;
  std::optional<int> mode;
  std::vector<std::string> prefs;
  std::vector<std::string> settings;
  std::string script;
  std::string journal;
  std::string dump;
  std::string record;
  std::string replay;
  int hashEvery = 0;
  bool quiet = false;
  bool narrate = false;
  bool verbose = false;  // notes beside the journal (how each scene's navmesh was made) on stderr
  std::set<std::string> given;  // the options set on the command line ("--seed", ...)
};

class RunCommand {
 public:
  explicit RunCommand(CLI::App& app);
  bool parsed() const;
  // After parsing: what CLI11 cannot say itself. Throws CLI::ParseError.
  void Check() const;
  int Run(std::ostream& out, std::ostream& err) const;

 private:
  CLI::App* command_;
  RunArgs args_;
};

// True when the assets have wordings for `language` (or none is named).
bool KnownLanguage(const std::filesystem::path& assets, const std::string& language);

}  // namespace cw
