#pragma once
// What the menu tests share: the real assets with stand-in chapter scenes beside them (the chapters
// are not built yet; a load request is what these tests check), and clicks on buttons by name.

#include <filesystem>

#include "platform/ui.h"
#include "support/harness.h"

namespace cw::test {

// A copy of the assets directory made of links to the real files, plus tiny "game", "game2" and
// "game3" scenes that only carry a canvas.
inline std::filesystem::path AssetsWithChapters(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(CREAKWOOD_SOURCE_DIR) / "assets";
  fs::create_directories(dir / "scenes");
  for (const char* entry : {"resources", "text", "settings.json"}) fs::create_symlink(real / entry, dir / entry);
  for (auto& scene : fs::directory_iterator(real / "scenes"))
    fs::create_symlink(scene.path(), dir / "scenes" / scene.path().filename());
  for (const char* chapter : {"game", "game2", "game3"})
    WriteFile(dir / "scenes" / (std::string(chapter) + ".json"),
              std::string(R"({"name": ")") + chapter + R"(", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
  return dir;
}

struct ChapterAssets {
  std::filesystem::path path = AssetsWithChapters(FreshTempDir("assets"));
  ~ChapterAssets() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);  // the links go, never what they point to
  }
};

class MenuHarness : private ChapterAssets, public Harness {
 public:
  explicit MenuHarness(RunOptions options = {}) : Harness(WithAssets(std::move(options), path)) {}

  // Clicks an active button by name, as a tap on it does.
  void Click(const std::string& name) {
    GameObject* o = Find(name);
    if (!o) throw std::runtime_error("no active object named " + name);
    Button* b = o->GetComponent<Button>();
    if (!b) throw std::runtime_error(name + " has no Button");
    b->Click();
  }
  const std::string& scene() { return engine().activeSceneName(); }
  std::string LabelText(const std::string& name) { return Component<Text>(name).text; }
  bool Shown(const std::string& name) { return Find(name) != nullptr; }

 private:
  static RunOptions WithAssets(RunOptions o, const std::filesystem::path& assets) {
    if (o.assetsDir.empty()) o.assetsDir = assets;
    return o;
  }
};

}  // namespace cw::test
