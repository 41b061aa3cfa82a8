// The consent screen: one panel at a time, both answers saved, and the save document read first.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "state/varibles_global.h"
#include "ui/menu_harness.h"

namespace cw::test {
namespace {

// Drives the consent scene by its buttons and checks the visible panel, the stored answer and the
// save file. Open is separate from the constructor so that a test can write a save document first,
// which the screen then reads as it starts. The answer lands in AdmobNPA, 1 for a refusal and 0
// for consent, and accepting or agreeing leads on to the main menu.
class Consent : public ::testing::Test {
 protected:
  std::filesystem::path save() { return h.dataDir() / "saves" / "save.txt.json"; }
  void Open() {
    h.SceneNamed("Policy");
    h.Frame();
  }
  // Names are joined, so two panels open at once would give Panel1Panel2 and fail the comparison
  // with a single name.
  std::string VisiblePanel() {
    std::string out;
    for (const char* p : {"Panel1", "Panel2", "Panel3"})
      if (h.Shown(p)) out += p;
    return out;
  }
  MenuHarness h;
};

TEST_F(Consent, StartReadsTheSaveDocumentAndAsksTheQuestion) {
  WriteFile(save(), R"({"Sensitivity":0.7,"Level":1,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
  Open();
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, 0.7f);
  EXPECT_EQ(VariblesGlobal::Achievement1, 1);
  EXPECT_EQ(VisiblePanel(), "Panel1");
}

TEST_F(Consent, RefusingThenGoingBackAndAcceptingGivesConsent) {
  Open();
  h.Click("BtnNo");
  EXPECT_EQ(VariblesGlobal::AdmobNPA, 1);
  EXPECT_EQ(VisiblePanel(), "Panel3");
  EXPECT_TRUE(std::filesystem::exists(save())) << "the answer saved the document";
  h.Click("BtnPanel3Back");
  EXPECT_EQ(VisiblePanel(), "Panel1");
  h.Click("BtnYes");
  h.Frame();
  EXPECT_EQ(VariblesGlobal::AdmobNPA, 0);
  EXPECT_EQ(h.scene(), "main");
}

TEST_F(Consent, AgreeingAfterARefusalKeepsItRefused) {
  Open();
  h.Click("BtnNo");
  // Agree on this panel moves on without touching the answer: AdmobNPA stays 1, whereas BtnYes
  // sets it to 0.
  h.Click("BtnPanel3Agree");
  h.Frame();
  EXPECT_EQ(h.scene(), "main");
  EXPECT_EQ(VariblesGlobal::AdmobNPA, 1);
}

TEST_F(Consent, ThePartnersListGoesBackToTheQuestionWithNothingSaved) {
  Open();
  h.Click("BtnPartners");
  EXPECT_EQ(VisiblePanel(), "Panel2");
  h.Click("BtnPanel2Back");
  EXPECT_EQ(VisiblePanel(), "Panel1");
  // The data folder is new for each harness, so a file here could come just from this visit.
  EXPECT_FALSE(std::filesystem::exists(save()));
}

TEST_F(Consent, ThePrivacyButtonOpensThePolicyPageAndStays) {
  Open();
  h.Click("BtnPolicyWeb");
  ASSERT_EQ(h.Events("url").size(), 1u);
  EXPECT_EQ(h.Events("url")[0]["address"], h.engine().settings().Get("privacyPolicyAddress"));
  EXPECT_EQ(VisiblePanel(), "Panel1");
}

TEST_F(Consent, OddSavedValuesAreReadAsTheyAreAndTheScreenStillWorks) {
  WriteFile(save(), R"({"Sensitivity":50,"Level":-3,"Achievement1":7,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
  Open();
  // Neither -3 nor 50 is clamped on reading. The Achievement1 value of 7 is checked later through
  // the menu, where its tick must show.
  EXPECT_EQ(VariblesGlobal::Level, -3);
  EXPECT_EQ(VariblesGlobal::Sensitivity, 50.0f);
  h.Click("BtnYes");
  h.Frames(2);
  EXPECT_EQ(h.scene(), "main");
  h.Click("BtnAchievements");
  h.Frame();
  EXPECT_TRUE(h.Shown("Acheck1")) << "any value but 0 counts as earned";
}

TEST_F(Consent, ABrokenSaveDocumentLeavesTheDefaults) {
  WriteFile(save(), "{not json");
  // The text is not valid JSON, so opening must get past the parse failure and still ask the
  // question.
  Open();
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, 0.4f);
  EXPECT_EQ(VisiblePanel(), "Panel1");
}

}  // namespace
}  // namespace cw::test
