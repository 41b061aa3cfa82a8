// The ending scripts of assets/scripts, played on the shipped scenes: each ending reaches its panel
// and its button lands in "main".
#include <gtest/gtest.h>

#include "sequence_support.h"

namespace cw::test {
namespace {

TEST(EndingWalkthroughs, EachEndingsPanelButtonLandsInMain) {
  struct Case {
    const char* scene;
    const char* script;
    const char* panel;  // created or shown on the way
  };
  for (Case c : {Case{"badend", "badend_granny", "mPanelDead"}, Case{"badend", "badend_grandpa", "mPanelDead"},
                 Case{"final", "final_car", "Panel2"}, Case{"final2", "final2_boat", "Panel1"},
                 Case{"final2", "final2_bridge", "Panel2"}}) {
    Harness h(EndingOptions());
    h.SceneNamed(c.scene);
    h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scripts" / (std::string(c.script) + ".txt")));
    bool panelSeen = false;
    while (h.engine().activeSceneName() == c.scene && h.engine().time() < 40) {
      h.Frame();
      panelSeen = panelSeen || h.Find(c.panel);
    }
    EXPECT_TRUE(panelSeen) << c.script;
    EXPECT_EQ(h.engine().activeSceneName(), "main") << c.script;
    EXPECT_EQ(h.Count("instantiate", "resource", "UI/PanelLoad"), std::string(c.scene) == "badend" ? 0 : 1) << c.script;
  }
}

}  // namespace
}  // namespace cw::test
