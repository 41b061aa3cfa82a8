// The menus end to end, as the walkthrough script plays them: consent, the main menu with its
// settings panel, the mode screen and the chapter choice.
#include <gtest/gtest.h>

#include "headless/script.h"
#include "platform/store.h"
#include "state/varibles_global.h"
#include "ui/menu_harness.h"

namespace cw::test {
namespace {

TEST(MenuWalkthrough, FromTheConsentScreenIntoTheFirstChapter) {
  MenuHarness h;
  h.SceneNamed("Policy");
  h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets/scripts/menus.txt"));
  h.Seconds(8.9f);
  EXPECT_EQ(h.engine().activeSceneName(), "chapters") << "the chapter is not due yet";
  h.Seconds(0.2f);
  EXPECT_EQ(h.engine().activeSceneName(), "game");

  EXPECT_EQ(VariblesGlobal::AdmobNPA, 0);
  EXPECT_EQ(VariblesGlobal::GameMode, 2);
  EXPECT_EQ(h.engine().prefs().GetInt("enemy"), 1);
  EXPECT_EQ(ReadFile(h.dataDir() / "saves" / "save.txt.json"),
            R"({"Sensitivity":0.45,"Level":0,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
  std::vector<std::string> scenes;
  for (auto& e : h.Events("scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Policy", "main", "pregame", "chapters", "game"}));
  EXPECT_EQ(h.Count("ad", "event", "loaded"), 4) << "the menu's three adverts and the mode screen's banner";
  EXPECT_EQ(h.Count("probe", "event", "network error"), 1) << "the default probe address does not answer";
}

}  // namespace
}  // namespace cw::test
