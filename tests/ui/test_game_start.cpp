// From the mode screen to a chapter: the mode reset and choices, the enemy preference, and the
// chapter load strictly after its delay.
#include <gtest/gtest.h>

#include "platform/store.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"
#include "ui/menu_harness.h"
#include "ui/selectchapter.h"

namespace cw::test {
namespace {

// Follows the way into a chapter in two fixtures, one for the mode screen and one for the chapter
// screen. On the first, clicks set GameMode, the radio pictures, the description and the enemy
// preference, and start leads to the second. There a choice shows an overlay and names a scene,
// which loads once a timer has passed one second.
class ModeScreen : public ::testing::Test {
 protected:
  ModeScreen() {
    // Set after the harness is built and before the scene loads, so the test below can tell a
    // reset to 1 from a value that was already there.
    VariblesGlobal::GameMode = 2;  // Hard was chosen on an earlier visit
    h.SceneNamed("pregame");
    h.Frame();
  }
  std::string Picture(const std::string& name) { return h.Component<Image>(name).sprite; }
  MenuHarness h;
};

TEST_F(ModeScreen, OpeningResetsTheModeToClassicAndFillsTheLabels) {
  EXPECT_EQ(VariblesGlobal::GameMode, 1);
  EXPECT_EQ(Picture("Classic"), "radio_on") << "the pictures stay as the scene has them";
  EXPECT_EQ(Picture("Hard"), "radio_off");
  const std::pair<const char*, const char*> labels[] = {
      {"TextGhost", "Ghost"}, {"TextEasy", "Easy"},     {"TextClassic", "Classic"},  {"TextHard", "Heavy"},
      {"TextStart", "START"}, {"TextDesc", "Classic game mode."}, {"TextTitle", "Game mode."}};
  for (auto [label, text] : labels) EXPECT_EQ(h.LabelText(label), text) << label;
}

TEST_F(ModeScreen, EachChoiceTicksItsButtonAloneAndSetsItsMode) {
  struct Case {
    const char* button;
    int mode;
    const std::string* description;
  };
  // The screen opens in mode 1, and the order ends with Classic, so each click has to change the
  // mode. The descriptions are pointers, so their text is read when it is compared, not when the
  // table is built.
  const Case cases[] = {{"Easy", 3, &VariblesGlobalText::Text56},
                        {"Ghost", 0, &VariblesGlobalText::Text40},
                        {"Hard", 2, &VariblesGlobalText::Text42},
                        {"Classic", 1, &VariblesGlobalText::Text41}};
  for (const auto& c : cases) {
    h.Click(c.button);
    EXPECT_EQ(VariblesGlobal::GameMode, c.mode) << c.button;
    EXPECT_EQ(h.LabelText("TextDesc"), *c.description) << c.button;
    for (const char* b : {"Ghost", "Easy", "Classic", "Hard"})
      EXPECT_EQ(Picture(b), std::string(b) == c.button ? "radio_on" : "radio_off") << c.button << " then " << b;
  }
}

TEST_F(ModeScreen, TheEnemyChoiceIsKeptAsAPreference) {
  h.Click("BtnEnemyBoth");
  // Checked in memory and then in the file, so the click must also have written the preference to
  // disk.
  EXPECT_EQ(h.engine().prefs().GetInt("enemy"), 1);
  EXPECT_NE(ReadFile(h.dataDir() / "prefs.json").find("\"enemy\":1"), std::string::npos);
  EXPECT_FALSE(h.Shown("PanelEnemy"));
}

TEST_F(ModeScreen, StartShowsTheOverlayAndRequestsTheChapterScreen) {
  h.Click("BtnStart");
  EXPECT_TRUE(h.Shown("PanelLoad"));
  h.Frame();
  EXPECT_EQ(VariblesGlobal::LoadScene, "chapter");
  EXPECT_EQ(h.scene(), "chapters");
}

// The frame in the constructor runs before any choice, and the first test finds the timer at
// exactly 1.0 after four more, so waiting on the screen does not count.
class ChapterScreen : public ::testing::Test {
 protected:
  ChapterScreen() {
    h.SceneNamed("chapters");
    h.Frame(kDt);
  }
  static constexpr float kDt = 0.25f;  // whole quarters: the sum reaches exactly 1.0
  MenuHarness h;
};

TEST_F(ChapterScreen, TheChapterLoadsOnTheFirstFrameOverOneSecond) {
  h.Click("BtnChapter1");
  EXPECT_TRUE(h.Shown("PanelLoad"));
  // Four quarters give exactly 1.0, which is not over the limit; the fifth frame makes 1.25 and
  // loads.
  h.Frames(4, kDt);
  EXPECT_EQ(h.Component<selectchapter>("Chapters").timerLoad, 1.0f);
  EXPECT_EQ(h.scene(), "chapters") << "at exactly 1.0 s it does not load";
  h.Frame(kDt);
  EXPECT_EQ(h.scene(), "game");
}

TEST_F(ChapterScreen, ASecondChoiceDuringTheWaitOnlyChangesTheScene) {
  h.Click("BtnChapter1");
  h.Frames(2, kDt);
  h.Click("BtnChapter2");
  int overlays = 0;
  for (GameObject* o : h.engine().scene().AllObjects()) overlays += o->name() == "PanelLoad";
  // The second choice adds its own overlay beside the first.
  EXPECT_EQ(overlays, 2);
  h.Frames(2, kDt);
  EXPECT_EQ(h.scene(), "chapters");
  // Two frames before the second choice and three after make 1.25 s. Had the timer restarted, it
  // would stand at 0.75 and the screen would still be chapters.
  h.Frame(kDt);
  EXPECT_EQ(h.scene(), "game2") << "the timer was not reset";
}

TEST_F(ChapterScreen, TheThirdChapterWaitsForItsScene) {
  EXPECT_FALSE(h.Shown("BtnChapter3"));
  // The button is hidden and Click throws for an object that is not active, so the method is
  // called directly.
  h.Component<selectchapter>("Chapters").Chapter3();
  h.Frames(5, kDt);
  EXPECT_EQ(h.scene(), "game3");
}

}  // namespace
}  // namespace cw::test
