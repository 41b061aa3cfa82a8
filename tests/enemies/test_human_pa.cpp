// The grandpa: home, the call, the search and the walk home, his sight in hard mode, his catch.
// The machine he shares with the granny is covered by her tests.

#include "enemies/human_pa.h"
#include "enemies/pursuer_scene.h"
#include "platform/physics.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

// Both the PosGrandPA marker and the default start in Load use this spot. A test that starts him
// elsewhere still has his home here.
const Vec3 kHome(10, 0, 10);

Json Grandpa(Json position, float yaw) {
  return PursuerAt("enemies/GrandPA", "HumanPa", position, yaw, Json{{"interstitialAds", "Ads"}});
}

class GrandpaTest : public ::testing::Test {
 protected:
  // One frame runs before this returns, so the mode has to be set first, and a player within reach
  // is already caught when the test goes on.
  void Load(Json player, Json grandpa = At(10, 0, 10), float yaw = 0, std::vector<Json> extra = {}) {
    HouseScene scene;
    scene.player = player;
    scene.objects.push_back(Marker("PosGrandPA", At(kHome.x, kHome.y, kHome.z)));
    scene.objects.push_back(Grandpa(grandpa, yaw));
    for (auto& o : extra) scene.objects.push_back(o);
    h.Scene(scene.Text());
    h.Frame();
  }
  HumanPa& pa() { return h.Component<HumanPa>("GrandPA"); }
  Vec3 at() { return h.Get("GrandPA").transform().position(); }
  Harness h;
};

// Ghost mode keeps sight out of it, so nothing but a call could send him off during the 20 s.
TEST_F(GrandpaTest, StaysIdleAtHomeWithoutSightOrCall) {
  G::GameMode = 0;
  Load(At(-10, 1, -10));
  EXPECT_EQ(h.engine().Find("PosGrandPA"), nullptr) << "the marker goes";
  h.Seconds(20);
  EXPECT_EQ(pa().State, 0);
  EXPECT_TRUE(HumanPa::CameraPosition);
  EXPECT_LT(Distance(at(), kHome), 0.1f);
  EXPECT_EQ(pa().AnimT2, "idle");
}

TEST_F(GrandpaTest, ACallSendsHimToThePlayerThenHeSearchesAndWalksHome) {
  G::GameMode = 0;
  Load(At(-10, 1, -10));
  // State2 is a one-shot request: the next frame copies the player's position into PositionGo and
  // sets it back to 0. Another call must set it to 1 again.
  HumanPa::State2 = 1;
  h.Frame();
  EXPECT_EQ(HumanPa::State2, 0);
  EXPECT_LT(Distance(HumanPa::PositionGo, h.Get("FPSController").transform().position()), 1e-4f);
  h.Seconds(1);
  EXPECT_FALSE(HumanPa::CameraPosition) << "he has left home";
  EXPECT_EQ(pa().AnimT2, "walk");

  // A second call while he walks: the player's new place.
  h.Get("FPSController").transform().SetPosition(Vec3(-5, 1, -12));
  h.Frame();
  HumanPa::State2 = 1;
  h.Frame();
  EXPECT_LT(Distance(HumanPa::PositionGo, Vec3(-5, 1, -12)), 0.1f);

  for (int i = 0; i < 60 * 30 && pa().State != 1; ++i) h.Frame();
  ASSERT_EQ(pa().State, 1);
  const float searchStart = h.engine().time();
  while (pa().State == 1) h.Frame();
  EXPECT_NEAR(h.engine().time() - searchStart, 5, 0.05f);
  EXPECT_EQ(HumanPa::PositionGo, pa().DefaultPosition);
  // From the second call's spot home is about 26.6 in a straight line, so 20 s is enough for any
  // pace above roughly 1.4 a second.
  h.Seconds(20);
  EXPECT_TRUE(HumanPa::CameraPosition);
  EXPECT_LT(Distance(at(), kHome), 1.0f);
}

TEST_F(GrandpaTest, AGoalNextToHomeKeepsHimHome) {
  G::GameMode = 0;
  Load(At(-10, 1, -10));
  // A goal 1.5 from home counts as home: it is replaced by DefaultPosition and he stays in state
  // 0.
  HumanPa::PositionGo = kHome + Vec3(1.5f, 0, 0);
  h.Frame();
  EXPECT_EQ(HumanPa::PositionGo, pa().DefaultPosition);
  EXPECT_EQ(pa().State, 0);
}

TEST_F(GrandpaTest, HardModeSeesBehindHimWithinFifty) {
  G::GameMode = 2;
  // He faces +Z and the player is straight behind, 180 degrees off, so only a sight angle that
  // takes in the full circle finds him.
  Load(At(10, 1, -20), At(10, 0, 10), 0);  // 30 behind him
  EXPECT_EQ(G::PaSee, 1);
  EXPECT_EQ(pa().AngleSee, 180);
}

TEST_F(GrandpaTest, BulletStunsHimForTwoHundredSeconds) {
  G::GameMode = 0;
  Load(At(-10, 1, -10));
  GameObject* bullet = h.engine().Instantiate("bullet");
  ASSERT_NE(bullet, nullptr);
  // The trigger is called directly and no frame follows, so the time is still exactly 200.
  pa().OnTriggerEnter(*bullet->GetComponent<Collider>());
  EXPECT_EQ(pa().State, 2);
  EXPECT_EQ(pa().TimerDie, 200);
}

// He starts away from home; after the catch he stands at home. One advert, at 4 s, no log line.
TEST_F(GrandpaTest, CatchPutsHimHomeAndAsksOneAdvert) {
  G::GameMode = 1;
  // He is caught at the origin, about 14 from home, so ending within 0.5 of kHome shows that the
  // respawn moved him there and not to where he started.
  Load(At(0, 1, 1.5f), At(0, 0, 0), 0);
  ASSERT_EQ(pa().State, 3);
  h.Seconds(3.9f);
  EXPECT_EQ(AdvertRequests(h), 0);
  h.Seconds(0.2f);
  EXPECT_EQ(AdvertRequests(h), 1);
  h.Seconds(1.0f);
  EXPECT_EQ(AdvertRequests(h), 1);
  EXPECT_EQ(h.Count("log", "text", "show ads"), 0);
  EXPECT_EQ(G::Death, 1);
  EXPECT_LT(Distance(at(), kHome), 0.5f);
}

TEST_F(GrandpaTest, HardModeCatchLoadsHisBadEnd) {
  G::GameMode = 2;
  Load(At(0, 1, 1.5f), At(0, 0, 0), 0);
  try {
    h.Seconds(5.1f);
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("'badend'"), std::string::npos) << e.what();
  }
  // His ending is number 1, where the granny's catch writes 0.
  EXPECT_EQ(G::BadEndNumber, 1);
  EXPECT_EQ(G::Death, 1);
  // If the scene loaded, its event must appear once; if the load threw, there must be none.
  EXPECT_EQ(h.Count("scene", "name", "badend"), h.engine().activeSceneName() == "badend" ? 1 : 0);
}

}  // namespace
}  // namespace cw::test
