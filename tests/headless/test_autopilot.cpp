// The autopilot walks the player as a player would, and every way a walk ends lets go of the controls.
#include <gtest/gtest.h>

#include "headless/autopilot.h"
#include "headless/fingers.h"
#include "player/fixed_touch_field.h"
#include "player/joystick.h"
#include "platform/physics.h"
#include "support/harness.h"

namespace cw::test {
namespace {

float FloorDistance(Harness& h, const std::string& a, const std::string& b) {
  Vec3 d = h.Get(a).transform().position() - h.Get(b).transform().position();
  d.y = 0;
  return Magnitude(d);
}

TEST(Autopilot, TurnsWithAFingerOnTheLookField) {
  Harness h;
  h.SceneNamed("demo");
  h.driver().SetScript(ParseScript("0 walkto gm_screwdriver"));
  auto& field = h.Component<FixedTouchField>("TouchField");
  const Quat before = h.Get("FPSController").transform().rotation();
  float largestDrag = 0;
  for (int i = 0; i < 120; ++i) {
    h.Frame();
    largestDrag = std::max(largestDrag, std::abs(field.TouchDist.x));
  }
  EXPECT_GT(largestDrag, 0.0f) << "the look field saw the finger move";
  EXPECT_NE(h.Get("FPSController").transform().rotation(), before) << "and the view turned";
}

TEST(Autopilot, ArrivesWithinReachAndLetsGoOfTheControls) {
  Harness h;
  h.SceneNamed("demo");
  ASSERT_GT(FloorDistance(h, "FPSController", "gm_screwdriver"), Autopilot::kArrive);
  Fingers fingers(h.engine().input());
  Autopilot pilot("gm_screwdriver", "", h.engine().time());
  int frames = 0;
  while (pilot.Steer(h.engine(), fingers, Harness::kDt) && frames++ < 60 * 30) h.Frame();
  EXPECT_LE(FloorDistance(h, "FPSController", "gm_screwdriver"), Autopilot::kArrive);
  EXPECT_EQ(h.Component<FixedJoystick>("Fixed Joystick").Direction(), Vec2(0));
  EXPECT_TRUE(h.engine().input().touches().empty()) << "the look finger is lifted";
  EXPECT_TRUE(h.Events("log").empty()) << "an arrival says nothing";
}

TEST(Autopilot, AWalkThatCannotGoOnSaysWhyOnce) {
  struct Case {
    const char* label;
    const char* scene;
    float startedAgo;
    const char* line;
  } cases[] = {
      {"no player rig", R"([{"name": "Goal", "position": [5, 0, 0]}])", 0, "s:1: walkto Goal: no player rig or no object to walk to"},
      {"30 s gone", R"([{"name": "FPSController"}, {"name": "Goal", "position": [5, 0, 0]}])", Autopilot::kGiveUp,
       "s:1: walkto Goal: gave up after 30 s, 5.0 m short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Harness h;
    h.Scene(c.scene);
    h.Frame();
    Fingers fingers(h.engine().input());
    Autopilot pilot("Goal", "s:1: ", h.engine().time() - c.startedAgo);
    EXPECT_FALSE(pilot.Steer(h.engine(), fingers, Harness::kDt));
    EXPECT_EQ(h.Count("log", "text", c.line), 1);
  }
}

// A give-up fails its step unless the script allows it; either way it is journaled.
TEST(Autopilot, AGiveUpFailsTheStepUnlessTheScriptAllowsIt) {
  // The goal stands in a closed box: the walk presses against its wall until it gives up.
  const char* scene = R"([
    {"name": "FPSController", "template": "player/FPSController", "position": [0, 1, 0]},
    {"name": "Ground", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40], "navigation": true}]},
    {"name": "Box", "position": [0, 1, 8], "components": [{"type": "BoxCollider", "size": [3, 2, 3], "navigation": true}]},
    {"name": "Goal", "position": [0, 0.5, 8]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
     "children": [{"template": "player/MoveControls"}]}
  ])";
  for (const char* verb : {"walkto", "walkto?"}) {
    SCOPED_TRACE(verb);
    Harness h;
    h.Scene(scene);
    h.driver().SetScript(ParseScript(std::string("0 ") + verb + " Goal"));
    const bool mayGiveUp = std::string(verb) == "walkto?";
    bool threw = false;
    try {
      h.Seconds(Autopilot::kGiveUp + 1);
    } catch (const std::runtime_error& e) {
      threw = true;
      EXPECT_NE(std::string(e.what()).find("walkto Goal: gave up"), std::string::npos) << e.what();
    }
    EXPECT_EQ(threw, !mayGiveUp);
    ASSERT_EQ(h.Events("walkto").size(), 1u);
    EXPECT_EQ(h.Events("walkto")[0]["target"], "Goal");
  }
}

// Arrival is in reach and on the goal's floor: a walk to the attic door does not end in the
// kitchen doorway under it.
TEST(Autopilot, AWalkToADoorUpstairsEndsUpstairs) {
  RunOptions ghost;
  ghost.mode = 0;
  Harness h(ghost);
  h.SceneNamed("game");
  h.driver().SetScript(ParseScript("0 walkto DoorGreen"));
  h.Frame();
  for (int i = 0; i < 60 * 40 && !h.driver().perFrame().empty(); ++i) h.Frame();
  EXPECT_TRUE(h.driver().perFrame().empty()) << "the walk ended";
  const Vec3 at = h.Get("FPSController").transform().position();
  EXPECT_GT(at.y, 3.2f) << "on the upper floor";
  EXPECT_TRUE(Autopilot::Arrived(h.engine(), h.Get("FPSController"), h.Get("DoorGreen").transform().position()));
  EXPECT_TRUE(h.Events("walkto").empty()) << "it did not give up";
}

// The main room's chair stands on the straight line between the two points: the path keeps the
// capsule clear of it, and where a corner is cut the capsule slides round it.
TEST(Autopilot, AWalkPastTheMainRoomsChairArrives) {
  RunOptions ghost;
  ghost.mode = 0;
  Harness h(ghost);
  h.SceneNamed("game");
  h.Frame();
  GameObject& player = h.Get("FPSController");
  auto* capsule = player.GetComponent<CharacterController>();
  ASSERT_NE(capsule, nullptr);
  const Vec3 chair = h.Get("Chair").transform().position();
  for (Vec3 from : {Vec3(-1.5f, 0, 1.5f), Vec3(1.5f, 0, -1.0f)}) {
    SCOPED_TRACE(std::to_string(from.x) + ", " + std::to_string(from.z));
    capsule->SetEnabled(false);
    player.transform().SetPosition(chair + from + Vec3(0, 1.0f, 0));
    capsule->SetEnabled(true);
    const Template marker{"test/past-the-chair", {}, nlohmann::json{{"name", "PastTheChair"}}};
    if (GameObject* old = h.engine().Find("PastTheChair")) old->transform().SetPosition(chair - from);
    else h.engine().Instantiate(marker, chair - from, Quat(1, 0, 0, 0));
    h.Frame();
    Fingers fingers(h.engine().input());
    Autopilot pilot("PastTheChair", "", h.engine().time());
    int frames = 0;
    while (pilot.Steer(h.engine(), fingers, Harness::kDt) && frames++ < 60 * 30) h.Frame();
    EXPECT_TRUE(pilot.gaveUp().empty()) << pilot.gaveUp();
    EXPECT_LE(FloorDistance(h, "FPSController", "PastTheChair"), Autopilot::kArrive);
    EXPECT_LT(frames, 60 * 6) << "walked straight round, without stalling at the chair";
  }
}

// A body the navmesh does not know (a pursuer standing still) wedges the capsule against the wall
// beside it: pressed there, the walk steps back and to the side and goes round it.
TEST(Autopilot, AWalkWedgedByABodyOffTheMeshStepsBackAndGoesRound) {
  const char* scene = R"([
    {"name": "FPSController", "template": "player/FPSController", "position": [0.8, 1, 0]},
    {"name": "Ground", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40], "navigation": true}]},
    {"name": "Wall", "position": [1.6, 1, 5], "components": [{"type": "BoxCollider", "size": [0.2, 2, 20], "navigation": true}]},
    {"name": "Post", "position": [0.4, 1, 3], "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 1.8},
      {"type": "Rigidbody", "isKinematic": true}]},
    {"name": "Goal", "position": [0.8, 0.5, 8]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}],
     "children": [{"template": "player/MoveControls"}]}
  ])";
  Harness h;
  h.Scene(scene);
  h.Frame();
  Fingers fingers(h.engine().input());
  Autopilot pilot("Goal", "", h.engine().time());
  int frames = 0;
  float nearest = 1e9f;
  while (pilot.Steer(h.engine(), fingers, Harness::kDt) && frames++ < 60 * 30) {
    h.Frame();
    nearest = std::min(nearest, FloorDistance(h, "FPSController", "Post"));
  }
  EXPECT_LT(nearest, 0.4f + 0.35f + 0.05f) << "it did meet the post";
  EXPECT_TRUE(pilot.gaveUp().empty()) << pilot.gaveUp();
  EXPECT_LE(FloorDistance(h, "FPSController", "Goal"), Autopilot::kArrive);
}

}  // namespace
}  // namespace cw::test
