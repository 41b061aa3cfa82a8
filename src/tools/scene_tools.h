#pragma once
// The scene author's subcommands: `check-scenes` (every lookup of every component against the
// scenes as shipped), `bake-nav` (each scene's navmesh baked beside it) and `map` (a top-down
// plan of a scene as a PNG). The plan needs cairo; a
// build without it still parses `map` and says why it cannot draw.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/prove.h"

namespace CLI {
class App;
}

namespace cw {
class Engine;

struct MapOptions {
  std::string scene;
  std::filesystem::path sceneFile;
  std::filesystem::path out;
  std::optional<float> floor;  // draw only what stands on the storey at this height
  std::filesystem::path assetsDir;
};

// Draws the loaded scene of `engine` (before its first frame) into options.out; false with `error`
// set when it cannot. The scene's own file is read again for the doors' authored state.
using MapDrawer = bool (*)(Engine& engine, const MapOptions& options, std::string& error);
// The cairo build calls this once before main.
void InstallMapDrawer(MapDrawer drawer);

// The scene names under assets/scenes, sorted.
std::vector<std::string> ShippedScenes(const std::filesystem::path& assetsDir);

class SceneToolsCommands {
 public:
  explicit SceneToolsCommands(CLI::App& app);
  bool parsed() const;
  int Run(std::ostream& out, std::ostream& err);

 private:
  int CheckScenes(std::ostream& out, std::ostream& err);
  int Map(std::ostream& out, std::ostream& err);
  int ProveScene(std::ostream& out, std::ostream& err);
  int BakeNav(std::ostream& out, std::ostream& err);

  CLI::App* check_;
  CLI::App* map_;
  CLI::App* prove_;
  CLI::App* bake_;
  std::vector<std::string> bakeNames_;
  std::string bakeAssets_;
  bool bakeCheck_ = false;
  ProveOptions prove_options_;
  std::string placement_;
  std::vector<std::string> checkNames_;
  std::string checkAssets_;
  MapOptions map_options_;
};

}  // namespace cw
