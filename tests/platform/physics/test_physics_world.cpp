// Queries, trigger and collision events, and bodies, each seen through a small scene stepped at
// one fixed step per frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "physics_fixture.h"

namespace cw::test {
namespace {

// A wall 0.4 thick whose near face is at z = -0.2, on layer 3.
const std::string kWall =
    R"({"name": "Wall", "tag": "Wall", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "size": [10, 2, 0.4], "layer": 3}]})";

// The ray starts at z = -5 and the wall's near face is at z = -0.2, so the hit distance is 4.8.
// The ray runs level at y = 1 and never meets the floor.
TEST_F(PhysicsTest, RayStopsAtTheFirstWallAndReportsIt) {
  Load("[" + Floor() + "," + kWall + "]");
  struct Case {
    const char* label;
    float maxDistance;
    unsigned mask;
    bool hits;
  };
  // The first two lengths lie 0.01 on either side of 4.8, which pins down where a ray ends. An
  // infinite length has to work as well, and the last two rows check that the mask holds one bit
  // per layer: the wall answers to bit 3 alone.
  const Case cases[] = {
      {"just long enough", 4.81f, kAllLayers, true},
      {"just too short", 4.79f, kAllLayers, false},
      {"any length", INFINITY, kAllLayers, true},
      {"wall's layer masked out", 100, ~(1u << 3), false},
      {"only the wall's layer", 100, 1u << 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RaycastHit hit;
    ASSERT_EQ(Physics().Raycast({0, 1, -5}, {0, 0, 1}, c.maxDistance, hit, c.mask), c.hits);
    // After a miss there is nothing in the hit to compare, so the remaining checks apply to hits
    // only.
    if (!c.hits) continue;
    EXPECT_NEAR(hit.distance, 4.8f, 1e-3f);
    EXPECT_NEAR(hit.point.z, -0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.gameObject, &Get("Wall"));
    EXPECT_EQ(hit.collider, Get("Wall").GetComponent<BoxCollider>());
    EXPECT_EQ(hit.tag, "Wall");
  }
}

// The ray starts inside the caster's own box, then meets the caster's child hand and a trigger
// before the wall. Naming the caster has to excuse its children's colliders too, not just its own.
TEST_F(PhysicsTest, CasterOwnCollidersAndTriggersNeverBlockItsRay) {
  Load("[" + Floor() + "," + kWall + R"(,
    {"name": "Caster", "position": [0, 1, -5], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}],
     "children": [{"name": "Hand", "position": [0, 0, 1], "components": [{"type": "SphereCollider", "radius": 0.3}]}]},
    {"name": "Zone", "position": [0, 1, -2], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1]}]}])");
  GameObject& caster = Get("Caster");
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 20, hit, kAllLayers, &caster));
  EXPECT_EQ(hit.gameObject, &Get("Wall"));
  ASSERT_TRUE(Physics().SphereCast({0, 1, -5}, 0.2f, {0, 0, 1}, 20, hit, kAllLayers, &caster));
  EXPECT_EQ(hit.gameObject, &Get("Wall"));
  // A sphere cast's distance is how far the centre travels, not where the surface touches: the
  // face is 4.8 away and the radius is 0.2, so the centre stops at 4.6.
  EXPECT_NEAR(hit.distance, 4.6f, 0.01f);
  // Without the caster, its hand is in the way.
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 20, hit));
  // The caster's box, which the ray starts inside, is still not reported; the hand's sphere is the
  // first shape entered from outside.
  EXPECT_EQ(hit.gameObject, &Get("Hand"));
}

// A shape the sphere already overlaps at its start must not count as a hit, or this ground check
// would find the player instead of the floor.
TEST_F(PhysicsTest, SphereCastDownFindsTheGroundBelowTheCapsuleItStartsIn) {
  // The movement code casts from the body's centre, inside its own capsule, with no caster.
  Load("[" + Floor() + "," + Player({0, 0.91f, 0}) + "]");
  RaycastHit hit;
  ASSERT_TRUE(Physics().SphereCast({0, 0.91f, 0}, 0.5f, {0, -1, 0}, 0.9f, hit));
  EXPECT_EQ(hit.gameObject, &Get("Floor"));
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  // The centre starts at 0.91 and the sphere touches the floor when its centre is at 0.5, so it
  // travels 0.41, well within the 0.9 allowed.
  EXPECT_NEAR(hit.distance, 0.41f, 0.01f);
}

// A trigger in the middle of a corridor; each mover crosses it from z = -4 to z = +4.
TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceToBothSidesForEveryKindOfMover) {
  // The zone spans z = -0.5 to 0.5 and carries a probe, so both sides of each event can be
  // checked.
  const std::string zone =
      R"({"name": "Zone", "position": [0, 1, 0],
          "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1]}, {"type": "PhysicsProbe"}]})";
  struct Mover {
    const char* label;
    std::string object;
  };
  const Mover movers[] = {
      {"dynamic body", R"({"name": "Mover", "position": [0, 1, -4], "components": [
          {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "useGravity": false},
          {"type": "PhysicsProbe"}]})"},
      {"kinematic agent", R"({"name": "Mover", "position": [0, 1, -4], "components": [
          {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6}, {"type": "Rigidbody", "isKinematic": true},
          {"type": "PhysicsProbe"}]})"},
      {"character capsule", R"({"name": "Mover", "position": [0, 0.92, -4], "components": [
          {"type": "CharacterController", "radius": 0.3, "height": 1.8}, {"type": "PhysicsProbe"}]})"},
  };
  for (const Mover& m : movers) {
    SCOPED_TRACE(m.label);
    Load("[" + Floor() + "," + zone + "," + m.object + "]");
    PhysicsProbe& mover = Probe("Mover");
    // Each kind of mover needs its own drive: a dynamic body is given a velocity once, a character
    // capsule walks through its controller, and a kinematic body is carried by its probe. A
    // kinematic Rigidbody fails the first test and, having no controller, reaches the last branch.
    if (auto* body = Get("Mover").GetComponent<Rigidbody>(); body && !body->isKinematic)
      body->SetVelocity({0, 0, 4});
    else if (Get("Mover").GetComponent<CharacterController>())
      mover.walk = {0, -1, 4};
    else
      mover.carry = {0, 0, 4};
    // At 4 units a second and 0.02 s a step, fifty steps cover 4 units, from z = -4 to the zone's
    // centre.
    Steps(50);  // halfway: inside
    EXPECT_EQ(Probe("Zone").log, std::vector<std::string>{"enter Mover"});
    EXPECT_EQ(mover.log, std::vector<std::string>{"enter Zone"});
    Steps(50);
    // Proves the mover really crossed, so that a missing exit cannot be blamed on a mover that got
    // stuck inside the zone.
    EXPECT_GT(Pos("Mover").z, 3);
    EXPECT_EQ(Probe("Zone").log, (std::vector<std::string>{"enter Mover", "exit Mover"}));
    EXPECT_EQ(mover.log, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  }
}

// Code that counts who is inside a trigger cannot rely on an exit for an object that was switched
// off: it gets none, and a second enter follows if the object returns after a step without it.
TEST_F(PhysicsTest, DisablingInsideATriggerGivesNoExitAndComingBackLaterEntersAgain) {
  Load("[" + Floor() + R"(,
    {"name": "Zone", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                                          {"type": "PhysicsProbe"}]},
    {"name": "Agent", "position": [0, 1, 0], "components": [{"type": "SphereCollider", "radius": 0.3},
                                                           {"type": "Rigidbody", "isKinematic": true}]}])");
  PhysicsProbe& zone = Probe("Zone");
  Steps(2);
  ASSERT_EQ(zone.log, std::vector<std::string>{"enter Agent"});
  // Off and on again between two steps (the crouch code does this): nothing happened.
  Get("Agent").SetActive(false);
  Get("Agent").SetActive(true);
  Steps(2);
  // A single entry rules out both an exit and a second enter; either one would have made the log
  // longer.
  EXPECT_EQ(zone.log.size(), 1u);
  // Off for a step: leaves silently, and enters again when back.
  Get("Agent").SetActive(false);
  Steps(2);
  EXPECT_EQ(zone.log.size(), 1u);
  Get("Agent").SetActive(true);
  Steps(2);
  EXPECT_EQ(zone.log, (std::vector<std::string>{"enter Agent", "enter Agent"}));
}

// Contacts between two kinematic bodies, and between a kinematic body and a static one, must be
// reported even though neither side is pushed. A contact lasting many steps is still one event.
TEST_F(PhysicsTest, KinematicAgentWalkingIntoAWallOrAnAgentReportsCollisionOnceOnBothSides) {
  Load("[" + Floor() + "," + R"({"name": "Wall", "position": [0, 1, 0], "components": [
          {"type": "BoxCollider", "size": [10, 2, 0.4]}, {"type": "PhysicsProbe"}]},
        {"name": "Agent", "position": [0, 1, -3], "components": [
          {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6}, {"type": "Rigidbody", "isKinematic": true},
          {"type": "PhysicsProbe"}]},
        {"name": "Other", "position": [3, 1, -3], "components": [
          {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6}, {"type": "Rigidbody", "isKinematic": true},
          {"type": "PhysicsProbe"}]}])");
  // Two units a second for 150 steps of 0.02 s is 6 units, so the agent goes from z = -3 to z = 3,
  // right through the wall and out behind it.
  Probe("Agent").carry = {0, 0, 2};
  Steps(150);  // walks into the wall and on through it: nothing stops a kinematic body
  EXPECT_EQ(Probe("Agent").log, std::vector<std::string>{"collide Wall"});
  EXPECT_EQ(Probe("Wall").log, std::vector<std::string>{"collide Agent"});
  // The carry is cleared before the teleport, so the agent stays where it is put. At x = 2.7 it is
  // 0.3 from the other capsule's centre, less than the two radii of 0.3 together, so they overlap.
  Probe("Agent").carry = {0, 0, 0};
  Get("Agent").transform().SetPosition({2.7f, 1, -3});
  Steps(3);
  EXPECT_EQ(Probe("Other").log, std::vector<std::string>{"collide Agent"});
  // The agent's log already holds its meeting with the wall, so this counts one entry instead of
  // comparing the whole log.
  EXPECT_EQ(Probe("Agent").Count("collide Other"), 1);
}

// A pursuer's body: steered by navigation (no navmesh here, so the probe carries it), kinematic,
// with a trigger sphere on a child.
std::string AgentBody(const std::string& name, Vec3 at) {
  // The trigger sphere sits on a child with its own name, so whoever meets it can tell it from the
  // body. Its radius of 0.6 is twice the capsule's, so it reaches things before the body does. The
  // probe on the parent also hears the child's trigger events.
  return R"({"name": ")" + name + R"(", "position": )" + Vec(at) + R"(, "components": [
      {"type": "NavMeshAgent"}, {"type": "Rigidbody", "isKinematic": true},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6}, {"type": "PhysicsProbe"}],
    "children": [{"name": ")" + name + R"(Sense", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.6}]}]})";
}

// Whether an agent's body meets a static depends on whether the static's object listens: the door
// has a probe and the wall has none. Other bodies get no such exception, which the crate shows.
TEST_F(PhysicsTest, AgentBodiesMeetWhatHearsThemAndPassPlainStaticsAndEachOther) {
  // A plain wall and a door (a static whose object hears contacts), both in the agent's way; a
  // second agent standing where the first walks by; a plain kinematic body walking into the wall.
  Load("[" + Floor() + "," + R"({"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 0.4]}]},
        {"name": "Door", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}, {"type": "PhysicsProbe"}]},
        {"name": "Crate", "position": [5, 1, -2], "components": [
          {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true}, {"type": "PhysicsProbe"}]},
        {"name": "CrateWall", "position": [5, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 0.4]}]},)" +
       AgentBody("Agent", {0, 1, -2}) + "," + AgentBody("Other", {0.2f, 1, 1.5f}) + "]");
  // The agent goes from z = -2 to z = 4 in 3 seconds. The door's near face is at 2.9, so the sense
  // sphere enters with the agent at about z = 2.3, the capsule collides at about 2.6, and the
  // sphere leaves at about 3.7. That gives the order of the log.
  Probe("Agent").carry = {0, 0, 2};
  Probe("Crate").carry = {0, 0, 2};
  Steps(150);
  // The door hears the agent's body and its trigger; the agent hears the door and nothing else.
  EXPECT_EQ(Probe("Door").log, (std::vector<std::string>{"enter AgentSense", "collide Agent", "exit AgentSense"}));
  EXPECT_EQ(Probe("Agent").log, (std::vector<std::string>{"enter Door", "collide Door", "exit Door"}));
  // The agent passes with its centre line only 0.2 from the other's, so both bodies and both sense
  // spheres overlap; silence here means such pairs are left out, not that they missed each other.
  EXPECT_TRUE(Probe("Other").log.empty());
  // Not an agent: it still meets a plain wall.
  EXPECT_EQ(Probe("Crate").log, std::vector<std::string>{"collide CrateWall"});
}

// The agent stands at z = -2, between the ray's start and the wall. With no caster named, it is
// the last argument alone that lets the ray through; the default is to stop at agents.
TEST_F(PhysicsTest, ARayPassingAgentsSeesThroughTheirBodiesAndNothingElse) {
  Load("[" + Floor() + "," + kWall + "," + AgentBody("Agent", {0, 1, -2}) + "]");
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 20, hit, kAllLayers, nullptr, AgentBodies::kPass));
  EXPECT_EQ(hit.gameObject, &Get("Wall"));
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.gameObject, &Get("Agent"));
}

TEST_F(PhysicsTest, DynamicBodyFallsAndRestsOnTheFloorWithOneCollision) {
  Load("[" + Floor() + R"(,
    {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
      {"type": "Rigidbody", "mass": 2}, {"type": "PhysicsProbe"}]}])");
  // Half a second of falling is enough to drop well below 2.5, but the crate has to be on its way
  // down, not just still at its starting height of 3.
  Steps(25);
  EXPECT_LT(Pos("Crate").y, 2.5f) << "falling";
  Steps(175);
  // The floor's top is at y = 0 and the crate is 1 high, so its centre rests at 0.5.
  EXPECT_NEAR(Pos("Crate").y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(Comp<Rigidbody>("Crate").velocity()), 0.05f);
  // Resting contact lasts for many steps and still adds no further entries.
  EXPECT_EQ(Probe("Crate").log, std::vector<std::string>{"collide Floor"});
}

// Steps with no dynamic body skip grouping bodies into islands; one that comes back is grouped again.
TEST_F(PhysicsTest, ABodyThatLeavesTheWorldAndComesBackFallsAndRestsAgain) {
  Load("[" + Floor() + R"(,
    {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
      {"type": "Rigidbody"}]}])");
  Steps(150);
  ASSERT_NEAR(Pos("Crate").y, 0.5f, 0.02f);
  auto& body = Comp<Rigidbody>("Crate");
  // With its only dynamic body gone, the world runs steps that have none, which is the case this
  // test needs before the body returns.
  body.SetEnabled(false);
  Steps(20);
  // The move happens while the body is out of the world, so enabling it must take up the
  // transform's current place and not the one it left.
  Get("Crate").transform().SetPosition({0, 3, 0});
  body.SetEnabled(true);
  Steps(25);
  EXPECT_LT(Pos("Crate").y, 2.5f) << "falling again";
  Steps(175);
  EXPECT_NEAR(Pos("Crate").y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST_F(PhysicsTest, ImpulseMovesADynamicBodyAndNotAKinematicOne) {
  Load("[" + Floor() + R"(,
    {"name": "Loose", "position": [-2, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
    {"name": "Held", "position": [2, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}])");
  Steps(20);
  const Vec3 loose = Pos("Loose"), held = Pos("Held");
  // The impulse is applied at the centre, so it pushes without turning the crate. The velocity is
  // read before the next step, so the change has to be immediate.
  Comp<Rigidbody>("Loose").AddForceAtPosition({0, 0, 3}, loose, ForceMode::kImpulse);
  Comp<Rigidbody>("Held").AddForceAtPosition({0, 0, 3}, held, ForceMode::kImpulse);
  EXPECT_NEAR(Comp<Rigidbody>("Loose").velocity().z, 3, 1e-4f) << "1 kg: the impulse is the velocity";
  Steps(10);
  // Free motion at 3 units a second would cover 0.6 in ten steps; the lower limit leaves room for
  // friction with the floor.
  EXPECT_GT(Pos("Loose").z - loose.z, 0.3f);
  // Exact equality is meant: a kinematic body must not shift by even a rounding error.
  EXPECT_EQ(Pos("Held"), held);
}

TEST_F(PhysicsTest, GameCodeTeleportsADynamicBodyAndMovesAStaticCollider) {
  Load("[" + Floor() + "," + kWall + R"(,
    {"name": "Crate", "position": [5, 0.5, 5], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}])");
  Steps(20);
  Get("Crate").transform().SetPosition({-5, 0.5, 5});
  Get("Wall").transform().SetPosition({0, 1, 10});
  // One step must be enough for both moves to arrive: the dynamic crate jumps to its new place
  // instead of having the transform overwritten by its old one.
  Steps(1);
  EXPECT_NEAR(Pos("Crate").x, -5, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 100, hit));
  // The wall is 0.4 thick, so its near face is 0.2 in front of its centre: 9.8 for z = 10, and 2.8
  // for the later move to z = 3.
  EXPECT_NEAR(hit.point.z, 9.8f, 1e-3f);
  // A query right after a move by game code sees it, with no step in between.
  Get("Wall").transform().SetPosition({0, 1, 3});
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.point.z, 2.8f, 1e-3f);
}

TEST_F(PhysicsTest, MovingAParentMovesTheCollidersBelowIt) {
  Load("[" + Floor() + R"(,
    {"name": "Rack", "children": [{"name": "Board", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]}]}])");
  Steps(1);
  // Only the parent is moved, and no step follows before the query, so the change has to reach
  // colliders on children at once. The board ends up at z = 6 and its near face at 5.5.
  Get("Rack").transform().SetPosition({0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.gameObject, &Get("Board"));
  EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
}

// A sleeping body is not simulated until something wakes it, so without a wake-up the crate would
// hang in the air once the shelf is gone. It rests at 1.6: the shelf's top at 1.1 plus half the
// crate's height.
TEST_F(PhysicsTest, MovingTheStaticABodyRestsOnWakesItAndItFalls) {
  Load("[" + Floor() + R"(,
    {"name": "Shelf", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]},
    {"name": "Crate", "position": [0, 1.6, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}])");
  Steps(250);  // long enough to fall asleep on the shelf
  EXPECT_NEAR(Pos("Crate").y, 1.6f, 0.02f);
  Get("Shelf").transform().SetPosition({10, 1, 0});
  Steps(100);
  EXPECT_NEAR(Pos("Crate").y, 0.5f, 0.02f) << "woken and fallen to the floor";
}

TEST_F(PhysicsTest, NegativeSizesAndMassesFailTheLoadNamingObjectAndKey) {
  struct Bad {
    std::string component, key;
  };
  // The mass case brings a valid collider first, so the only thing wrong with that object is the
  // Rigidbody's mass.
  for (const Bad& bad : {Bad{R"({"type": "CapsuleCollider", "radius": -0.5})", "CapsuleCollider.radius"},
                         Bad{R"({"type": "CapsuleCollider", "height": -2})", "CapsuleCollider.height"},
                         Bad{R"({"type": "CharacterController", "radius": -1})", "CharacterController.radius"},
                         Bad{R"({"type": "BoxCollider"}, {"type": "Rigidbody", "mass": -3})", "Rigidbody.mass"}}) {
    try {
      Load(R"([{"name": "Odd", "components": [)" + bad.component + "]}]");
      // A non-fatal failure keeps the loop going, so one value that loads wrongly does not hide
      // the cases after it.
      ADD_FAILURE() << bad.component << " loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      // The message must name the scene file, the object and the quoted key in the form
      // 'Type.field', which is what someone needs to find the bad value.
      for (const std::string& part : {std::string("physics.json"), std::string("Odd"), "'" + bad.key + "'"})
        EXPECT_NE(what.find(part), std::string::npos) << part << " missing in: " << what;
    }
  }
}

// The ray walks the broad phase nearest node first and stops past its closest hit; checked against
// every box and ball tried in turn. Some boxes are moved after loading, so they sit in Bullet's
// moving tree while the rest are in its fixed one.
TEST_F(PhysicsTest, RayMeetsTheNearestOfManyShapesAsTryingEachFinds) {
  struct Shape {
    Vec3 at, size;  // a ball when size.y is 0: size.x is its radius
    Quat turn;
  };
  // The fixed seed gives the same scene and rays on every run of one build, so a failing ray
  // number can be traced again.
  std::mt19937 gen(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); };
  std::vector<Shape> shapes;
  std::string objects;
  for (int i = 0; i < 120; ++i) {
    Shape s;
    s.at = {uniform(-20, 20), uniform(0, 4), uniform(-20, 20)};
    const Vec3 euler(uniform(0, 90), uniform(0, 360), 0);
    // Every third shape stays unturned. The scene text below multiplies the angles by 0 for the
    // same indices; the two must agree, or the reference would describe a different shape.
    s.turn = i % 3 ? Euler(euler) : kIdentity;
    const bool ball = i % 10 == 0;
    s.size = ball ? Vec3(uniform(0.2f, 1), 0, 0) : Vec3(uniform(0.1f, 3), uniform(0.1f, 3), uniform(0.1f, 3));
    shapes.push_back(s);
    objects += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) + R"(", "position": )" + Vec(s.at) +
               R"(, "rotation": )" + Vec(euler * (i % 3 ? 1.0f : 0.0f)) + R"(, "components": [)" +
               (ball ? R"({"type": "SphereCollider", "radius": )" + std::to_string(s.size.x) + "}"
                     : R"({"type": "BoxCollider", "size": )" + Vec(s.size) + "}") +
               "]}";
  }
  Load("[" + objects + "]");
  Steps(1);
  // Moves 18 of the 120 shapes, numbers 0, 7 and so on up to 119. The stored copy is changed first
  // and then handed to the object, so the reference and the world stay in step, and the rays below
  // run with no step in between.
  for (int i = 0; i < 120; i += 7) {
    shapes[i].at += Vec3(0.5f, 0, 0);
    Get("S" + std::to_string(i)).transform().SetPosition(shapes[i].at);
  }
  // Where the ray from `o` along the unit `d` first enters the shape; INFINITY when it misses or
  // starts inside.
  auto entry = [](const Shape& s, Vec3 o, Vec3 d) {
    // Turns the ray into the shape's own frame, where a box is aligned with the axes. A rotation
    // keeps lengths, so distances found there hold in the world as well.
    const Vec3 a = glm::inverse(s.turn) * (o - s.at), v = glm::inverse(s.turn) * d;
    if (s.size.y == 0) {
      // Solves |a + t v| = radius for a unit v. With a = (0, 0, -5), v = (0, 0, 1) and radius 1: b
      // = -5, c = 24, disc = 1, and the near root is 5 - 1 = 4. A negative c means the start is
      // inside, a negative disc that the line misses, and a negative root that the ball lies
      // behind.
      const float b = glm::dot(a, v), c = glm::dot(a, a) - s.size.x * s.size.x, disc = b * b - c;
      if (c < 0 || disc < 0 || -b - std::sqrt(disc) < 0) return INFINITY;
      return -b - std::sqrt(disc);
    }
    // Narrows the stretch of ray lying between the box's pair of faces on each axis. Starting at 0
    // makes a box behind the ray a miss, since its leave is then below enter.
    float enter = 0, leave = INFINITY;
    for (int k = 0; k < 3; ++k) {
      const float h = s.size[k] / 2;
      // A ray parallel to a pair of faces never crosses them: it misses if it runs outside them
      // and is not limited if it runs between them. Handling this apart also avoids dividing by
      // almost zero.
      if (std::abs(v[k]) < 1e-9f) {
        if (std::abs(a[k]) > h) return INFINITY;
        continue;
      }
      float t0 = (-h - a[k]) / v[k], t1 = (h - a[k]) / v[k];
      // A ray going in the negative direction meets the far face first. With h = 1, a = 3 and v =
      // -1 the values come out as 4 and 2, and must be swapped to enter at 2 and leave at 4.
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    // From inside the box, enter would stay 0 and look like a hit at the start; the engine's rays
    // do not report a shape they begin in, so the reference must not either.
    const bool inside = std::abs(a.x) < s.size.x / 2 && std::abs(a.y) < s.size.y / 2 && std::abs(a.z) < s.size.z / 2;
    return inside || enter > leave ? INFINITY : enter;
  };
  int hits = 0;
  for (int r = 0; r < 400; ++r) {
    const Vec3 o(uniform(-25, 25), uniform(-1, 5), uniform(-25, 25));
    const Vec3 d = Normalized(Vec3(uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)));
    // Odd rays are long and even ones often end before the shapes in their path, so stopping at
    // the given length is tested as well.
    const float length = r % 2 ? 60 : uniform(2, 20);
    float best = INFINITY, second = INFINITY;
    int nearest = -1;
    for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
      const float t = entry(shapes[i], o, d);
      // The old best becomes the runner-up. Distances 7, 3, 5 in turn leave best = 3 and second =
      // 5, which shows how close the call was.
      if (t < best) {
        second = best;
        best = t;
        nearest = i;
      } else {
        second = std::min(second, t);
      }
    }
    if (best > length - 0.01f && best < length + 0.01f) continue;  // too near the ray's end to call
    // When nothing is hit both values are infinite, their difference is not a number and the
    // comparison is false, so rays that miss everything are still checked below.
    if (second - best < 0.01f) continue;                            // too near a tie to call
    SCOPED_TRACE("ray " + std::to_string(r));
    RaycastHit hit;
    const bool any = Physics().Raycast(o, d, length, hit);
    ASSERT_EQ(any, best <= length);
    if (!any) continue;
    ++hits;
    EXPECT_EQ(hit.gameObject, &Get("S" + std::to_string(nearest)));
    // Balls get a wider tolerance than boxes, 0.02 against 0.001.
    EXPECT_NEAR(hit.distance, best, shapes[nearest].size.y == 0 ? 0.02f : 1e-3f);
  }
  // Guards the test itself: if nearly every ray missed, the comparisons above would pass while
  // proving little.
  EXPECT_GT(hits, 60) << "many rays meet something";
}

// The broken mesh names a vertex it does not have and its index count is not a multiple of three.
// Unlike a negative size, this must not stop the load; it is logged and the other objects work.
TEST_F(PhysicsTest, ScaleAppliesToShapesAndMeshCollidersAreSolid) {
  Load("[" + Floor() + R"(,
    {"name": "Big", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
    {"name": "Ramp", "position": [10, 0, 0], "components": [{"type": "MeshCollider",
      "vertices": [[-1, 0, -1], [1, 0, -1], [1, 1, 1], [-1, 1, 1]], "triangles": [0, 2, 1, 0, 3, 2]}]},
    {"name": "Broken", "position": [20, 0, 0], "components": [{"type": "MeshCollider",
      "vertices": [[0, 0, 0]], "triangles": [0, 1]}]}])");
  RaycastHit hit;
  ASSERT_TRUE(Physics().Raycast({0, 1, -5}, {0, 0, 1}, 100, hit));
  // A scale of 2 turns the unit box into one reaching from -1 to 1; unscaled, the face would be at
  // -0.5.
  EXPECT_NEAR(hit.point.z, -1, 1e-3f);
  ASSERT_TRUE(Physics().Raycast({10, 5, 0}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.gameObject, &Get("Ramp"));
  // The ramp rises from 0 at z = -1 to 1 at z = 1, so it is 0.5 high in the middle. That point
  // lies on the edge shared by its two triangles, so the seam must not let a ray through.
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_FALSE(engine().journal().OfKind("log").empty()) << "the broken mesh was reported";
}

// Layers are bits of an unsigned mask, so 40 has no bit to stand for it in 32 bits and has to be
// refused at load.
TEST_F(PhysicsTest, BadLayerFailsTheLoadNamingTheKey) {
  try {
    Load(R"([{"name": "Wall", "components": [{"type": "BoxCollider", "layer": 40}]}])");
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("layer"), std::string::npos) << e.what();
  }
}

// A stack of crates, a ball thrown at it and a capsule walking into the pile.
TEST_F(PhysicsTest, SameScriptedRunTwiceGivesIdenticalPositions) {
  auto run = [&] {
    // Each run gets a fresh engine, so nothing left from the first, such as cached contacts, can
    // influence the second.
    NewEngine();
    std::string objects = "[" + Floor() + "," + Player({-4, 0.92f, 0});
    for (int i = 0; i < 6; ++i)
      objects += R"(, {"name": "Crate)" + std::to_string(i) + R"(", "position": )" +
                 Vec({0.05f * i, 0.5f + 1.01f * i, 0}) +
                 R"(, "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]})";
    objects += R"(, {"name": "Ball", "position": [0, 1, -6], "components": [{"type": "SphereCollider", "radius": 0.3},
                    {"type": "Rigidbody", "mass": 5}]}])";
    Load(objects);
    // Velocity and walk are set after the load and before the first step, so both runs receive the
    // same input at the same moment.
    Comp<Rigidbody>("Ball").SetVelocity({0, 2, 8});
    Probe("Player").walk = {3, -2, 0};
    Steps(200);
    std::vector<Vec3> out;
    for (GameObject* o : engine().scene().AllObjects()) out.push_back(o->transform().position());
    return out;
  };
  const auto first = run();
  const auto second = run();
  // Equal counts must be established first, because the comparison below reads the second list for
  // the length of the first.
  ASSERT_EQ(first.size(), second.size());
  // Compares bit by bit, with no tolerance: a difference in the last digit would grow over a
  // longer run. Even 0 and -0 count as different here.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
  // Index 1 is the player, loaded right after the floor. It started at x = -4, so this shows the
  // runs were not identical merely because nothing moved.
  EXPECT_GT(first[1].x, -3.5f) << "the capsule walked";
}

}  // namespace
}  // namespace cw::test
