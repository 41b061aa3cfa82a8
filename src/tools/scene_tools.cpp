/*
 * Gives the scene author's subcommands their options and their handlers. The constructor binds
 * each option to a member, so parsing fills the object and Run then hands control to the one
 * handler whose subcommand was parsed. Checking, baking and mapping load scenes through a
 * HeadlessDriver over a scratch data directory, while proving only validates its options here and
 * passes them to Prove. The handlers report findings on `out` and return an exit code; a file that
 * cannot be written leaves them as a CannotWrite exception instead.
 */
#include "tools/scene_tools.h"

#include <algorithm>
#include <thread>
#include <ostream>

#include <CLI/CLI.hpp>

#include "headless/cli_options.h"
#include "headless/exit_codes.h"
#include "headless/headless_driver.h"
#include "game/scene_contract.h"
#include "platform/core/resources.h"
#include "platform/engine/running_engine.h"
#include "platform/store/atomic_file.h"
#include "platform/ui.h"
#include "ui/picture_looks.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace cw {

namespace {
// The static is set to null once, at the latest on the first call, so a drawer installed before
// main is not overwritten afterwards. It stays null in a build that installs none, which Map tests
// for.
MapDrawer& Drawer() {
  static MapDrawer drawer = nullptr;
  return drawer;
}

std::filesystem::path AssetsOrFound(const std::filesystem::path& assetsDir) {
  return AssetsFromOption(assetsDir);
}

// The tools save nothing, but the driver wants a data directory of its own.
RunOptions ToolOptions(const std::filesystem::path& assetsDir, const ScratchDir& data) {
  // Only the path is taken from `data`, so the ScratchDir has to outlive the driver; the handlers
  // declare it first for that reason.
  RunOptions options;
  options.assetsDir = assetsDir;
  options.dataDir = data.path();
  return options;
}
// Every Image's picture in a template file that the window's picture table lacks.
void TemplatePictures(const nlohmann::json& j, std::vector<std::string>& missing) {
  // A sprite counts only on an object whose type is "Image" and only when it is a string. The same
  // unknown picture used twice is listed twice.
  if (j.is_object()) {
    if (j.value("type", "") == "Image" && j.contains("sprite") && j["sprite"].is_string() &&
        !FindPictureLook(j["sprite"].get<std::string>()))
      missing.push_back(j["sprite"].get<std::string>());
  }
  // Structured means object or array, and iterating an object visits its values, so images nested
  // at any depth are reached.
  if (j.is_structured())
    for (const auto& item : j) TemplatePictures(item, missing);
}

int CheckTemplatePictures(const std::filesystem::path& assetsDir, std::ostream& out) {
  const auto dir = (assetsDir.empty() ? DefaultAssetsDir() : assetsDir) / "resources";
  // With an error code the iterator's construction does not throw: a missing resources directory
  // gives an empty walk and no misses.
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no specified order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  int misses = 0;
  for (const auto& file : files) {
    std::ifstream in(file);
    // The last argument turns parse exceptions off, so a malformed file yields a discarded value
    // instead of ending the whole check.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> missing;
    TemplatePictures(j, missing);
    for (const auto& name : missing) {
      out << "resources/" << std::filesystem::relative(file, dir).generic_string() << ": picture '" << name
          << "' has no look in the window's picture table\n";
      ++misses;
    }
  }
  return misses;
}
}  // namespace

void InstallMapDrawer(MapDrawer drawer) { Drawer() = drawer; }

std::vector<std::string> ShippedScenes(const std::filesystem::path& assetsDir) {
  std::vector<std::string> names;
  const auto dir = AssetsOrFound(assetsDir) / "scenes";
  std::error_code ec;
  // The extension test passes over the .nav bakes that lie in the same directory, and the stem
  // turns game.json into the scene name "game". A directory that cannot be opened gives an empty
  // list.
  for (const auto& file : std::filesystem::directory_iterator(dir, ec))
    if (file.path().extension() == ".json") names.push_back(file.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// CLI11 keeps references to the members bound here and writes into them while parsing, so this
// object must stay at the same address until parsing is over.
SceneToolsCommands::SceneToolsCommands(CLI::App& app) {
  check_ = app.add_subcommand("check-scenes", "Check that every name, tag, template, animator flag and text slot "
                                              "each component looks up is in its scene (exit 3 on a miss)");
  check_->add_option("names", checkNames_, "Scene names (default: every scene under assets/scenes)")->check(PlainName());
  check_->add_option("--assets", checkAssets_, "Assets directory");

  map_ = app.add_subcommand("map", "Draw a top-down plan of a scene as a PNG");
  auto* scene = map_->add_option("--scene", map_options_.scene, "Scene name from assets/scenes")->check(PlainName());
  auto* file = map_->add_option("--scene-file", map_options_.sceneFile, "Any scene file")->check(CLI::ExistingFile);
  // Giving both is refused while parsing. Giving neither gets through, and Map reports it.
  scene->excludes(file);
  map_->add_option("--out", map_options_.out, "The PNG to write")->required();
  // Bound to an optional, so a floor at height 0 stays distinct from no floor given.
  map_->add_option("--floor", map_options_.floor, "Only the storey whose floor is at this height (metres)")
      ->check(FiniteNumber(-100000, 100000));
  map_->add_option("--assets", map_options_.assetsDir, "Assets directory");

  bake_ = app.add_subcommand("bake-nav", "Bake each scene's navmesh into SCENE.nav beside it, so a load skips the "
                                        "build (exit 3 with --check when one is out of date)");
  bake_->add_option("names", bakeNames_, "Scene names (default: every scene under assets/scenes)")->check(PlainName());
  bake_->add_flag("--check", bakeCheck_, "Write nothing: rebuild each bake and compare it with the file");
  bake_->add_option("--assets", bakeAssets_, "Assets directory");

  prove_ = app.add_subcommand("prove", "Plan and play every escape of every placement of a play scene's items, "
                                       "in ghost mode (exit 4 when one is not reached)");
  prove_->add_option("--scene", prove_options_.scene, "The play scene (game, game2)")->required();
  prove_->add_option("--sample", prove_options_.sample, "Only this many placements, spread over all of them")
      ->check(CLI::Range(1, 1000000));
  // Taken as plain text; ProveScene splits it into numbers.
  prove_->add_option("--placement", placement_, "One placement: the spot index of each tag, as 0-2-1-0-2");
  prove_->add_option("--jobs", prove_options_.jobs, "Placements played at once (default 1; 0: one per core)")
      ->check(CLI::Range(0, 256));
  prove_->add_option("--mode", prove_options_.mode, "GameMode: 0 ghost (default); 1 classic or 2 hard measure the "
                                                   "pursuers (printed, not asserted)")
      ->check(CLI::Range(0, 3));
  prove_->add_option("--limit", prove_options_.limit, "Game seconds an escape may take (default 1200)")
      ->check(CLI::Range(1.0f, 86400.0f));
  prove_->add_flag("--steps", prove_options_.steps, "Print every step of each plan with the game time it ended");
  prove_->add_option("--assets", prove_options_.assetsDir, "Assets directory");
}

// A new subcommand has to be added both here and in Run, whose last branch would otherwise take it
// for `map`.
bool SceneToolsCommands::parsed() const {
  return check_->parsed() || map_->parsed() || prove_->parsed() || bake_->parsed();
}

// Call only once parsed() is true: `map` is not tested for but is what remains when the other
// three were not parsed.
int SceneToolsCommands::Run(std::ostream& out, std::ostream& err) {
  if (prove_->parsed()) return ProveScene(out, err);
  if (bake_->parsed()) return BakeNav(out, err);
  return check_->parsed() ? CheckScenes(out, err) : Map(out, err);
}

int SceneToolsCommands::ProveScene(std::ostream& out, std::ostream& err) {
  if (!placement_.empty()) {
    std::vector<int> spots;
    std::size_t at = 0;
    // The `<=` gives the text after the last dash a turn even when it is empty. For "0-2" (size
    // 3), `at` goes 0, 2, 4 and yields 0 and 2; for "0-" (size 2), `at` reaches 2, the part is
    // empty and the argument is refused.
    while (at <= placement_.size()) {
      const std::size_t dash = std::min(placement_.find('-', at), placement_.size());
      const std::string part = placement_.substr(at, dash - at);
      // Digits alone rule out signs and spaces, and three of them at most keep the value to 999,
      // so stoi cannot throw.
      if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) {
        err << "--placement: expected spot indices joined by '-', as 0-2-1-0-2\n";
        return kExitBadArguments;
      }
      spots.push_back(std::stoi(part));
      at = dash + 1;
    }
    // Only the form has been checked; how many indices there are and whether each spot exists is
    // left to Prove.
    prove_options_.placement = spots;
  }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one job.
  if (prove_options_.jobs == 0) prove_options_.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  {
    // Testing for the file first makes an unknown name a bad argument, apart from the code Prove
    // returns for a scene that does not load.
    const auto dir = (prove_options_.assetsDir.empty() ? DefaultAssetsDir() : prove_options_.assetsDir) / "scenes" /
                     (prove_options_.scene + ".json");
    if (!std::filesystem::exists(dir)) {
      err << "prove: no scene named '" << prove_options_.scene << "'\n";
      return kExitBadArguments;
    }
  }
  return Prove(prove_options_, out, err);
}

int SceneToolsCommands::CheckScenes(std::ostream& out, std::ostream& err) {
  const auto assets = AssetsOrFound(checkAssets_);
  std::vector<std::string> names = checkNames_.empty() ? ShippedScenes(assets) : checkNames_;
  // Only the default list can be empty here, when the scenes directory holds no .json file or
  // cannot be opened.
  if (names.empty()) {
    err << "no scenes to check\n";
    return kExitBadData;
  }
  for (const std::string& name : checkNames_) RequireScene(assets, name, "check-scenes");  // named here: a bad argument
  ScratchDir data("check-scenes");
  int misses = 0;
  for (const std::string& name : names) {
    // The try sits inside the loop, so a scene that fails to load counts as one miss and the rest
    // are still checked.
    try {
      // Each scene gets a driver of its own, destroyed at the end of its turn.
      HeadlessDriver driver(ToolOptions(assets, data));
      driver.LoadScene(name);
      for (const ContractMiss& miss : CheckSceneContract(driver.engine(), GameSceneContract())) {
        out << name << ": " << miss.Text() << '\n';
        ++misses;
      }
      // A picture the window cannot draw would ship blank.
      for (const GameObject* o : driver.engine().scene().AllObjects())
        if (const auto* image = o->GetComponent<Image>(); image && !FindPictureLook(image->sprite)) {
          out << name << ": " << o->name() << ": picture '" << image->sprite << "' has no look in the window's picture table\n";
          ++misses;
        }
    } catch (const std::exception& e) {
      out << name << ": does not load: " << e.what() << '\n';
      ++misses;
    }
  }
  // Templates belong to no single scene, so they are checked only in a full run, not when scenes
  // are named.
  if (checkNames_.empty()) misses += CheckTemplatePictures(checkAssets_, out);
  if (misses) {
    err << misses << (misses == 1 ? " miss" : " misses") << " in " << names.size() << " scenes\n";
    return kExitBadData;
  }
  out << names.size() << (names.size() == 1 ? " scene" : " scenes") << " checked, no miss\n";
  return kExitOk;
}

// Each scene is loaded as the game loads it (before its first frame) and its mesh built afresh; a
// scene without navigation geometry has no bake, and a bake left from one is removed.
int SceneToolsCommands::BakeNav(std::ostream& out, std::ostream& err) {
  const auto assets = AssetsOrFound(bakeAssets_);
  for (const std::string& name : bakeNames_) RequireScene(assets, name, "bake-nav");
  const std::vector<std::string> names = bakeNames_.empty() ? ShippedScenes(assets) : bakeNames_;
  ScratchDir data("bake-nav");
  int stale = 0;
  for (const std::string& name : names) {
    const auto file = assets / "scenes" / (name + ".nav");
    const std::string shown = "scenes/" + name + ".nav";
    // Declared outside the block so that the bytes outlive the driver, which is gone before the
    // file is read or written.
    std::vector<unsigned char> bytes;
    {
      HeadlessDriver driver(ToolOptions(assets, data));
      driver.LoadScene(name);
      bytes = NavigationWorld::Bake(driver.engine().scene(), driver.engine().ScenePath(name).string());
    }
    const std::optional<std::string> old = ReadFileIfExists(file);
    // A view, not a copy: `bytes` must stay unchanged until the write below is done.
    const std::string_view now(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Nothing to do in two cases: no mesh and no file, passed over silently, or a mesh equal to
    // the file byte for byte. An empty bake beside an existing file goes on to be removed, and a
    // mesh whose file differs or is absent goes on to be written.
    if (bytes.empty() ? !old : old && *old == now) {
      if (!bytes.empty()) out << name << ": " << shown << " is current (" << bytes.size() << " bytes)\n";
      continue;
    }
    if (bakeCheck_) {
      out << name << ": " << shown << (bytes.empty() ? " is left from geometry the scene no longer has"
                                                      : old ? " is out of date" : " is missing")
          << "; rebake with: creakwood bake-nav " << name << '\n';
      ++stale;
      continue;
    }
    // A failed removal or write ends the whole command here; scenes already baked keep their new
    // files.
    try {
      if (bytes.empty()) {
        std::filesystem::remove(file);
        out << name << ": removed " << shown << " (the scene has no navigation geometry)\n";
      } else {
        WriteFileAtomically(file, now);
        out << name << ": wrote " << shown << " (" << bytes.size() << " bytes)\n";
      }
    } catch (const std::exception& e) {
      throw CannotWrite("bake-nav: " + file.string() + ": " + e.what());
    }
  }
  // Only --check raises this count, so a plain bake that gets this far succeeds.
  if (stale) {
    err << stale << (stale == 1 ? " baked navmesh is" : " baked navmeshes are") << " not what the scenes build\n";
    return kExitBadData;
  }
  return kExitOk;
}

int SceneToolsCommands::Map(std::ostream& out, std::ostream& err) {
  if (map_options_.scene.empty() && map_options_.sceneFile.empty()) {
    err << "map: --scene or --scene-file is required\n";
    return kExitBadArguments;
  }
  // Tested before any scene is loaded, so a build without a drawer answers at once.
  if (!Drawer()) {
    err << "map: this build draws no plans (it needs cairo: libcairo2-dev)\n";
    return kExitBadArguments;
  }
  const auto assets = AssetsOrFound(map_options_.assetsDir);
  // Only a scene name needs this test; the --scene-file path was already checked for existence
  // while parsing.
  if (map_options_.sceneFile.empty()) RequireScene(assets, map_options_.scene);
  ScratchDir data("map");
  HeadlessDriver driver(ToolOptions(assets, data));
  if (!map_options_.sceneFile.empty())
    driver.LoadSceneFile(map_options_.sceneFile);
  else
    driver.LoadScene(map_options_.scene);
  std::string error;
  // Drawing fails only when the picture cannot be written.
  if (!Drawer()(driver.engine(), map_options_, error)) throw CannotWrite("map: " + error);
  out << "wrote " << map_options_.out.string() << '\n';
  return kExitOk;
}

}  // namespace cw
