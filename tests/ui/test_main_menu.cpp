// The main menu: its start, its ways out, the achievements panel from the save document, and the
// language choice filling every text again.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"
#include "ui/menu_harness.h"
#include "ui/start_ui_main.h"

namespace cw::test {
namespace {

// Opens the main menu in a UI harness, clicks its buttons by object name and checks panels,
// labels, the scene name and recorded device events. Open() loads the scene and runs one frame,
// after which the menu's start has done its work. Game state lives in static VariblesGlobal
// fields, so a test that depends on a value sets it before Open(). Where a click changes the
// scene, a frame runs before the result is read.
class MainMenu : public ::testing::Test {
 protected:
  void Open() {
    h.SceneNamed("main");
    h.Frame();
  }
  MenuHarness h;
};

TEST_F(MainMenu, StartEmptiesTheHandsAndHidesItsPanels) {
  // Filled beforehand, so the empty strings read after Open() must come from the menu's start.
  VariblesGlobal::SelectObject = "KeyRed";
  VariblesGlobal::SelectObjectOld = "Knife";
  Open();
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_EQ(VariblesGlobal::SelectObjectOld, "");
  EXPECT_EQ(VariblesGlobal::MainMenuLoadCols, 1);
  EXPECT_FALSE(h.Shown("PanelLanguage"));
  EXPECT_FALSE(h.Shown("PanelAchievements"));
  h.Click("BtnLanguage");
  EXPECT_TRUE(h.Shown("PanelLanguage"));
}

TEST_F(MainMenu, StartGameShowsTheOverlayAndStaysOnTheMenu) {
  Open();
  h.Component<StartUiMain>("MainMenu").StartGame();
  h.Frames(3);
  EXPECT_EQ(h.scene(), "main");
  EXPECT_TRUE(h.Component<StartUiMain>("MainMenu").ClickStart);
  ASSERT_NE(h.Find("PanelLoad"), nullptr);
  EXPECT_EQ(h.Find("PanelLoad")->parent()->name(), "Canvas");
}

TEST_F(MainMenu, EachButtonLeadsWhereItShould) {
  const std::pair<const char*, const char*> cases[] = {
      {"BtnPlay", "pregame"}, {"BtnCharacters", "infocharacter"}, {"BtnConsent", "Policy"}};
  for (auto [button, scene] : cases) {
    // The click of the previous case has left the menu, so each case loads it afresh.
    Open();
    h.Click(button);
    h.Frame();
    EXPECT_EQ(h.scene(), scene) << button;
  }
}

TEST_F(MainMenu, ThePrivacyPageAndTheExitGoThroughTheDevice) {
  Open();
  h.Click("BtnPrivacy");
  ASSERT_EQ(h.Events("url").size(), 1u);
  EXPECT_EQ(h.Events("url")[0]["address"], h.engine().settings().Get("privacyPolicyAddress"));
  h.Click("BtnExit");
  EXPECT_EQ(h.engine().quitCode(), 0);
}

TEST_F(MainMenu, TheAchievementsPanelKeepsOnlyTheEarnedCheckMarks) {
  struct Case {
    std::array<int, 4> flags;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {}},
      {{0, 0, 1, 0}, {"Acheck3"}},
      {{1, 1, 1, 1}, {"Acheck1", "Acheck2", "Acheck3", "Acheck4"}},
  };
  // The flags go in before Open() and the click, so the panel is built from them. Flag i belongs
  // to mark i + 1: {0, 0, 1, 0} leaves Acheck3 alone. Reloading brings back the marks a former
  // case lost.
  for (const auto& c : cases) {
    VariblesGlobal::Achievement1 = c.flags[0];
    VariblesGlobal::Achievement2 = c.flags[1];
    VariblesGlobal::Achievement3 = c.flags[2];
    VariblesGlobal::Achievement4 = c.flags[3];
    Open();
    h.Click("BtnAchievements");
    h.Frame();
    std::vector<std::string> kept;
    for (const char* mark : {"Acheck1", "Acheck2", "Acheck3", "Acheck4"})
      if (h.Shown(mark)) kept.push_back(mark);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(h.LabelText("TextAchive1"), "Escape by car.");
    EXPECT_EQ(h.LabelText("TextAchive2"), "Escape over the bridge.");
    EXPECT_EQ(h.LabelText("TextAchive3"), "Escape by boat.");
    EXPECT_EQ(h.LabelText("TextAchive4"), "Turn on the radio.");
    h.Click("BtnAchievementsClose");
    EXPECT_FALSE(h.Shown("PanelAchievements"));
  }
}

TEST_F(MainMenu, ALanguageButtonBringsTheMenuBackInThatLanguage) {
  Open();
  h.Click("BtnLanguage");
  h.Click("Russian");
  h.Frame();  // the menu is loaded again
  h.Frame();
  EXPECT_EQ(h.scene(), "main");
  h.Click("BtnAchievements");
  h.Frame();
  EXPECT_EQ(h.LabelText("TextAchive1"), VariblesGlobalText::Text58);
  // The line above would also hold if the text table had stayed English; this one proves the
  // language changed.
  EXPECT_NE(h.LabelText("TextAchive1"), "Escape by car.");
  h.Click("BtnLanguage");
  h.Click("BtnLanguageBack");
  h.Frames(2);
  EXPECT_EQ(VariblesGlobal::SelectLanguage, "Russian") << "back keeps the choice";
}

}  // namespace
}  // namespace cw::test
