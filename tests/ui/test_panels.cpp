// The in-game panels: the settings panel's sensitivity steps, each saved at once; the death,
// safe-zone, finish and continue panels; the captions on signs.
#include <gtest/gtest.h>

#include "common/on_canvas.h"
#include "platform/device.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"
#include "ui/menu_harness.h"
#include "ui/panel_setup.h"
#include "ui/finish_ui.h"
#include "ui/panel_death.h"
#include "ui/panels.h"

namespace cw::test {
namespace {

// A play scene as far as the panels need one: the text table, a canvas and the settings icon.
constexpr const char* kPlay = R"([
  {"name": "GameManager", "components": [{"type": "VariblesGlobalText"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"template": "UI/IcoSetup"}]}
])";

// Plus and Minus are static, so no scene is needed. The top step is not symmetrical: 2.0 goes up
// to 3.0, but 3.0 comes down to 2.95. Minus stops at 0.05 yet does not pull a large value down to
// 3, so 50 becomes 49.95.
TEST(SensitivitySteps, PlusAndMinusStepByTwentiethsWithThreeOnTop) {
  struct Case {
    float from;
    bool plus;
    float to;
  };
  const Case cases[] = {
      {0.4f, true, 0.45f},  {1.95f, true, 2.0f},  {2.0f, true, 3.0f},   {3.0f, true, 3.0f},
      {3.0f, false, 2.95f}, {0.05f, false, 0.05f}, {0.1f, false, 0.05f}, {0.45f, false, 0.4f},
      // halves go to the even hundredth: 0.075 + 0.05 is exactly 0.125
      {0.075f, true, 0.12f},
      // odd values from a save document follow the same rules
      {-5.0f, false, 0.05f}, {50.0f, true, 3.0f},  {50.0f, false, 49.95f}, {0.123f, true, 0.17f},
  };
  // The comparison is exact, with no tolerance: a result must be the very float that the
  // two-decimal literal gives. 0.123 + 0.05 = 0.173, for example, has to come back as 0.17f.
  for (const auto& c : cases)
    EXPECT_EQ(c.plus ? PanelSetup::Plus(c.from) : PanelSetup::Minus(c.from), c.to) << c.from << (c.plus ? " +" : " -");
}

TEST(SensitivitySteps, EveryValueUpToTwoIsAMultipleOfAStep) {
  float v = 0.05f;
  // The start, 0.05, is step 1 of 20ths, so the first press gives k = 2 (0.1) and the last k = 40
  // (2.0).
  for (int k = 2; k <= 40; ++k) {
    v = PanelSetup::Plus(v);
    // Each press starts from the previous result, so any rounding error would pile up over 39
    // presses; dividing k by 20 anew gives a value free of it. ASSERT stops at the first wrong
    // step, since the later ones build on it.
    ASSERT_EQ(v, static_cast<float>(k / 20.0)) << "step " << k;
  }
  EXPECT_EQ(PanelSetup::Plus(v), 3.0f);
}

class SettingsPanel : public ::testing::Test {
 protected:
  std::filesystem::path save() { return h.dataDir() / "saves" / "save.txt.json"; }
  // Opens the panel the way each place offers it: by a button in the real main menu, by the icon
  // in the small play scene, which is loaded under the given name. The frame before the click lets
  // the scene start, the one after it lets the panel start.
  void OpenIn(const std::string& scene) {
    if (scene == "main")
      h.SceneNamed("main");
    else
      h.Scene(kPlay, scene);
    h.Frame();
    h.Click(scene == "main" ? "BtnSettings" : "IcoSetup");
    h.Frame();
  }
  MenuHarness h;
};

TEST_F(SettingsPanel, ItShowsTheValueAndItsLabels) {
  OpenIn("game");
  // Nothing has been saved yet in this test, so this is the starting value.
  EXPECT_EQ(h.LabelText("TextSensitivity"), "0.4");
  EXPECT_EQ(h.LabelText("TextTitleSens"), "Sensibility");
  EXPECT_EQ(h.LabelText("MainMenuText"), "MAIN MENU");
  EXPECT_EQ(h.Find("PanelSetup")->parent()->name(), "Canvas");
}

TEST_F(SettingsPanel, EveryPressIsShownAndSaved) {
  OpenIn("game");
  const std::pair<const char*, const char*> presses[] = {
      {"BtnSensPlus", "0.45"}, {"BtnSensPlus", "0.5"}, {"BtnSensMinus", "0.45"}};
  for (auto [button, shown] : presses) {
    h.Click(button);
    EXPECT_EQ(h.LabelText("TextSensitivity"), shown);
    // No frame runs between the click and these checks, so label and document must both change
    // within the press. The whole document is compared, field order and number format included.
    EXPECT_EQ(ReadFile(save()), std::string(R"({"Sensitivity":)") + shown +
                                    R"(,"Level":0,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
  }
}

TEST_F(SettingsPanel, InTheMainMenuTheMainMenuButtonOnlyCloses) {
  OpenIn("main");
  h.Click("BtnMainMenu");
  h.Frame();
  EXPECT_EQ(h.scene(), "main");
  EXPECT_FALSE(h.Shown("PanelSetup"));
  EXPECT_FALSE(h.Shown("PanelLoad"));
}

TEST_F(SettingsPanel, InAPlaySceneItShowsTheOverlayAndLoadsTheMenu) {
  OpenIn("game");
  h.Click("BtnMainMenu");
  // Looked at before the next frame, because that frame replaces the scene and the overlay with
  // it.
  EXPECT_TRUE(h.Shown("PanelLoad"));
  h.Frame();
  EXPECT_EQ(h.scene(), "main");
}

TEST_F(SettingsPanel, EachPressOfTheIconAddsAPanelAndCloseRemovesOne) {
  OpenIn("game");
  // OpenIn has already pressed the icon once, so this is the second panel.
  h.Click("IcoSetup");
  h.Frame();
  auto panels = [&] {
    int n = 0;
    // Counted by name over the whole scene, as Shown could not tell one panel from two.
    for (GameObject* o : h.engine().scene().AllObjects()) n += o->name() == "PanelSetup";
    return n;
  };
  EXPECT_EQ(panels(), 2);
  h.Click("BtnCloseSetup");
  h.Frame();
  EXPECT_EQ(panels(), 1);
}

TEST(DeathPanel, TheWayBackIsOfferedAfterFiveSeconds) {
  MenuHarness h;
  h.Scene(kPlay, "badend");
  h.Frame();
  CreateOnCanvas(h.engine(), "UI/PanelDeath", "mPanelDead");  // as the bad ends put it up
  h.Frame(0.25f);  // its start
  EXPECT_EQ(h.LabelText("TextMainMenu"), "MAIN MENU");
  // The frame above already counts: 0.25 + 18 * 0.25 = 4.75 s, and one more makes 5 s. Quarters
  // are exact in binary, so the sum lands on the limit without rounding.
  h.Frames(18, 0.25f);
  EXPECT_FALSE(h.Shown("MainMenu")) << "4.75 s";
  h.Frame(0.25f);
  EXPECT_TRUE(h.Shown("MainMenu")) << "5 s";
  h.Click("MainMenu");
  h.Frame();
  EXPECT_EQ(h.scene(), "main");
}

TEST(SafeZonePanel, ItAsksForARatingThroughTheStorePage) {
  MenuHarness h;
  h.Scene(kPlay, "game");
  h.Frame();
  h.engine().Instantiate("UI/PanelSafeZone");
  h.Frame();
  EXPECT_EQ(h.LabelText("TextRateSafe"), VariblesGlobalText::Text34);
  EXPECT_EQ(h.LabelText("TextCloseBtn"), VariblesGlobalText::Text32);
  EXPECT_EQ(h.LabelText("TextRateSafe2"), VariblesGlobalText::Text35);
  EXPECT_EQ(h.LabelText("TextRateZone68"), VariblesGlobalText::Text33);
  h.Click("BtnRateSafe");
  ASSERT_EQ(h.Events("url").size(), 1u);
  EXPECT_EQ(h.Events("url")[0]["address"], "market://details?id=com.creakwood.game");
  h.Click("BtnCloseRate");
  h.Frame();
  EXPECT_FALSE(h.Shown("PanelSafeZone"));
}

TEST(FinishAndContinue, TheirButtonsLeaveAsTheyShould) {
  MenuHarness h;
  h.Scene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}]},
              {"name": "Panel", "components": [{"type": "FinishUi"}, {"type": "PanelLoad2"}]}])", "final");
  h.Frame();
  // The scene holds no buttons, so the handlers are called directly on the components.
  h.Component<FinishUi>("Panel").RateGame();
  EXPECT_EQ(h.Events("url").at(0)["address"], "market://details?id=" + h.engine().device().applicationIdentifier());
  h.Component<FinishUi>("Panel").ButtonMainMenu();
  EXPECT_TRUE(h.Shown("PanelLoad"));
  h.Frame();
  EXPECT_EQ(h.scene(), "main");
  h.Scene(R"([{"name": "Panel", "components": [{"type": "PanelLoad2"}]}])", "continue");
  h.Component<PanelLoad2>("Panel").btnContinue();
  h.Frame();
  EXPECT_EQ(h.scene(), "game");
}

TEST(Pictures, ACaptionTakesTheSlotOfItsNumber) {
  const std::pair<int, std::string> cases[] = {
      {1, "The world is a dangerous place to live, \nnot because of the people who are evil,\n but because of "
          "the people who don't \ndo anything about it."},
      {3, "Workbench"}, {4, "Went\n fishing"}, {5, "Village\n BRACKENLEA"}, {6, "We are not waiting for you!"},
      {7, "MY MOM\n AND DAD"}, {0, "authored"}, {8, "authored"}};
  for (auto& [number, text] : cases) {
    // A new harness for each number, so every sign starts from its authored text; 0 and 8 have no
    // caption and must keep it.
    Harness h;
    h.Scene(R"([{"name": "T", "components": [{"type": "VariblesGlobalText"}]},
                {"name": "Sign", "components": [{"type": "TextMesh", "text": "authored"},
                                                {"type": "Pictures", "Number": )" + std::to_string(number) + "}]}]");
    h.Frame();
    EXPECT_EQ(h.Component<TextMesh>("Sign").text, text) << number;
  }
}

}  // namespace
}  // namespace cw::test
