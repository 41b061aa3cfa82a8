// Hiding in a cabinet: the tap, the refusal while seen, coming out, the granny's share of hides,
// and the pulsing camera icon.

#include <algorithm>

#include "enemies/human_ma.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "player/camera_hide.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

// The cabinet stands at the origin and the player at the same height on the z axis, so playerZ is
// the distance between them. std::to_string writes six decimals, which turns 3.9f into 3.900000.
std::string CabinetScene(float playerZ) {
  return R"([
    {"name": "Manager", "components": [{"type": "VariblesGlobalText"}]},
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
    {"template": "player/FPSController", "position": [0, 1, )" + std::to_string(playerZ) + R"(]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
    {"name": "Cabinet", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [1, 2, 0.6]}, {"type": "Camera", "depth": 1}, {"type": "CameraHide"}]}
  ])";
}

class Cabinet : public ::testing::Test {
 protected:
  void Load(float playerZ = 3) {
    h.Scene(CabinetScene(playerZ));
    h.Frame();
  }
  // The press and the release each get a frame of their own, so the finger is down for hold
  // seconds plus the frame of the press.
  void Tap(float hold = 0.1f) {
    h.Press("Cabinet");
    h.Frame();
    h.Seconds(hold);
    h.Release();
    h.Frame();
  }
  // The cabinet carries its own camera, whose enabled state tells whether the view is from inside.
  bool CabinetView() { return h.Component<Camera>("Cabinet").enabled(); }
  Harness h;
};

TEST_F(Cabinet, TapHidesAndTheControlBringsHimOut) {
  Load();
  EXPECT_FALSE(CabinetView());
  Tap();
  EXPECT_EQ(G::PlayerHide, 1);
  EXPECT_TRUE(CabinetView());
  EXPECT_EQ(h.Count("sound", "resource", "Sound/SoundCabinet"), 1);
  GameObject* control = h.Find("icoShowMe");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->parent()->name(), "Canvas");

  h.Run("click icoShowMe");
  h.Frame();
  EXPECT_EQ(G::PlayerHide, 0);
  EXPECT_FALSE(CabinetView());
  EXPECT_EQ(h.Find("icoShowMe"), nullptr);
}

struct TapCase {
  const char* what;
  float playerZ;
  float hold;
  bool hides;
};

class CabinetTap : public Cabinet, public ::testing::WithParamInterface<TapCase> {};

TEST_P(CabinetTap, WithinFourAndQuick) {
  Load(GetParam().playerZ);
  Tap(GetParam().hold);
  EXPECT_EQ(G::PlayerHide, GetParam().hides ? 1 : 0) << GetParam().what;
}

// 3.9 and 4.1 bracket the reach of four. The last case stands at 2, well within reach, so only the
// 0.35 s hold can refuse it.
INSTANTIATE_TEST_SUITE_P(Cases, CabinetTap,
                         ::testing::Values(TapCase{"near and quick", 3.9f, 0.1f, true},
                                           TapCase{"beyond reach", 4.1f, 0.1f, false},
                                           TapCase{"held too long", 2, 0.35f, false}));

TEST_F(Cabinet, RefusedWhileTheOldsSeeButNotForTheDog) {
  Load();
  h.Seconds(1);  // past the first 0.3 s, when the initial stamp of 0 would still count
  G::MaSee = 1;
  h.Press("Cabinet");
  h.Frame();
  G::MaSee = 0;  // she loses sight before the release: the refused press recorded nothing
  h.Release();
  h.Frame();
  EXPECT_EQ(G::PlayerHide, 0);
  // The assertion on the size also guards the index below: with no hint recorded, [0] would have
  // nothing to read.
  ASSERT_EQ(h.Events("hint").size(), 1u);
  EXPECT_EQ(h.Events("hint")[0]["text"], "You can not hide when you are within the olds' eyesight.");

  G::PaSee = 1;
  Tap();
  EXPECT_EQ(G::PlayerHide, 0);

  G::PaSee = 0;
  // Both other flags are 0 again here, so the dog's sight is the only thing that could refuse.
  G::DogSee = 1;
  Tap();
  EXPECT_EQ(G::PlayerHide, 1);
}

// About one hide in three sends the granny to the hiding place, whatever the seed.
TEST(CabinetNoise, CallsTheGrannyInAboutAThirdOfHides) {
  for (std::uint64_t seed : {1u, 7u, 1234u}) {
    RunOptions options;
    options.seed = seed;
    Harness h(options);
    h.Scene(CabinetScene(2));
    h.Frame();
    auto& cabinet = h.Component<CameraHide>("Cabinet");
    // Read once, because no frame runs between the hides and the exact comparison below depends on
    // the player staying put.
    const Vec3 player = h.Get("FPSController").transform().position();
    int called = 0;
    constexpr int kHides = 600;
    for (int i = 0; i < kHides; ++i) {
      // PositionGo is static and would keep the last call's target, so it is zeroed before each
      // hide. The player stands at z = 2, which keeps a call distinct from the reset value.
      HumanMa::PositionGo = Vec3(0);
      cabinet.HideMe();
      if (HumanMa::PositionGo == player) ++called;
    }
    // Of 600 hides about 200 should call her, and 0.06 accepts 164 to 236. One standard deviation
    // is about 11.5 calls, so the margin is roughly three of them.
    EXPECT_NEAR(called / static_cast<double>(kHides), 1.0 / 3.0, 0.06) << "seed " << seed;
    cabinet.CallGrandMA = false;
    HumanMa::PositionGo = Vec3(0);
    // At one in three, 30 hides without a call would happen by luck about five times in a million,
    // so silence here shows that the flag works.
    for (int i = 0; i < 30; ++i) cabinet.HideMe();
    EXPECT_EQ(HumanMa::PositionGo, Vec3(0)) << "a quiet cabinet never calls her";
  }
}

TEST(CameraIcon, PulsesBetween140And180) {
  Harness h;
  h.Scene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
               "children": [{"template": "UI/IcoCamera"}]}])");
  // Both start outside any plausible size, so the first frame replaces them.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 60 * 5; ++i) {
    h.Frame();
    const float size = h.Component<RectTransform>("IcoCamera").sizeDelta.x;
    low = std::min(low, size);
    high = std::max(high, size);
  }
  // Sizes are sampled once a frame and can miss the exact turning point, hence the margin of 1.5.
  EXPECT_NEAR(low, 140, 1.5f);
  EXPECT_NEAR(high, 180, 1.5f);
}

}  // namespace
}  // namespace cw::test
