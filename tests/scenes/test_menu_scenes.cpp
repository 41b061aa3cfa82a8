// The menu scenes and panel templates as data: each loads and runs, and every button binding names
// an object of its file that carries the bound type and operation. (What the components look up by
// name is the scene contract's table.)
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "game/game.h"
#include "platform/core/resources.h"
#include "support/harness.h"

namespace cw::test {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets";

struct File {
  const char* path;      // under assets/
  const char* instance;  // the name a template's instance is given, when it differs from its own
};

const File kFiles[] = {
    {"scenes/Policy.json", nullptr},           {"scenes/main.json", nullptr},
    {"scenes/pregame.json", nullptr},          {"scenes/chapters.json", nullptr},
    {"scenes/infocharacter.json", nullptr},    {"resources/UI/PanelSetup.json", nullptr},
    {"resources/UI/PanelDeath.json", "mPanelDead"}, {"resources/UI/PanelSafeZone.json", nullptr},
    {"resources/UI/IcoSetup.json", nullptr},
};

// Every object of a file, templates it includes expanded, by name: the types of its components.
using Objects = std::multimap<std::string, std::set<std::string>>;
struct Binding {
  std::string button, target, call;
  bool hasArgument;
};

void Walk(const nlohmann::json& o, Objects& objects, std::vector<Binding>& bindings) {
  nlohmann::json object = o;
  if (o.contains("template")) {
    nlohmann::json base = ReadJsonFile(kAssets / "resources" / (o["template"].get<std::string>() + ".json"));
    for (auto& [k, v] : o.items())
      if (k != "template" && k != "components" && k != "children") base[k] = v;
    for (auto& c : o.value("components", nlohmann::json::array())) base["components"].push_back(c);
    for (auto& c : o.value("children", nlohmann::json::array())) base["children"].push_back(c);
    object = base;
  }
  const std::string name = object.value("name", "GameObject");
  std::set<std::string> types;
  for (auto& c : object.value("components", nlohmann::json::array())) {
    types.insert(c["type"].get<std::string>());
    if (c["type"] == "Button")
      for (auto& b : c.value("onClick", nlohmann::json::array()))
        bindings.push_back({name, b.value("target", name), b["call"], b.contains("argument")});
  }
  objects.emplace(name, types);
  for (auto& child : object.value("children", nlohmann::json::array())) Walk(child, objects, bindings);
}

TEST(MenuScenes, EveryBindingNamesAnObjectWithTheBoundOperation) {
  const Registry& registry = GameRegistry();
  for (const File& file : kFiles) {
    SCOPED_TRACE(file.path);
    nlohmann::json doc = ReadJsonFile(kAssets / file.path);
    Objects objects;
    std::vector<Binding> bindings;
    if (doc.contains("objects"))
      for (auto& o : doc["objects"]) Walk(o, objects, bindings);
    else
      Walk(file.instance ? (doc["name"] = file.instance, doc) : doc, objects, bindings);
    for (const auto& b : bindings) {
      const std::string type = b.call.substr(0, b.call.find('.')), op = b.call.substr(b.call.find('.') + 1);
      const ComponentType* t = registry.Find(type);
      ASSERT_NE(t, nullptr) << b.button << ": no type " << type;
      const bool known = b.hasArgument ? t->argumentOperations.count(op) : t->operations.count(op);
      EXPECT_TRUE(known) << b.button << ": " << b.call << (b.hasArgument ? " with an argument" : "");
      auto [first, last] = objects.equal_range(b.target);
      bool carries = false;
      for (auto it = first; it != last; ++it) carries |= it->second.count(type) > 0;
      EXPECT_TRUE(carries) << b.button << ": no object " << b.target << " with " << type;
    }
  }
}

TEST(MenuScenes, EachMenuSceneLoadsAndRuns) {
  for (const char* scene : {"Policy", "main", "pregame", "chapters", "infocharacter"}) {
    SCOPED_TRACE(scene);
    Harness h;
    EXPECT_NO_THROW(h.SceneNamed(scene));
    EXPECT_NO_THROW(h.Seconds(1));
    EXPECT_EQ(h.engine().activeSceneName(), scene);
  }
}

}  // namespace
}  // namespace cw::test
