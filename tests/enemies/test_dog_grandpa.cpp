// The dog: following the grandpa, its posts and what the player carries, its sight and speeds, the
// meat, its catch and the chapter restart. The machine it shares is covered by the granny's tests.

#include "enemies/dog_grandpa.h"
#include "enemies/pursuer_scene.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

const Vec3 kPosts[] = {{-15, 0, -15}, {15, 0, -15}, {-15, 0, 15}, {15, 0, 15}};

struct Village {
  Json dog = At(0, 0, 0);
  float dogYaw = 0;
  Json player = At(0, 1, -20);
  Json grandpa = At(5, 0, 5);
  std::optional<Json> meat;
  bool door = true;
  bool locked = false;  // a locked Door on "doorKeyDark" (with the doors in the build)
  std::string Text() const {
    HouseScene scene;
    scene.name = "village";
    scene.player = player;
    scene.objects.push_back(Json{{"name", "GrandPA"}, {"position", grandpa}});
    for (int i = 0; i < 4; ++i)
      scene.objects.push_back(Marker("DogPos" + std::to_string(i), At(kPosts[i].x, kPosts[i].y, kPosts[i].z)));
    if (door) {
      Json d = Marker("doorKeyDark", At(20, 0, 0));
      if (locked) d["components"] = Json::array({Json{{"type", "Door"}, {"Lock", true}, {"LockNameKey", "KeyDark"}}});
      scene.objects.push_back(d);
    }
    if (meat) scene.objects.push_back(Json{{"name", "gm_meat"}, {"position", *meat}});
    scene.objects.push_back(PursuerAt("enemies/DogPA", "DogGrandpa", dog, dogYaw));
    return scene.Text();
  }
};

class DogTest : public ::testing::Test {
 protected:
  void Load(const Village& village) {
    h.Scene(village.Text());
    h.Frame();
  }
  DogGrandpa& dog() { return h.Component<DogGrandpa>("DogPA"); }
  float speed() { return h.Component<NavMeshAgent>("DogPA").speed; }
  Harness h;
};

TEST_F(DogTest, FollowsTheGrandpaAtWalkingSpeedInEveryMode) {
  G::GameMode = 2;
  G::PlayerHide = 1;  // out of the story here
  Load(Village{});
  EXPECT_EQ(DogGrandpa::PositionGo, Vec3(5, 0, 5));
  EXPECT_FLOAT_EQ(speed(), 3.6f);
  EXPECT_EQ(dog().AngleSee, 240);
  EXPECT_EQ(h.Find("DogPos0"), nullptr) << "the post markers go";
  // He moves on; arriving near the old place the dog takes his new one at once.
  h.Get("GrandPA").transform().SetPosition(Vec3(-8, 0, 6));
  h.Seconds(6);
  EXPECT_EQ(DogGrandpa::PositionGo, Vec3(-8, 0, 6));
}

struct DogSightCase {
  const char* what;
  int mode;
  Json player;
  bool seen;
};

class DogSight : public DogTest, public ::testing::WithParamInterface<DogSightCase> {};

TEST_P(DogSight, AnyDirectionWithinTwelveBlindSectorOnlyWhenEasy) {
  G::GameMode = GetParam().mode;
  Village v;
  v.player = GetParam().player;
  Load(v);
  EXPECT_EQ(G::DogSee, GetParam().seen ? 1 : 0) << GetParam().what;
  EXPECT_FLOAT_EQ(speed(), GetParam().seen ? 9.0f : 3.6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DogSight,
                         ::testing::Values(DogSightCase{"classic, behind at 20", 1, At(0, 1, -20), true},
                                           DogSightCase{"easy, behind at 20", 3, At(0, 1, -20), false},
                                           DogSightCase{"easy, behind at 11.5", 3, At(0, 1, -11.5f), true},
                                           DogSightCase{"ghost, close", 0, At(0, 1, 3), false}));

TEST_F(DogTest, PostsFollowTheDoorAndWhatThePlayerCarries) {
  G::GameMode = 0;
  G::game2_PosGrandPA = 1;
  Load(Village{});
  auto& d = dog();
  int hits[4] = {0, 0, 0, 0};
  for (int i = 0; i < 200; ++i) {
    d.GeneratePosition();
    for (int p = 0; p < 4; ++p)
      if (DogGrandpa::PositionGo == kPosts[p]) ++hits[p];
  }
  for (int p = 0; p < 4; ++p) EXPECT_GT(hits[p], 20) << "an open dark door: all four posts, post " << p;
  G::SelectObject = "canoePaddle";
  for (int i = 0; i < 20; ++i) {
    d.GeneratePosition();
    EXPECT_EQ(DogGrandpa::PositionGo, kPosts[2]);
  }
  G::SelectObject = "Wood";
  d.GeneratePosition();
  EXPECT_EQ(DogGrandpa::PositionGo, kPosts[3]);
}

TEST_F(DogTest, MeatDrawsItEatsAndTakingTheMeatEndsTheMeal) {
  G::GameMode = 0;
  G::game2_meatCoor = Vec3(-20, 0, 20);
  Village v;
  v.meat = At(5, 0, 0);
  v.player = At(0, 1, -8);
  Load(v);
  ASSERT_EQ(dog().State, 5);
  EXPECT_FLOAT_EQ(speed(), 3.0f);
  EXPECT_NEAR(dog().TimerEat, 60, 0.05f);
  h.Frame();
  ASSERT_EQ(h.Events("hint").size(), 1u);
  EXPECT_EQ(h.Events("hint")[0]["text"], "I have some time\n while the dog is eating meat.");
  h.Seconds(4);
  EXPECT_EQ(dog().AnimT2, "isEat");

  // A stun next to the meat lasts one frame: the meat test puts it back to eating.
  GameObject* bullet = h.engine().Instantiate("bullet");
  dog().OnTriggerEnter(*bullet->GetComponent<Collider>());
  EXPECT_EQ(dog().State, 2);
  h.Frame();
  EXPECT_EQ(dog().State, 5);

  h.Get("gm_meat").transform().SetPosition(Vec3(0, 0, 15));  // taken away
  h.Frames(2);
  EXPECT_EQ(dog().State, 0);
  EXPECT_FLOAT_EQ(speed(), 9.0f);
  EXPECT_EQ(h.Get("gm_meat").transform().position(), Vec3(-20, 0, 20)) << "back where it lay at the start";
}

// With the dark door open the player respawns and the dog goes back to where it started.
TEST_F(DogTest, CatchKicksAtOneAndAHalfAndRespawnsFourSecondsLaterWithoutAdverts) {
  G::GameMode = 2;  // the dog ignores hard mode
  Village v;
  v.dog = At(3, 0, 3);
  v.player = At(3, 1, 4.5f);
  Load(v);
  ASSERT_EQ(dog().State, 3);
  EXPECT_EQ(h.Count("sound", "resource", "sound/soundDogAttack"), 1);
  EXPECT_EQ(G::tCanvasBlood, 1) << "blood from the first blow";
  h.Seconds(1.4f);
  EXPECT_EQ(dog().State, 3);
  h.Seconds(0.15f);
  EXPECT_EQ(dog().State, 4);
  h.Seconds(3.9f);
  EXPECT_EQ(G::Death, 0);
  h.Seconds(0.15f);
  EXPECT_EQ(G::Death, 1);
  EXPECT_NE(dog().State, 3);
  EXPECT_NE(dog().State, 4);
  EXPECT_EQ(AdvertRequests(h), 0);
  EXPECT_EQ(h.engine().activeSceneName(), "village");
  EXPECT_LT(Distance(h.Get("DogPA").transform().position(), Vec3(3, 0, 3)), 0.2f);
  EXPECT_LT(Distance(h.Get("FPSController").transform().position(), Vec3(0, 1, -20)), 0.2f);
}

// While the dark door is locked: two posts only, and a catch restarts the chapter.
TEST_F(DogTest, LockedDarkDoorNarrowsThePatrolAndACatchRestartsTheChapter) {
  G::GameMode = 1;
  G::game2_PosGrandPA = 1;
  Village v;
  v.locked = true;
  v.dog = At(3, 0, 3);
  v.player = At(3, 1, 4.5f);
  Load(v);
  auto& d = dog();
  for (int i = 0; i < 100; ++i) {
    d.GeneratePosition();
    EXPECT_TRUE(DogGrandpa::PositionGo == kPosts[0] || DogGrandpa::PositionGo == kPosts[1]);
  }
  ASSERT_EQ(d.State, 3);
  try {
    h.Seconds(5.6f);
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("'game2'"), std::string::npos) << e.what();  // before its scene exists
  }
  EXPECT_EQ(G::Death, 1);
  EXPECT_EQ(h.Count("instantiate", "resource", "UI/PanelLoad"), 1);
}

TEST_F(DogTest, StunLastsFiveSeconds) {
  G::GameMode = 0;
  Load(Village{});
  GameObject* bullet = h.engine().Instantiate("bullet");
  dog().OnTriggerEnter(*bullet->GetComponent<Collider>());
  EXPECT_EQ(dog().TimerDie, 5);
  h.Seconds(4.9f);
  EXPECT_EQ(dog().State, 2);
  h.Seconds(0.2f);
  EXPECT_NE(dog().State, 2);
}

}  // namespace
}  // namespace cw::test
