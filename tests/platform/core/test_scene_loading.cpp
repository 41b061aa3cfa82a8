// Broken scene data fails with one message naming the file, the object and the key.
#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// One broken scene. The label becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadScene {
  const char* label;
  std::string json;
  std::vector<std::string> mentions;  // every one must appear in the message
};

// Turns each BadScene into a test of its own, so one failing case does not hide the others.
class BrokenScenes : public ::testing::TestWithParam<BadScene> {};

// Loads the scene under the name "broken" and checks the LoadError's text. An exception of another
// type is not caught here and fails the test too.
TEST_P(BrokenScenes, FailWithAMessageNamingWhereAndWhat) {
  Harness h;
  const auto& c = GetParam();
  try {
    h.Scene(c.json, "broken");
    // FAIL returns from the test, so the checks below run only after a LoadError was caught.
    FAIL() << "loaded a broken scene";
  } catch (const LoadError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
    for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << "'" << m << "' missing from: " << msg;
  }
  // A failed load must not leave a half-built scene behind.
  EXPECT_FALSE(h.engine().hasScene());
}

// Misspellings such as "Lanp" and "postion" are what these cases test, so they must stay. The
// nul_byte string is given its length because construction from a plain literal would end at the
// NUL: 15 characters of valid JSON, the NUL, 7 of "garbage" and the literal's own terminator make
// 24. The too_deep case is 100 arrays inside one another, well formed but refused for its depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScenes,
    ::testing::Values(
        BadScene{"bad_json", R"({"name": "x", "objects": [ {"name": "A",, ]})", {"not valid JSON"}},
        BadScene{"unknown_type", R"([{"name": "Lamp", "components": [{"type": "Lanp"}]}])", {"Lamp", "type", "Lanp"}},
        BadScene{"unknown_field", R"([{"name": "Box", "components": [{"type": "Destroy", "Timer": 2}]}])",
                 {"Box", "Destroy.Timer"}},
        BadScene{"wrong_type", R"([{"name": "Box", "components": [{"type": "Destroy", "DestroyTimer": "soon"}]}])",
                 {"Box", "Destroy.DestroyTimer", "number"}},
        BadScene{"missing_template", R"([{"name": "Hud", "children": [{"name": "Mark", "template": "UI/nothing"}]}])",
                 {"Hud/Mark", "template", "UI/nothing"}},
        BadScene{"unknown_object_key", R"([{"name": "A", "postion": [0, 0, 0]}])", {"A", "postion"}},
        BadScene{"bad_vector", R"([{"name": "A", "position": [0, 0]}])", {"A", "position"}},
        BadScene{"bad_reference", R"([{"name": "M", "components": [{"type": "enemymanager", "enemyList": ["Nobody"]}]}])",
                 {"M", "enemymanager.enemyList", "Nobody"}},
        BadScene{"out_of_range_int",
                 R"([{"name": "T", "components": [{"type": "Text", "fontSize": 99999999999}]}])", {"T", "Text.fontSize", "range"}},
        // Numbers outside a float never load (they would dump as null); one beyond any number stops
        // the parser, before the object is known.
        BadScene{"huge_position", R"([{"name": "A", "position": [1e300, 0, 0]}])", {"A", "position", "range"}},
        // An override on an unnamed include is told by the template's own name.
        BadScene{"template_override", R"([{"name": "Canvas", "children": [{"template": "UI/infobox", "position": [1e300, 0, 0]}]}])",
                 {"Canvas/infobox", "position", "range"}},
        BadScene{"huge_field", R"([{"name": "Box", "components": [{"type": "Destroy", "DestroyTimer": 1e300}]}])",
                 {"Box", "Destroy.DestroyTimer", "range"}},
        BadScene{"beyond_any_number", R"([{"name": "Box", "components": [{"type": "Destroy", "DestroyTimer": 1e999}]}])",
                 {"overflow", "1e999"}},
        BadScene{"huge_gravity", R"({"settings": {"gravity": [0, -1e39, 0]}, "objects": []})",
                 {"settings.gravity", "range"}},
        BadScene{"short_gravity", R"({"settings": {"gravity": [0, -9.81]}, "objects": []})", {"settings.gravity"}},
        BadScene{"nul_byte", std::string("[{\"name\": \"A\"}]\0garbage", 24), {"NUL"}},
        BadScene{"too_deep", std::string(100, '[') + std::string(100, ']'), {"nested"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Both sets start inactive, so the manager can switch one on only if its references were resolved
// to objects that are not active.
TEST(SceneLoading, ReferencesResolveToInactiveObjectsToo) {
  Harness h;
  h.Scene(R"([{"name": "M", "components": [{"type": "enemymanager", "enemyList": ["SetA", "SetB"]}]},
              {"name": "SetA", "active": false}, {"name": "SetB", "active": false}])");
  h.Frame();
  // Find passes over inactive objects, so a result here means that the set was activated.
  EXPECT_NE(h.Find("SetA"), nullptr) << "preference 0 switches the first set on";
  EXPECT_EQ(h.Find("SetB"), nullptr);
}

// The name and position written beside "template" replace the template's own, and the built object
// hangs under the object that included it.
TEST(SceneLoading, TemplatesIncludeWithOverrides) {
  Harness h;
  h.Scene(R"([{"name": "Canvas", "children": [{"template": "UI/icoGhost", "name": "Ghosty", "position": [1, 2, 3]}]}])");
  GameObject* g = h.Find("Ghosty");
  // Stops here on null, since the lines below dereference it.
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->parent()->name(), "Canvas");
  EXPECT_EQ(g->transform().localPosition(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace cw::test
