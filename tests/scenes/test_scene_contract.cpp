// Every shipped scene holds what its components look up: the names, tags and templates of the
// table in scene_contract.h, followed through the templates the components create.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "scenes/scene_contract.h"
#include "support/harness.h"

namespace cw::test {
namespace {

struct Found {
  std::set<std::string> names, tags;
  std::vector<std::pair<std::string, std::string>> components;  // (where, type)
};

// A template's objects, tags and component types, and the templates nested in it.
void WalkTemplate(const nlohmann::json& object, const std::string& where, Found& found, std::deque<std::string>& nested) {
  if (object.contains("template")) nested.push_back(object["template"].get<std::string>());
  if (object.contains("name")) found.names.insert(object["name"].get<std::string>());
  if (object.contains("tag")) found.tags.insert(object["tag"].get<std::string>());
  for (auto& c : object.value("components", nlohmann::json::array())) found.components.emplace_back(where, c["type"].get<std::string>());
  for (auto& child : object.value("children", nlohmann::json::array())) WalkTemplate(child, where, found, nested);
}

// Every miss of one loaded scene, as "object: Type looks up ...".
std::vector<std::string> Misses(Harness& h) {
  Engine& e = h.engine();
  Found found;
  for (GameObject* o : e.scene().AllObjects()) {
    if (o->activeInHierarchy()) {
      found.names.insert(o->name());
      found.tags.insert(o->tag());
    }
    for (auto& c : o->components()) found.components.emplace_back(o->name(), c->typeName());
  }
  std::vector<std::string> misses;
  std::set<std::string> walked;
  std::deque<std::string> pending;
  // Components of created templates join the list as their templates are walked.
  for (std::size_t i = 0; i < found.components.size() || !pending.empty(); ++i) {
    for (; !pending.empty(); pending.pop_front()) {
      const std::string path = pending.front();
      if (!walked.insert(path).second) continue;
      if (const Template* t = e.LoadResource(path)) WalkTemplate(t->root, "template " + path, found, pending);
    }
    if (i >= found.components.size()) break;
    auto it = SceneContract().find(found.components[i].second);
    if (it == SceneContract().end()) continue;
    for (const Creates& c : it->second.creates) {
      if (!e.LoadResource(c.resource)) misses.push_back(found.components[i].first + ": " + it->first + " creates missing '" + c.resource + "'");
      if (!c.name.empty()) found.names.insert(c.name);
      pending.push_back(c.resource);
    }
  }
  for (auto& [where, type] : found.components) {
    auto it = SceneContract().find(type);
    if (it == SceneContract().end()) continue;
    for (auto& name : it->second.names)
      if (!found.names.count(name)) misses.push_back(where + ": " + type + " looks up missing object '" + name + "'");
    for (auto& tag : it->second.tags)
      if (!found.tags.count(tag)) misses.push_back(where + ": " + type + " looks up missing tag '" + tag + "'");
  }
  return misses;
}

TEST(SceneContract, EveryShippedSceneHoldsWhatItsComponentsLookUp) {
  const auto scenes = std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scenes";
  int checked = 0;
  for (const auto& file : std::filesystem::directory_iterator(scenes)) {
    if (file.path().extension() != ".json") continue;
    Harness h;
    ASSERT_NO_THROW(h.SceneFile(file.path())) << file.path();
    for (auto& miss : Misses(h)) ADD_FAILURE() << file.path().filename().string() << ": " << miss;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(SceneContract, AMissingNameTagOrTemplateIsReportedWithItsObject) {
  RunOptions bare;  // no templates at all
  bare.assetsDir = FreshTempDir("bare-assets");
  Harness h(bare);
  h.Scene(R"([
    {"name": "Boat", "components": [{"type": "Game2Canoe"}]},
    {"name": "SphereCanoe"}, {"name": "CameraCanoe", "active": false},
    {"name": "Bridge", "components": [{"type": "Game2FinishMost"}]}, {"name": "FPSController"}
  ])");
  std::vector<std::string> misses = Misses(h);
  std::sort(misses.begin(), misses.end());
  EXPECT_EQ(misses, (std::vector<std::string>{
                        "Boat: Game2Canoe looks up missing object 'CameraCanoe'",
                        "Boat: Game2Canoe looks up missing object 'CameraLookCanoe'",
                        "Bridge: Game2FinishMost creates missing 'Sound/SoundComplete'",
                        "Bridge: Game2FinishMost creates missing 'UI/PanelLoad'",
                        "Bridge: Game2FinishMost looks up missing object 'Canvas'",
                        "Bridge: Game2FinishMost looks up missing tag 'Player'",
                    }));
}

}  // namespace
}  // namespace cw::test
