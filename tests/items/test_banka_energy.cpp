// Energy-drink cans and the icon that drinks them.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Takes two energy-drink cans and drinks them through the icon, checking the can count, the
// effect's timer, the counter text and the icon's life. The count and timer are static game state,
// while the text and icon belong to the scene, so the two are checked separately. A tap takes two
// frames: the press is routed in the first, the release in the second.
constexpr float kDt = 0.05f;
using G = VariblesGlobal;

constexpr const char* kCans = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}]},
  {"name": "FPSController"},
  {"name": "can1", "position": [0, 0, 2], "components": [{"type": "BankaEnergy"}]},
  {"name": "can2", "position": [1, 0, 2], "components": [{"type": "BankaEnergy"}]}
])";

class EnergyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VariblesGlobalText::Text57 = "You found an energy drink. Drink increases the speed.";
    h.Scene(kCans);
    h.Frame(kDt);
  }
  void Tap(const std::string& can) {
    h.Press(can);
    h.Frame(kDt);
    h.Release();
    h.Frame(kDt);
  }
  std::string CountText() { return h.Component<Text>("TextBankaEnergy").text; }
  // Counts creation events in the journal, so an icon made twice would show even if one had since
  // gone.
  int Icons() { return h.Count("instantiate", "resource", "UI/IcoBankaEnergy"); }
  Harness h;
};

TEST_F(EnergyTest, CansAreCountedOnOneIcon) {
  Tap("can1");
  EXPECT_EQ(G::BankaEnergy, 1);
  EXPECT_EQ(G::SelectObject, "") << "a can is not held";
  EXPECT_EQ(h.engine().scene().FindIncludingInactive("can1"), nullptr);
  GameObject* icon = h.Find("IcoBankaEnergy");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->parent()->name(), "Canvas");
  // The first take creates the icon, and its text is read a frame later; the second take needs no
  // such frame.
  h.Frame(kDt);
  EXPECT_EQ(CountText(), "1");
  EXPECT_EQ(h.Count("hint", "text", VariblesGlobalText::Text57), 1);

  h.Press("can2");
  h.Frame(kDt);
  h.Release();
  h.Frame(kDt);
  EXPECT_EQ(G::BankaEnergy, 2);
  EXPECT_EQ(CountText(), "2") << "updated in the take itself";
  EXPECT_EQ(Icons(), 1);
  EXPECT_EQ(h.Events("hint").size(), 1u) << "the first box is still open";
}

TEST_F(EnergyTest, OneDrinkAtATimeAndTheLastCanTakesTheIcon) {
  Tap("can1");
  Tap("can2");
  h.Frame(kDt);
  h.Run("click IcoBankaEnergy");
  EXPECT_EQ(G::BankaEnergy, 1);
  EXPECT_FLOAT_EQ(G::BankaEnergyTime, 60);
  EXPECT_EQ(CountText(), "1");
  EXPECT_EQ(h.Count("sound", "resource", "Sound/SoundDrink"), 1);

  for (float left : {60.0f, 1.5f}) {  // running, then fading: neither may be cut short
    SCOPED_TRACE(left);
    // Set by hand to stand inside each phase; a refused click must leave both the can and the
    // remaining time alone.
    G::BankaEnergyTime = left;
    h.Run("click IcoBankaEnergy");
    EXPECT_EQ(G::BankaEnergy, 1);
    EXPECT_FLOAT_EQ(G::BankaEnergyTime, left);
  }

  G::BankaEnergyTime = 0;
  h.Run("click IcoBankaEnergy");
  EXPECT_EQ(G::BankaEnergy, 0);
  EXPECT_FLOAT_EQ(G::BankaEnergyTime, 60);
  // The count reaches zero in the click; the icon is looked for after one more frame.
  h.Frame(kDt);
  EXPECT_EQ(h.Find("IcoBankaEnergy"), nullptr);
}

}  // namespace
}  // namespace cw::test
