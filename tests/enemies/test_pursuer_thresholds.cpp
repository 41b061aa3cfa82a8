// The pursuers' thresholds on their boundaries, for the granny, the grandpa and the dog: the near
// sight behind them, the sight memory and the catch distance, each at the value and just past it.
#include <functional>

#include "enemies/dog_grandpa.h"
#include "enemies/human_ma.h"
#include "enemies/human_pa.h"
#include "enemies/pursuer_scene.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

struct PursuerCase {
  const char* object;
  int mode;        // one in which straight behind is outside the view angle
  float nearSight;
  float memory;
  int* seen;       // its sight flag
  std::function<void(HouseScene&)> build;
};

const PursuerCase kPursuers[] = {
    {"GrandMA", 1, 7, 1, &G::MaSee, [](HouseScene& s) { s.objects.push_back(Granny(At(0, 0, 0), 0)); }},
    {"GrandPA", 1, 7, 1, &G::PaSee,
     [](HouseScene& s) {
       s.objects.push_back(Marker("PosGrandPA", At(0, 0, 0)));
       s.objects.push_back(PursuerAt("enemies/GrandPA", "HumanPa", At(0, 0, 0), 0, Json{{"interstitialAds", "Ads"}}));
     }},
    {"DogPA", 3, 12, 4, &G::DogSee,
     [](HouseScene& s) {
       s.objects.push_back(Json{{"name", "GrandPA"}, {"position", At(5, 0, 5)}});
       for (int i = 0; i < 4; ++i) s.objects.push_back(Marker("DogPos" + std::to_string(i), At(i * 3.0f - 20, 0, -20)));
       s.objects.push_back(Marker("doorKeyDark", At(20, 0, 0)));
       s.objects.push_back(PursuerAt("enemies/DogPA", "DogGrandpa", At(0, 0, 0), 0));
     }},
};

class Thresholds : public ::testing::TestWithParam<PursuerCase> {
 protected:
  void SetUp() override {
    G::GameMode = GetParam().mode;
    HouseScene scene;
    scene.player = At(0, 1, -30);
    scene.floor = 80;
    GetParam().build(scene);
    h.Scene(scene.Text());
    h.Frame();
  }
  Pursuer& pursuer() { return *h.Get(GetParam().object).GetComponent<Pursuer>(); }
  // One sight test with the pursuer at the origin facing +Z and the player's origin at its height,
  // so the distance between them is exactly `z`.
  void LookWithPlayerAt(float z) {
    *GetParam().seen = 0;
    pursuer().State = 0;
    GameObject& self = h.Get(GetParam().object);
    self.transform().SetPosition(Vec3(0));
    self.transform().SetRotation(kIdentity);
    h.Get("FPSController").transform().SetPosition(Vec3(0, 0, z));
    pursuer().Update();
  }
  bool seen() const { return *GetParam().seen == 1; }
  Harness h;
};

TEST_P(Thresholds, NearSightBehindReachesExactlyItsDistance) {
  const float near = GetParam().nearSight;
  LookWithPlayerAt(-near);
  EXPECT_TRUE(seen()) << "straight behind at " << near;
  LookWithPlayerAt(-(near + 0.01f));
  EXPECT_FALSE(seen()) << "straight behind at " << near + 0.01f;
}

TEST_P(Thresholds, CatchesAtExactlyTwoAndNotBeyond) {
  LookWithPlayerAt(2.01f);
  EXPECT_TRUE(seen());
  EXPECT_NE(pursuer().State, 3) << "seen, not caught, at 2.01";
  LookWithPlayerAt(2.0f);
  EXPECT_TRUE(seen());
  EXPECT_EQ(pursuer().State, 3) << "caught at 2.0";
}

TEST_P(Thresholds, TheMemoryLastsExactlyItsTime) {
  const float memory = GetParam().memory;
  h.Get("FPSController").transform().SetPosition(Vec3(0, 1, 5));
  h.Get(GetParam().object).transform().SetRotation(kIdentity);
  h.Frame(0.01f);
  ASSERT_TRUE(seen());
  G::PlayerHide = 1;  // out of sight from here on
  const float half = (memory - 0.02f) / 2;
  h.Frame(half);
  h.Frame(half);
  EXPECT_TRUE(seen()) << "still remembered " << memory - 0.01f << " s after the last sight";
  h.Frame(0.02f);
  EXPECT_FALSE(seen()) << "forgotten " << memory + 0.01f << " s after it";
}

INSTANTIATE_TEST_SUITE_P(Pursuers, Thresholds, ::testing::ValuesIn(kPursuers),
                         [](const auto& info) { return std::string(info.param.object); });

}  // namespace
}  // namespace cw::test
