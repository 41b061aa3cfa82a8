// The character gallery: one model at a time, each walking on a turntable.
#include <gtest/gtest.h>

#include "platform/media.h"
#include "ui/ch_info.h"
#include "ui/menu_harness.h"

namespace cw::test {
namespace {

// Opens the gallery scene, clicks its buttons and checks which model shows, which animator flags
// are up and how the turntable moves. The fixture loads the scene and runs one frame before each
// test, so a test starts from the first model. Visible and Raised turn the state into lists, so
// comparing with a one-item list also proves that nothing else is shown or raised.
class Gallery : public ::testing::Test {
 protected:
  Gallery() {
    h.SceneNamed("infocharacter");
    h.Frame();
  }
  std::vector<std::string> Visible() {
    std::vector<std::string> out;
    for (const char* m : {"GrandMA", "GrandPA", "DogGrandPa"})
      if (h.Shown(m)) out.push_back(m);
    return out;
  }
  // The lookup finds inactive objects too, so the flags of a hidden model can be read.
  std::vector<std::string> Raised(const std::string& model) {
    std::vector<std::string> out;
    for (auto& [flag, on] : h.Component<Animator>(model).parameters())
      if (on) out.push_back(flag);
    return out;
  }
  MenuHarness h;
};

TEST_F(Gallery, TheGrannyIsShownFirstWalkingSilentlyWithHerCameraHidden) {
  EXPECT_EQ(Visible(), std::vector<std::string>{"GrandMA"});
  EXPECT_FALSE(h.Shown("CameraGrandMA"));
  EXPECT_EQ(Raised("GrandMA"), std::vector<std::string>{"walk"});
  EXPECT_EQ(h.Component<AudioSource>("GrandMA").volume, 0);
}

TEST_F(Gallery, EachChoiceShowsOneModelAndTheSonNone) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"BtnPa", {"GrandPA"}}, {"BtnDog", {"DogGrandPa"}}, {"BtnMa", {"GrandMA"}}, {"BtnSon", {}}};
  for (auto& [button, visible] : cases) {
    h.Click(button);
    EXPECT_EQ(Visible(), visible) << button;
  }
}

TEST_F(Gallery, TheDogKeepsItsStepsAndWritesItsLine) {
  h.Click("BtnDog");
  h.Frame();
  EXPECT_EQ(Raised("DogGrandPa"), std::vector<std::string>{"isWalking2"});
  EXPECT_EQ(h.Component<AudioSource>("DogGrandPa").volume, 1);
  EXPECT_EQ(h.Count("log", "text", "111"), 1);
  EXPECT_FALSE(h.Shown("CameraDogPA"));
}

TEST_F(Gallery, TheTurntableTurnsFortyDegreesASecond) {
  auto& ma = h.Component<ChInfoMa>("GrandMA");
  const float before = ma.Yrot;
  // Sixty frames of 1/60 s at 40 degrees a second add 40; the tolerance covers float rounding in
  // the sum. The angle check below does not wrap at 360, so it needs Yrot to stay within one turn.
  h.Seconds(1.0f);
  EXPECT_NEAR(ma.Yrot - before, 40.0f, 0.01f);
  EXPECT_NEAR(h.Get("GrandMA").transform().eulerAngles().y, ma.Yrot, 0.05f);
}

TEST_F(Gallery, AFlagIsRaisedAloneAndOnlyWhenItChanges) {
  h.Click("BtnMaIdle");
  EXPECT_EQ(Raised("GrandMA"), std::vector<std::string>{"idle"});
  // Counted after the first click, so the comparison sees just what the repeated click adds to the
  // journal.
  const auto sets = h.Events("anim").size();
  h.Click("BtnMaIdle");
  EXPECT_EQ(h.Events("anim").size(), sets) << "the same flag again does nothing";
  h.Click("BtnPa");
  h.Click("BtnMa");
  EXPECT_EQ(Raised("GrandMA"), std::vector<std::string>{"walk"}) << "shown again, it walks anew";
}

TEST_F(Gallery, BackReturnsToTheMainMenu) {
  h.Click("BtnBackMenu");
  h.Frame();
  EXPECT_EQ(h.scene(), "main");
}

}  // namespace
}  // namespace cw::test
