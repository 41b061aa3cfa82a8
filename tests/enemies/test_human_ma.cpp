// The granny: what she sees, her catch from first blow to respawn, the stun, the stuck test and
// her patrol. The grandpa and the dog run the same machine; their tests cover only what differs.

#include <cmath>
#include <functional>
#include <optional>

#include "enemies/human_ma.h"
#include "enemies/pursuer_scene.h"
#include "platform/media.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

constexpr float kPlayerY = 1;  // the rig's origin above the floor when placed

// The player at `distance` (3D, from her feet to his origin) and `angle` degrees off her facing +Z.
Json PlayerAround(float distance, float angle) {
  // The floor distance left once the height is taken out: for 20 it is sqrt(400 - 1), about
  // 19.975. `distance` must be greater than kPlayerY, or the root and the division below give no
  // usable number.
  const float flat = std::sqrt(distance * distance - kPlayerY * kPlayerY);
  const float a = glm::radians(angle);
  // The vertical part tilts the 3D angle toward 90; solve for the flat angle that gives `angle`.
  const float c = std::cos(a) * distance / flat;
  // She faces +Z, so his z must come out as distance * cos(angle). For 20 and 129 degrees that is
  // -12.59, which makes c -0.630 and the flat angle about 129.06. Near 0 and 180 degrees c leaves
  // [-1, 1], because the height alone keeps the 3D angle off the axis; the clamp then puts him
  // straight ahead or straight behind where acos would give NaN.
  const float flatAngle = std::acos(std::clamp(c, -1.0f, 1.0f));
  return At(flat * std::sin(flatAngle), kPlayerY, flat * std::cos(flatAngle));
}

// One placement of the player and whether she should see him. The labels below tie mode 0 to
// ghost, 1 to classic, 2 to hard and 3 to easy. Distance and angle go through PlayerAround, so
// both are 3D values.
struct SightCase {
  const char* what;
  int mode;
  float distance;
  float angle;
  bool wall;
  bool hidden;
  bool seen;
};

class GrannySight : public ::testing::TestWithParam<SightCase> {};

// Mode and hiding are set before the scene loads, because she gets a single frame in which to
// decide.
TEST_P(GrannySight, SeesByModeAngleDistanceAndLineOfSight) {
  const SightCase& c = GetParam();
  Harness h;
  G::GameMode = c.mode;
  G::PlayerHide = c.hidden ? 1 : 0;
  HouseScene scene;
  scene.player = PlayerAround(c.distance, c.angle);
  // The default floor is 50 square and ends 25 from her. The cases at 49 and 51 need ground under
  // the player, and 120 reaches out to 60.
  if (c.distance > 20) scene.floor = 120;
  scene.objects.push_back(Granny(At(0, 0, 0), 0));
  // The wall stands at z 3.5, from the floor up to 3 and 30 wide, so it cuts the line to a player
  // 6 away but would not come between her and one nearer than 3.4.
  if (c.wall) scene.objects.push_back(Box("Wall", At(0, 1.5f, 3.5f), At(30, 3, 0.2f)));
  h.Scene(scene.Text());
  h.Frame();
  EXPECT_EQ(G::MaSee, c.seen ? 1 : 0) << c.what;
  // Seeing him also makes his position her goal in the same frame. The unseen cases leave the goal
  // unchecked, since she may have picked one of her own.
  if (c.seen) {
    EXPECT_LT(Distance(HumanMa::PositionGo, h.Get("FPSController").transform().position()), 1e-4f);
  }
}

// Most limits are held from both sides by a pair of cases, such as 6.9 and 7.1 behind her or 129
// and 131 degrees in classic. The wall and hidden cases use 6 and 5, inside the near circle, so
// they also show that being close does not outweigh either one. When a limit changes, move both
// cases of its pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrannySight,
    ::testing::Values(SightCase{"in front, mid range", 1, 20, 10, false, false, true},
                      SightCase{"behind, just inside the near circle", 1, 6.9f, 180, false, false, true},
                      SightCase{"behind, just outside it", 1, 7.1f, 180, false, false, false},
                      SightCase{"in front at 49", 1, 49, 0, false, false, true},
                      SightCase{"in front at 51", 1, 51, 0, false, false, false},
                      SightCase{"classic, just inside 130", 1, 20, 129, false, false, true},
                      SightCase{"classic, just outside 130", 1, 20, 131, false, false, false},
                      SightCase{"easy, just inside 90", 3, 20, 89, false, false, true},
                      SightCase{"easy, just outside 90", 3, 20, 91, false, false, false},
                      SightCase{"hard, just inside 160", 2, 20, 159, false, false, true},
                      SightCase{"hard, just outside 160", 2, 20, 161, false, false, false},
                      SightCase{"ghost never sees", 0, 5, 0, false, false, false},
                      SightCase{"a wall between, near", 1, 6, 0, true, false, false},
                      SightCase{"hidden in plain view", 1, 5, 0, false, true, false}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a case name, so "easy, just
      // inside 90" becomes "easy__just_inside_90". Names must also be unique: two labels that
      // differ only in punctuation would collide. The cast matters because isalnum is undefined
      // for a negative char.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The catch, second by second: blow at once, kick at 1 s, advert at 4 s, respawn and advert at 5 s.
class GrannyCatch : public ::testing::Test {
 protected:
  // The player stands 1.5 in front of her, near enough to be caught in the first frame. The held
  // item and the energy time start with values the catch must clear, so the checks can tell a
  // reset from a field that was never set.
  void SetUp() override {
    G::SelectObject = "Screwdriver";
    G::BankaEnergyTime = 30;
    HouseScene scene;
    scene.player = At(0, 1, 1.5f);
    scene.objects.push_back(Granny(At(0, 0, 0), 0));
    // Between the spawn point and her start, so the respawned player is out of her sight.
    scene.objects.push_back(Box("Wall", At(0, 1.5f, -10), At(30, 3, 0.2f)));
    // The held screwdriver's world object, out of sight while it is held.
    scene.objects.push_back(Json{{"name", "gm_screwdriver"},
                                 {"position", At(10, 0.5f, 10)},
                                 {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", At(0.2f, 0.2f, 0.2f)}},
                                                             Json{{"type", "Screwdriver"}}})}});
    h.Scene(scene.Text());
  }
  HumanMa& granny() { return h.Component<HumanMa>("GrandMA"); }
  int Ads() { return AdvertRequests(h); }
  Harness h;
};

// The waits add up from the first frame and stop just before and just after each step, so a step
// that comes early fails as surely as one that comes late. Adding frames or seconds in the middle
// shifts the later checks.
TEST_F(GrannyCatch, RunsTheWholeTimelineOnce) {
  h.Frame();
  ASSERT_EQ(granny().State, 3);
  EXPECT_EQ(G::PlayerHide, 1);
  EXPECT_EQ(G::BankaEnergyTime, 0);
  EXPECT_TRUE(h.Get("CameraGrandMA").activeSelf());
  EXPECT_EQ(G::SelectObject, "Screwdriver");  // the blow has not landed yet

  h.Seconds(0.95f);
  EXPECT_EQ(granny().State, 3);
  h.Seconds(0.1f);
  ASSERT_EQ(granny().State, 4);
  EXPECT_EQ(G::SelectObject, "");
  EXPECT_EQ(G::tCanvasBlood, 1);
  EXPECT_EQ(h.Count("sound", "resource", "sound/kickSound"), 1);
  EXPECT_EQ(h.Count("sound", "resource", "sound/deadman"), 1);
  // Position and right axis are taken while the view has hardly begun to fall. The right axis
  // turns as the camera tips over, so reading it later would measure the fall against the wrong
  // direction.
  const Vec3 camBefore = h.Get("CameraGrandMA").transform().position();
  const Vec3 right = h.Get("CameraGrandMA").transform().right();
  EXPECT_FALSE(h.Component<Rigidbody>("CameraGrandMA").isKinematic);

  // The item began at (10, 0.5, 10), far from the drop point, so finding it there shows that the
  // kick moved it. Two frames are allowed for the drop to be carried out.
  h.Frames(2);
  const Vec3 drop = h.Get("FPSimpulse").transform().position();
  EXPECT_LT(Distance(h.Get("gm_screwdriver").transform().position(), drop + Vec3(0, 0, -0.1f)), 0.05f)
      << "the held item is left at the drop point";
  h.Seconds(0.5f);
  const Vec3 fell = h.Get("CameraGrandMA").transform().position() - camBefore;
  EXPECT_GT(glm::dot(fell, right), 0.5f) << "the kick pushes the view over along its right axis";
  EXPECT_EQ(Ads(), 0);
  h.Seconds(2.4f);  // 3.95 s after the blow
  EXPECT_EQ(Ads(), 0);
  h.Seconds(0.1f);
  EXPECT_EQ(Ads(), 1);
  EXPECT_EQ(h.Count("log", "text", "show ads"), 1);
  // The advert at 4 s comes before the respawn; the death is counted a second later, along with
  // the second advert.
  EXPECT_EQ(G::Death, 0);

  h.Seconds(1.0f);  // 5.05 s
  // Only the end of the catch is checked here, not which state follows, as she is free to go on
  // with her patrol at once.
  EXPECT_NE(granny().State, 3);
  EXPECT_NE(granny().State, 4);
  EXPECT_EQ(Ads(), 2);
  EXPECT_EQ(G::Death, 1);
  EXPECT_EQ(h.Component<Text>("IcoSkullText").text, "1");
  EXPECT_EQ(G::PlayerHide, 0);
  EXPECT_EQ(G::tCanvasBlood, 0);
  EXPECT_FALSE(h.Get("CameraGrandMA").activeSelf());
  EXPECT_TRUE(h.Component<Rigidbody>("CameraGrandMA").isKinematic);
  EXPECT_LT(Distance(h.Get("FPSController").transform().position(), Vec3(0, 1, -20)), 0.2f);
  EXPECT_LT(Distance(granny().transform().position(), Vec3(0, 0, 0)), 0.2f);

  h.Seconds(2);
  EXPECT_EQ(G::Death, 1) << "one catch counts once";
  EXPECT_EQ(Ads(), 2);
}

// The fixture's own scene is loaded too but gets no frames, so `hard` alone plays the catch.
// BadEndNumber starts at 5 so that the expected 0 must have been written by the catch.
TEST_F(GrannyCatch, HardModeLoadsTheGrannysBadEnd) {
  Harness hard;
  G::GameMode = 2;
  G::BadEndNumber = 5;
  HouseScene scene;
  scene.player = At(0, 1, 1.5f);
  scene.objects.push_back(Granny(At(0, 0, 0), 0));
  hard.Scene(scene.Text());
  bool loaded = false;
  try {
    hard.Seconds(6.1f);
    loaded = hard.engine().activeSceneName() == "badend";
  } catch (const std::exception& e) {
    // Loading the scene may throw if it cannot be found. A message that names 'badend' counts as
    // well, since it shows which scene was asked for.
    loaded = std::string(e.what()).find("'badend'") != std::string::npos;  // before its scene exists
  }
  EXPECT_TRUE(loaded);
  EXPECT_EQ(G::BadEndNumber, 0);
  EXPECT_EQ(G::Death, 1);
}

// Here the advert object, the skull text and her interstitialAds field are all left out. The
// missing text costs one log line, and the respawn after it must still move the player.
TEST_F(GrannyCatch, WithoutAdvertsOrSkullTheCatchStillEnds) {
  Harness bare;
  HouseScene scene;
  scene.ads = false;
  scene.skull = false;
  scene.player = At(0, 1, 1.5f);
  scene.objects.push_back(Granny(At(0, 0, 0), 0, Json::object()));
  bare.Scene(scene.Text());
  bare.Seconds(5.2f);
  EXPECT_EQ(G::Death, 1);
  EXPECT_EQ(bare.Count("log", "text", "HumanMa on 'GrandMA': no scene object \"IcoSkullText\"; the step that needs it is skipped"), 1);
  EXPECT_LT(Distance(bare.Get("FPSController").transform().position(), Vec3(0, 1, -20)), 0.2f);
}

// A real bullet through her trigger volume stuns her; the latest hit restarts the time.
TEST(GrannyStun, RealBulletStunsForTwoMinutesAndNotDuringACatch) {
  Harness h;
  G::GameMode = 0;  // she never sees, so the test is only the stun
  HouseScene scene;
  scene.objects.push_back(Granny(At(0, 0, 10), 180));
  h.Scene(scene.Text());
  h.Frame();
  // The bullet is placed relative to where she is now, so the same shot works after she has moved.
  // It has 3 to cover at 30 a second, about 0.1 s, which the 0.3 s wait after each shot takes in.
  // The ASSERT inside leaves the lambda only, not the test.
  auto fire = [&] {
    GameObject* bullet = h.engine().Instantiate("bullet");
    ASSERT_NE(bullet, nullptr);
    bullet->transform().SetPosition(h.Get("GrandMA").transform().position() + Vec3(0, 1, -3));
    h.Frame();
    bullet->GetComponent<Rigidbody>()->SetVelocity({0, 0, 30});
  };
  fire();
  h.Seconds(0.3f);
  HumanMa& granny = h.Component<HumanMa>("GrandMA");
  ASSERT_EQ(granny.State, 2);
  EXPECT_NEAR(granny.TimerDie, 120 - 0.3f, 0.1f);
  const Vec3 stunnedAt = granny.transform().position();
  // After a minute about 60 s are left. The second hit must bring that back to about 120: ignoring
  // it would leave some 59, and adding to it would give about 180.
  h.Seconds(60);
  fire();
  h.Seconds(0.3f);
  EXPECT_NEAR(granny.TimerDie, 120 - 0.3f, 0.1f) << "the second hit starts the time again";
  EXPECT_LT(Distance(granny.transform().position(), stunnedAt), 0.05f);

  // The catch state is set by hand. 7 is a value a counted hit would replace with 120, and the
  // exact comparison also fails if the stun time runs down during a catch.
  granny.State = 3;
  granny.TimerDie = 7;
  fire();
  h.Seconds(0.3f);
  EXPECT_EQ(granny.TimerDie, 7) << "a hit during a catch does nothing";
}

// Blocked off from her goal she walks as far as the mesh lets her, stands, and after 6 s picks a
// landmark of her scene.
// The pause holds her where she stands; her eyes still work.
TEST(GrannyPause, HeldInPlaceWhilePausedAndWalksOnAfter) {
  Harness h;
  HouseScene scene;
  scene.player = At(0, 1, 15);
  scene.objects.push_back(Granny(At(0, 0, 0), 0));
  h.Scene(scene.Text());
  // The pause is set before her first frame, so she has not taken a step when it begins.
  G::PauseGame = true;
  h.Seconds(3);
  EXPECT_LT(Distance(h.Get("GrandMA").transform().position(), Vec3(0)), 0.05f);
  EXPECT_EQ(G::MaSee, 1);
  G::PauseGame = false;
  h.Seconds(2);
  EXPECT_GT(h.Get("GrandMA").transform().position().z, 2) << "a later destination walks her again";
}

TEST(GrannyPatrol, StuckForSixSecondsPicksANewLandmark) {
  Harness h;
  G::GameMode = 0;
  HouseScene scene;
  scene.name = "game";
  scene.objects.push_back(Granny(At(0, 0, 0), 0));
  // An island she cannot reach: her first goal "table45".
  scene.objects.push_back(Box("Island", At(0, 2, 80), At(6, 0.2f, 6)));
  scene.objects.push_back(Marker("table45", At(0, 2.2f, 80)));
  // The other landmarks share one spot on the floor, so the test does not depend on which of them
  // she picks.
  for (const char* name : {"ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"})
    scene.objects.push_back(Marker(name, At(20, 0, 20)));
  h.Scene(scene.Text());
  const Vec3 island(0, 2.2f, 80);
  int frames = 0;
  // PositionGo is static. This frame lets her take the island as her goal; with any other value in
  // it the loop below would end at once.
  h.Frame();
  while (HumanMa::PositionGo == island && frames++ < 60 * 40) h.Frame();
  ASSERT_NE(HumanMa::PositionGo, island) << "a new goal after standing still";
  EXPECT_GT(h.Get("GrandMA").transform().position().z, 20) << "she walked to the mesh's edge nearest the goal";
  // That is 14 s: 20 at 2.5 a second takes 8, and standing still takes 6.
  EXPECT_GT(h.engine().time(), 6 + 20 / 2.5f) << "the walk there and six seconds standing";
  EXPECT_GT(h.Count("anim", "param", "idle"), 0);
}

TEST(GrannyPatrol, SearchesFiveSecondsAtHerGoalThenWalksOn) {
  Harness h;
  G::GameMode = 0;
  HouseScene scene;
  scene.name = "game";
  scene.objects.push_back(Granny(At(0, 0, 0), 0));
  scene.objects.push_back(Marker("table45", At(0, 0.5f, 6)));
  for (const char* name : {"ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"})
    scene.objects.push_back(Marker(name, At(-15, 0, -15)));
  h.Scene(scene.Text());
  const HumanMa& granny = h.Component<HumanMa>("GrandMA");
  float searchStart = -1;
  // Gives her up to 20 s to arrive. State 1 is the search, and the ASSERT below tells an arrival
  // from a loop that ran out.
  for (int i = 0; i < 60 * 20 && granny.State != 1; ++i) h.Frame();
  ASSERT_EQ(granny.State, 1);
  searchStart = h.engine().time();
  EXPECT_LE(Distance(granny.transform().position(), Vec3(0, 0.5f, 6)), 2.0f);
  while (granny.State == 1) h.Frame();
  // Measured from the first frame seen in state 1 to the first one out of it, so the tolerance
  // need only cover a few frames.
  EXPECT_NEAR(h.engine().time() - searchStart, 5, 0.05f);
  EXPECT_EQ(granny.State, 0);
}

TEST(GrannyFaults, MissingPlayerAndLandmarksAreLoggedOnceAndNothingBreaks) {
  Harness h;
  // HouseScene always adds the player rig, so this scene is written out by hand. One second holds
  // many frames, and a count of exactly 1 shows that the message is not repeated.
  const std::string scene = R"({"name": "game", "objects": [
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40], "navigation": true}]},
    {"template": "enemies/GrandMA", "components": [{"type": "HumanMa"}]}]})";
  h.Scene(scene);
  h.Seconds(1);
  EXPECT_EQ(h.Count("log", "text", "HumanMa on 'GrandMA': no scene object \"FPSController\"; the step that needs it is skipped"), 1);
  EXPECT_EQ(h.Count("log", "text", "HumanMa on 'GrandMA': no scene object \"table45\"; the step that needs it is skipped"), 1);
}

TEST(GrannyFaults, WithoutSpawnPointTheCatchEndsWhereHeFell) {
  Harness h;
  HouseScene scene;
  scene.player = At(0, 1, 1.5f);
  scene.objects.push_back(Granny(At(0, 0, 0), 0));
  std::string text = scene.Text();
  const auto at = text.find("\"SpawnPoint\"");
  ASSERT_NE(at, std::string::npos);
  // 12 is the length of the name with its two quotes. HouseScene always adds the marker, so it is
  // renamed in the finished text.
  text.replace(at, 12, "\"Elsewhere\"");
  h.Scene(text);
  h.Seconds(5.2f);
  // The second catch would need about 5 s more to reach its own respawn, so at 5.2 s the death and
  // the log line have each come once.
  EXPECT_EQ(G::Death, 1);  // still beside her, he is caught again straight away
  EXPECT_EQ(h.Count("log", "text", "HumanMa on 'GrandMA': no scene object \"SpawnPoint\"; the step that needs it is skipped"), 1);
  EXPECT_LT(Distance(h.Get("GrandMA").transform().position(), Vec3(0)), 0.2f) << "the rest of the respawn still runs";
}

// A fault in her surroundings: she says so once and nothing breaks.
TEST(GrannyFaults, AFaultIsLoggedOnceAndSheStaysSound) {
  // `fault` runs between loading and the timed wait, and `check` after it. `line` is the message
  // without the "HumanMa on 'GrandMA': " prefix. A case without a player position runs in ghost
  // mode.
  struct Case {
    const char* label;
    Vec3 granny;
    std::optional<Vec3> player;
    std::function<void(Harness&)> fault;  // after the scene has loaded
    float seconds;
    const char* line;
    std::function<void(Harness&)> check;
  } cases[] = {
      {"without PlayerHead she never sees", Vec3(0), Vec3(0, 1, 5), [](Harness& h) { h.Get("PlayerHead").SetTag("Untagged"); },
       1, "no sight target tagged \"PlayerHead\"; it will never see the player",
       [](Harness&) { EXPECT_EQ(G::MaSee, 0); }},
      {"off the navmesh she stays put", Vec3(0, 30, 0), std::nullopt,
       [](Harness&) { HumanMa::PositionGo = Vec3(10, 0, 10); }, 2, "no navmesh under it; it stays where it stands",
       [](Harness& h) { EXPECT_EQ(h.Get("GrandMA").transform().position(), Vec3(0, 30, 0)); }},
      {"a non-finite goal never reaches the navmesh", Vec3(0), std::nullopt,
       [](Harness& h) {
         h.Frame();
         HumanMa::PositionGo = Vec3(std::nanf(""), 0, 3);
       },
       6,  // past the search her first frame started
       "a non-finite goal was refused; it keeps its last destination",
       [](Harness& h) { EXPECT_TRUE(IsFinite(h.Get("GrandMA").transform().position())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Harness h;
    // In ghost mode she never sees him, so sight cannot overwrite the goal that the fault puts in
    // PositionGo.
    if (!c.player) G::GameMode = 0;
    HouseScene scene;
    if (c.player) scene.player = At(c.player->x, c.player->y, c.player->z);
    scene.objects.push_back(Granny(At(c.granny.x, c.granny.y, c.granny.z), 0));
    h.Scene(scene.Text());
    c.fault(h);
    h.Seconds(c.seconds);
    c.check(h);
    EXPECT_EQ(h.Count("log", "text", std::string("HumanMa on 'GrandMA': ") + c.line), 1);
  }
}

}  // namespace
}  // namespace cw::test
