// Navigation seen from the scene: a floor, a wall between the walker and its goal, frames at 60 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "support/engine_access.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// The straight line between these is 10 m long and runs through the middle of the wall.
const Vec3 kStart{0, 0, -5};
const Vec3 kGoal{0, 0, 5};

// The wall is 10 m wide (x in [-5, 5]) at z = 0; the floor spans [-10, 10] in x and z.
std::string Room(const std::string& wallSize = "[10, 2, 0.4]", const std::string& navigation = "{}",
                 bool floorIsNavigation = true) {
  // The floor's centre at -0.1 and height of 0.2 put its top at y = 0, where the wall stands and
  // the walker starts. wallSize and navigation are pasted in as raw JSON, so a test can close the
  // room with a 20 m wall or pass settings that must be refused.
  return R"({"name": "room", "settings": {"navigation": )" + navigation + R"(}, "objects": [
    {"name": "Floor", "position": [0, -0.1, 0],
     "components": [{"type": "BoxCollider", "size": [20, 0.2, 20], "navigation": )" +
         (floorIsNavigation ? std::string("true") : std::string("false")) + R"(}]},
    {"name": "Wall", "position": [0, 1, 0],
     "components": [{"type": "BoxCollider", "size": )" + wallSize + R"(, "navigation": true}]},
    {"name": "Walker", "position": [0, 0, -5], "components": [{"type": "NavMeshAgent"}]}]})";
}

// Horizontal length; height is ignored.
float Flat(Vec3 v) { return std::hypot(v.x, v.z); }

// Gives each test a new harness with nothing loaded. LoadRoom or h.Scene has to come first, since
// Walker and WalkerPos look the object up in the loaded scene. Tests that need several scenes
// create their own harnesses instead.
class NavigationTest : public ::testing::Test {
 protected:
  void LoadRoom() { h.SceneFile(FixturePath("navigation/wall_room.json")); }
  NavMeshAgent& Walker() { return h.Component<NavMeshAgent>("Walker"); }
  Vec3 WalkerPos() { return h.Get("Walker").transform().position(); }
  NavigationWorld& Nav() { return h.engine().navigation(); }
  Harness h;
};

TEST_F(NavigationTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  struct Case {
    float stoppingDistance;
    float nearest;  // it must not end closer than this: it stopped rather than walked on
  };
  // With a stopping distance of 1.5 the walker must end between 0.5 and 1.55 m from the goal; with
  // 0 it must come within 0.05 m.
  for (Case c : {Case{0, 0}, Case{1.5f, 0.5f}}) {
    SCOPED_TRACE("stoppingDistance " + std::to_string(c.stoppingDistance));
    Harness run;
    run.SceneFile(FixturePath("navigation/wall_room.json"));
    auto& agent = run.Component<NavMeshAgent>("Walker");
    auto& walker = run.Get("Walker").transform();
    agent.stoppingDistance = c.stoppingDistance;
    ASSERT_TRUE(agent.SetDestination(kGoal));
    // The way past the wall's end at (5, 0, 0) is about 7.07 + 7.07 = 14.1 m against 10 m
    // straight, so a bound of 12 tells the two apart.
    EXPECT_GT(agent.remainingDistance(), Distance(kStart, kGoal) + 2) << "known at once, and around the wall";
    float lastSample = agent.remainingDistance();
    for (int frame = 1; frame <= 600; ++frame) {
      run.Frame();
      Vec3 p = walker.position();
      // The wall is 0.4 m thick, so this band of 0.25 m to either side takes in its whole depth.
      if (std::abs(p.z) < 0.25f) {
        EXPECT_GT(std::abs(p.x), 5.0f) << "walked through the wall at frame " << frame;
      }
      // Still on the near side, the distance left must be that along the path, which is longer
      // than the straight line.
      if (p.z < -1) {
        EXPECT_GT(agent.remainingDistance(), Distance(p, kGoal) + 0.05f) << "frame " << frame;
      }
      // Samples every half second, for the first three seconds only: 14 m at 3.5 m/s takes about
      // four, and after arrival the distance no longer shrinks.
      if (frame % 30 == 0 && frame <= 180) {
        EXPECT_LT(agent.remainingDistance(), lastSample - 0.5f) << "shrinks as it walks, frame " << frame;
        lastSample = agent.remainingDistance();
      }
    }
    const float left = Distance(walker.position(), kGoal);
    EXPECT_LE(left, c.stoppingDistance + 0.05f);
    EXPECT_GE(left, c.nearest);
    EXPECT_LT(Magnitude(agent.velocity()), 0.01f);
    EXPECT_LE(agent.remainingDistance(), c.stoppingDistance + 0.05f);
    // Arriving does not drop the path, so hasPath cannot be used to tell whether the agent is
    // still walking.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
  }
}

TEST_F(NavigationTest, TurnsTowardWhereItWalksNoFasterThanAngularSpeed) {
  LoadRoom();
  Walker().angularSpeed = 60;
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  h.Frame();
  const float firstTurn = Angle(h.Get("Walker").transform().forward(), kForward);
  EXPECT_GT(firstTurn, 0.0f);
  // 60 degrees a second over one frame of 1/60 s allows a single degree.
  EXPECT_LE(firstTurn, 60.0f / 60.0f + 1e-3f);
  h.Seconds(2);
  Vec3 v = Walker().velocity();
  // The heading is compared with the velocity's direction, which means little when the agent is
  // almost still.
  ASSERT_GT(Flat(v), 1.0f);
  EXPECT_LT(Angle(h.Get("Walker").transform().forward(), Vec3(v.x, 0, v.z)), 10.0f);
  EXPECT_NEAR(h.Get("Walker").transform().up().y, 1.0f, 1e-5f) << "yaw only";
}

TEST_F(NavigationTest, StoppingBrakesWithinAFewFramesAndSetDestinationResumes) {
  LoadRoom();
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  h.Frames(60);
  ASSERT_GT(Magnitude(Walker().velocity()), 2.0f);
  Walker().SetStopped(true);
  EXPECT_TRUE(Walker().isStopped());
  h.Frames(30);  // 3.5 m/s at 8 m/s^2 takes 0.44 s
  EXPECT_LT(Magnitude(Walker().velocity()), 0.01f);
  const Vec3 held = WalkerPos();
  h.Frames(60);
  EXPECT_LT(Distance(WalkerPos(), held), 1e-3f) << "no drift at the old velocity";
  // Stopping keeps the path and its remaining distance, unlike ResetPath.
  EXPECT_TRUE(Walker().hasPath());
  EXPECT_GT(Walker().remainingDistance(), 1.0f);

  Walker().SetStopped(false);
  h.Frames(30);
  EXPECT_GT(Magnitude(Walker().velocity()), 1.0f) << "un-stopping walks the kept path";

  Walker().SetStopped(true);
  h.Frames(30);
  // A new destination clears the stopped state by itself, with no call to SetStopped(false).
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  EXPECT_FALSE(Walker().isStopped());
  h.Seconds(10);
  EXPECT_LT(Distance(WalkerPos(), kGoal), 0.05f);
}

// The walker is under way when its path is dropped; it may coast while braking, but after half a
// second it has to stand still.
TEST_F(NavigationTest, ResetPathForgetsThePathAndBrakes) {
  LoadRoom();
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  h.Frames(60);
  Walker().ResetPath();
  EXPECT_FALSE(Walker().hasPath());
  // Zero is also the answer when there is no path, so it does not prove arrival unless hasPath is
  // checked too.
  EXPECT_EQ(Walker().remainingDistance(), 0.0f);
  h.Frames(30);
  const Vec3 held = WalkerPos();
  h.Frames(60);
  EXPECT_LT(Distance(WalkerPos(), held), 1e-3f);
  EXPECT_GT(Distance(WalkerPos(), kGoal), 5.0f);
}

TEST_F(NavigationTest, WarpMovesAtOnceAndBringsBackAnAgentOffTheMesh) {
  LoadRoom();
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  h.Frames(10);
  ASSERT_TRUE(Walker().Warp({3, 0.5f, 3}));
  EXPECT_NEAR(WalkerPos().x, 3, 1e-4f);
  EXPECT_NEAR(WalkerPos().z, 3, 1e-4f);
  EXPECT_NEAR(WalkerPos().y, 0, 0.15f) << "snapped down to the floor";
  // Warping drops the path, so the walker stays at the new place instead of setting off for the
  // old goal.
  EXPECT_FALSE(Walker().hasPath());
  h.Frames(60);
  EXPECT_LT(Distance(WalkerPos(), {3, 0, 3}), 0.2f);
  // A refused warp leaves the agent where it was.
  EXPECT_FALSE(Walker().Warp({100, 0, 100})) << "nowhere near the mesh";
  EXPECT_LT(Distance(WalkerPos(), {3, 0, 3}), 0.2f);

  // Enabled after the mesh was built, away from it: it joins but stays put.
  GameObject& lost = SceneTestAccess::CreateObject(h.engine().scene(), "Lost");
  // The place is set before the agent is added, because whether it is on the mesh is asked right
  // after, with no frame between.
  lost.transform().SetPosition({50, 0, 50});
  auto& agent = lost.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(kGoal));
  h.Frames(30);
  // Exact equality: an agent off the mesh is not nudged or snapped at all.
  EXPECT_EQ(lost.transform().position(), Vec3(50, 0, 50));
  // Warp is the way back onto the mesh; after it, SetDestination is accepted again.
  ASSERT_TRUE(agent.Warp({0, 0, -8}));
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({0, 0, -6}));
  h.Seconds(3);
  EXPECT_LT(Distance(lost.transform().position(), {0, 0, -6}), 0.05f);
}

TEST_F(NavigationTest, DestinationOffTheMeshSnapsToTheNearestPoint) {
  LoadRoom();
  ASSERT_TRUE(Walker().SetDestination({0, 0, 12}));
  // destination() gives the snapped point, not the one asked for: the floor ends at z = 10 and the
  // mesh a little before that.
  Vec3 d = Walker().destination();
  EXPECT_NEAR(d.x, 0, 0.05f);
  EXPECT_GT(d.z, 9.0f);
  EXPECT_LE(d.z, 10.0f);
  h.Seconds(10);
  // Its radius (0.5) is wider than the mesh's erosion (0.4): it stops as near the edge as it fits.
  EXPECT_LT(Distance(WalkerPos(), d), 0.15f);
  EXPECT_LT(Magnitude(Walker().velocity()), 0.01f);
}

TEST_F(NavigationTest, FindPathReturnsCornersAroundTheWall) {
  LoadRoom();
  std::vector<Vec3> corners;
  ASSERT_TRUE(Nav().FindPath(kStart, kGoal, corners));
  // A straight path would have just two corners, its start and its end; going around needs at
  // least one bend.
  ASSERT_GE(corners.size(), 3u);
  EXPECT_LT(Distance(corners.front(), kStart), 0.15f);
  EXPECT_LT(Distance(corners.back(), kGoal), 0.15f);
  bool around = false;
  for (Vec3 c : corners) around = around || std::abs(c.x) > 5;
  EXPECT_TRUE(around);

  Vec3 onMesh;
  ASSERT_TRUE(Nav().SamplePosition({0, 0.5f, 3}, 1, onMesh));
  EXPECT_NEAR(onMesh.y, 0, 0.15f);
  // The second argument limits how far the search reaches: the same point fails with 1 m and is
  // found with 5 m.
  EXPECT_FALSE(Nav().SamplePosition({0, 0, 13}, 1, onMesh)) << "over 3 m from the eroded edge";
  ASSERT_TRUE(Nav().SamplePosition({0, 0, 13}, 5, onMesh));
  EXPECT_NEAR(onMesh.z, 9.6f, 0.11f);
}

TEST_F(NavigationTest, AnUnreachableGoalGivesAPartialPathAndTheAgentStopsShort) {
  // A wall of 20 m spans the whole floor and leaves no way around.
  h.Scene(Room("[20, 2, 0.4]"));
  std::vector<Vec3> corners;
  // False here means that the goal was not reached, not that nothing came back: the corners still
  // lead to the near side of the wall. SetDestination differs and returns true for such a partial
  // path.
  EXPECT_FALSE(Nav().FindPath(kStart, kGoal, corners));
  ASSERT_FALSE(corners.empty());
  EXPECT_LT(corners.back().z, 0.0f);
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  h.Seconds(6);
  EXPECT_LT(WalkerPos().z, 0.0f);
  EXPECT_GT(WalkerPos().z, -1.5f) << "walked as far as it could";
  EXPECT_LT(Magnitude(Walker().velocity()), 0.01f);
}

// Runs a scene with no colliders, then one where only the wall counts as navigation. Its top is
// 0.4 m deep, and eroding it by the agent's radius from both sides leaves no surface.
TEST_F(NavigationTest, WithoutNavigationGeometryAgentsStayPut) {
  const std::string bare = R"({"name": "bare", "objects": [
      {"name": "Walker", "position": [0, 0, -5], "components": [{"type": "NavMeshAgent"}]}]})";
  for (const std::string& scene : {bare, Room("[10, 2, 0.4]", "{}", false)}) {
    Harness run;
    run.Scene(scene);
    auto& agent = run.Component<NavMeshAgent>("Walker");
    NavigationWorld& nav = run.engine().navigation();
    EXPECT_FALSE(nav.hasMesh()) << "the wall's top is too narrow to stand on";
    // The target is only 1 m from the walker, so it is the lack of a mesh that refuses it, not
    // distance.
    EXPECT_FALSE(agent.SetDestination({0, 0, -4}));
    EXPECT_FALSE(agent.Warp({0, 0, -4}));
    run.Frames(60);
    EXPECT_EQ(run.Get("Walker").transform().position(), kStart);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    std::vector<Vec3> corners;
    Vec3 onMesh;
    EXPECT_FALSE(nav.FindPath(kStart, {0, 0, -4}, corners));
    // Without a mesh there is not even a partial path.
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(nav.SamplePosition(kStart, 1, onMesh));
  }
}

TEST_F(NavigationTest, SettingsErodeByTheAgentRadiusAndBadKeysFailTheLoad) {
  // The floor's edge at 10 m less the radius gives the expected edge: 9.6 for 0.4 and 9.0 for 1.0.
  // The tolerance of 0.11 leaves room for one cell of 0.1 m.
  for (auto [radius, edge] : {std::pair{0.4f, 9.6f}, std::pair{1.0f, 9.0f}}) {
    Harness run;
    run.Scene(Room("[10, 2, 0.4]", R"({"agentRadius": )" + std::to_string(radius) + "}"));
    Vec3 onMesh;
    ASSERT_TRUE(run.engine().navigation().SamplePosition({0, 0, 13}, 5, onMesh));
    EXPECT_NEAR(onMesh.z, edge, 0.11f) << "agentRadius " << radius;
  }
  // Settings that must fail, with the full key that the message has to name.
  struct Bad {
    std::string navigation, key;
  };
  // Covers an unknown key, a wrong type, values out of range, a fraction where a whole number is
  // needed, an unknown quality name and a value that is not an object.
  for (const Bad& bad : {Bad{R"({"agentSpeed": 1})", "settings.navigation.agentSpeed"},
                         Bad{R"({"agentRadius": "wide"})", "settings.navigation.agentRadius"},
                         Bad{R"({"cellSize": 0})", "settings.navigation.cellSize"},
                         Bad{R"({"agentMaxSlope": 90})", "settings.navigation.agentMaxSlope"},
                         Bad{R"({"maxAgents": 0})", "settings.navigation.maxAgents"},
                         Bad{R"({"maxAgents": 2.5})", "settings.navigation.maxAgents"},
                         Bad{R"({"avoidance": "best"})", "settings.navigation.avoidance"},
                         Bad{"5", "settings.navigation"}}) {
    Harness run;
    try {
      run.Scene(Room("[10, 2, 0.4]", bad.navigation));
      ADD_FAILURE() << bad.navigation << " loaded";
    } catch (const LoadError& e) {
      // The quotes make the match exact; without them "settings.navigation" would also be found
      // inside a longer key.
      EXPECT_NE(std::string(e.what()).find("'" + bad.key + "'"), std::string::npos) << e.what();
    }
  }
}

TEST_F(NavigationTest, TheCrowdHoldsMaxAgentsAndEveryAvoidanceQualitySteers) {
  Harness full;
  std::string scene = Room("[10, 2, 0.4]", R"({"maxAgents": 1})");
  // The last "]}" closes the object list and the scene, so inserting before it adds a second agent
  // at the end of the list.
  scene.insert(scene.rfind("]}"), R"(, {"name": "Second", "position": [2, 0, -5], "components": [{"type": "NavMeshAgent"}]})");
  full.Scene(scene);
  // The only place goes to the agent listed first; the second still loads but stays off the mesh,
  // and the log says why.
  EXPECT_TRUE(full.Component<NavMeshAgent>("Walker").isOnNavMesh());
  EXPECT_FALSE(full.Component<NavMeshAgent>("Second").isOnNavMesh());
  // Stops on an empty list, since back() on it is undefined.
  ASSERT_FALSE(full.engine().journal().OfKind("log").empty());
  EXPECT_NE(full.engine().journal().OfKind("log").back()["text"].get<std::string>().find("crowd is full (1 agents)"),
            std::string::npos);

  // Whichever quality is set, the walker must still get around the wall and reach the goal within
  // ten seconds.
  for (const char* quality : {"low", "medium", "good", "high"}) {
    Harness run;
    run.Scene(Room("[10, 2, 0.4]", std::string(R"({"avoidance": ")") + quality + R"("})"));
    ASSERT_TRUE(run.Component<NavMeshAgent>("Walker").SetDestination(kGoal));
    run.Frames(600);
    EXPECT_LT(Distance(run.Get("Walker").transform().position(), kGoal), 0.1f) << quality;
  }
}

// Too large an area is told in metres and cells, naming the scene's file; an object far outside
// the world is named itself rather than blamed on the cell size.
TEST_F(NavigationTest, AHugeNavigationAreaFailsWithItsRealSizeOrTheObjectOutside) {
  // Objects to load and the piece of the message that must appear.
  struct Case {
    std::string objects, mentions;
  };
  // At 0.1 m a cell, 10000 m makes 100000 cells a side. The second position, -1e38, still fits a
  // float, so it gets past the number check and has to be caught when the geometry is measured;
  // the object is named by its path under "House".
  for (const Case& c : {
           Case{R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [10000, 0.2, 10000], "navigation": true}]})",
                "key 'settings.navigation.cellSize': the navigation geometry spans 10000 x 10000 m, 100000 x 100000 cells"},
           Case{R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 0.2, 10], "navigation": true}]},
                {"name": "House", "children": [{"name": "Far", "position": [-1e38, 0, 0],
                 "components": [{"type": "BoxCollider", "size": [1, 1, 1], "navigation": true}]}]})",
                "object 'House/Far': its navigation geometry reaches [-1e+38"},
       }) {
    Harness run;
    try {
      run.Scene(R"({"name": "huge", "objects": [)" + c.objects + "]}", "huge");
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("huge.json: "), std::string::npos) << e.what();
    }
  }
}

// speed is a plain field written while the agent walks. The new value must be picked up without
// another SetDestination.
TEST_F(NavigationTest, SpeedChangesAtRunTimeTakeEffect) {
  LoadRoom();
  Walker().speed = 1;
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  h.Seconds(1);
  EXPECT_NEAR(Magnitude(Walker().velocity()), 1.0f, 0.05f);
  Walker().speed = 3;
  h.Seconds(1);
  EXPECT_NEAR(Magnitude(Walker().velocity()), 3.0f, 0.1f);
}

TEST_F(NavigationTest, AZeroFrameTimeDoesNotMoveAgents) {
  LoadRoom();
  ASSERT_TRUE(Walker().SetDestination(kGoal));
  h.Frames(20);
  const Vec3 held = WalkerPos();
  // Five frames of zero length must leave the position exactly as it was.
  h.Frames(5, 0.0f);
  EXPECT_EQ(WalkerPos(), held);
  h.Frames(5);
  // Normal frames carry the walk on, so the zero frames did not spoil the velocity or the path.
  EXPECT_GT(Distance(WalkerPos(), held), 0.1f);
}

// Three agents cross paths; the same run twice lands on the same bits.
std::vector<Vec3> CrossingRun() {
  Harness run;
  run.SceneFile(FixturePath("navigation/wall_room.json"));
  // These point at components owned by the scene in run, so they are used only inside this
  // function; what is returned are positions.
  std::vector<NavMeshAgent*> agents{&run.Component<NavMeshAgent>("Walker")};
  for (Vec3 p : {Vec3{-3, 0, 4}, Vec3{3, 0, 4}}) {
    GameObject& o = SceneTestAccess::CreateObject(run.engine().scene(), "Crosser");
    o.transform().SetPosition(p);
    agents.push_back(&o.AddComponent<NavMeshAgent>());
  }
  // The walker heads for the far side while the other two come the opposite way and swap sides in
  // x, so their routes cross.
  agents[0]->SetDestination({0, 0, 6});
  agents[1]->SetDestination({3, 0, -6});
  agents[2]->SetDestination({-3, 0, -6});
  std::vector<Vec3> track;
  // Eight samples half a second apart, three positions in each, make 24 entries with the walker
  // first in each group.
  for (int i = 0; i < 8; ++i) {
    run.Frames(30);
    for (auto* a : agents) track.push_back(a->transform().position());
  }
  return track;
}

TEST_F(NavigationTest, TheSameRunGivesTheSamePositionsBitForBit) {
  std::vector<Vec3> a = CrossingRun(), b = CrossingRun();
  // The sizes must match first, because memcmp reads a.size() elements from both.
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
  // Compares the walker's first sample with its last, at index 24 - 3 = 21; two runs in which
  // nothing moved would also match bit for bit.
  EXPECT_GT(Distance(a.front(), a[a.size() - 3]), 3.0f) << "the walker actually walked";
}

}  // namespace
}  // namespace cw::test
