// The character capsule: walls, slopes, ledges, crouching, and bodies that must not push it.
#include <cmath>

#include "physics_fixture.h"

namespace cw::test {
namespace {

// A ramp whose walking surface starts at floor level at z = 0 and rises towards +z by `degrees`.
std::string Ramp(float degrees) {
  // sin and cos take radians, while the scene's rotation below is given in degrees.
  const float a = glm::radians(degrees);
  // `along` points up the slope and `normal` out of its top. At 30 degrees they are (0, 0.5,
  // 0.866) and (0, 0.866, -0.5).
  const Vec3 along(0, std::sin(a), std::cos(a)), normal(0, std::cos(a), -std::sin(a));
  // The box is 20 long and 0.5 thick. Going half its length up the slope and half its thickness
  // down from the surface puts the lower edge of the top face at the origin.
  const Vec3 centre = along * 10.0f - normal * 0.25f;
  // The angle is negated because a positive turn about x would tip the +z end down.
  return R"({"name": "Ramp", "position": )" + Vec(centre) + R"(, "rotation": )" +
         Vec({-degrees, 0, 0}) + R"(, "components": [{"type": "BoxCollider", "size": [6, 0.5, 20]}]})";
}

TEST_F(PhysicsTest, WallStopsTheCapsuleAndItsHitIsDeliveredInTheSameStep) {
  Load("[" + Floor() + R"(, {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [10, 2, 0.4]}]},)" +
       Player({0, 0.92f, -3}) + "]");
  PhysicsProbe& probe = Probe("Player");
  auto& cc = Comp<CharacterController>("Player");
  probe.walk = {0, -1, 3};
  // The capsule is 1.8 tall, so its foot starts 0.02 above the floor and, at 1 m/s down, gets
  // there within these steps.
  Steps(3);
  ASSERT_FALSE(probe.hits.empty()) << "the floor was touched and reported after the step";
  EXPECT_EQ(probe.hits.front().gameObject, &Get("Floor"));
  Steps(97);
  // The wall's near face is at z = -0.2 and the capsule's radius is 0.5, so its centre stops at
  // -0.7.
  EXPECT_NEAR(Pos("Player").z, -0.2f - 0.5f, 0.02f) << "against the wall, not in it";
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_EQ(probe.lastFlags, kCollidedSides | kCollidedBelow);
  EXPECT_NEAR(cc.velocity().z, 0, 1e-3f) << "blocked: no actual motion";
  const ControllerColliderHit& last = probe.hits.back();
  EXPECT_EQ(last.controller, &cc);
  EXPECT_TRUE(last.gameObject == &Get("Wall") || last.gameObject == &Get("Floor"));
  bool wallHit = false;
  for (const auto& h : probe.hits)
    if (h.gameObject == &Get("Wall")) {
      wallHit = true;
      EXPECT_NEAR(h.normal.z, -1, 1e-3f);
      // moveLength is the length asked for, about 0.063 m, although the wall cut the actual motion
      // short.
      EXPECT_NEAR(h.moveLength, glm::length(Vec3(0, -1, 3)) * kStep, 1e-5f);
    }
  EXPECT_TRUE(wallHit);
}

// Standing still repeats the same move; its answer may be reused only while nothing changed.
TEST_F(PhysicsTest, StandingStillKeepsReportingTheGroundAndNoticesAtOnceWhenItGoes) {
  Load("[" + Floor() + R"(, {"name": "Plate", "position": [0, 0.25, 0], "components": [{"type": "BoxCollider", "size": [2, 0.5, 2]}]},)" +
       Player({0, 1.4f, 0}) + "]");
  PhysicsProbe& probe = Probe("Player");
  probe.walk = {0, -1, 0};
  // The plate's top is at 0.5 and the capsule's half height is 0.9, so it comes to rest with its
  // centre near 1.4.
  Steps(50);
  const float standing = Pos("Player").y;
  EXPECT_NEAR(standing, 0.5f + 0.9f, 0.02f) << "on the plate";
  // Cleared so that the count below covers the next ten steps alone.
  probe.hits.clear();
  Steps(10);
  EXPECT_EQ(probe.hits.size(), 10u) << "one ground hit every step, the same as when it moved";
  for (const auto& h : probe.hits) EXPECT_EQ(h.gameObject, &Get("Plate"));
  // Exact equality on purpose: a reused move must not let the capsule drift even by a rounding
  // error.
  EXPECT_EQ(Pos("Player").y, standing);
  // The plate slides away: the very next move falls.
  Get("Plate").transform().SetPosition({5, 0.25f, 0});
  Steps(1);
  // One step at 1 m/s falls 0.02 m, far more than the margin.
  EXPECT_LT(Pos("Player").y, standing - 1e-3f);
  Steps(50);
  EXPECT_NEAR(Pos("Player").y, 0.9f, 0.02f) << "down on the floor";
}

// The remembered move survives changes far away, however many, and never one beside it: here the
// plate goes in the same step as far boxes move (fewer, and more, than the world keeps a log of).
TEST_F(PhysicsTest, StandingStillNoticesAChangeBesideItAmongManyFarAway) {
  // No far movers is the plain case; 3 and 100 give a few changes and a great many in each step.
  for (int movers : {0, 3, 100}) {
    std::string scene = "[" + Floor() + R"(, {"name": "Plate", "position": [0, 0.25, 0], "components": [{"type": "BoxCollider", "size": [2, 0.5, 2]}]})";
    for (int i = 0; i < movers; ++i)
      scene += R"(, {"name": "Far", "position": )" + Vec({40.0f + static_cast<float>(i % 10), 0.5f, static_cast<float>(i / 10)}) +
               R"(, "components": [{"type": "BoxCollider"}]})";
    Load(scene + "," + Player({0, 1.4f, 0}) + "]");
    Probe("Player").walk = {0, -1, 0};
    Steps(50);
    const float standing = Pos("Player").y;
    ASSERT_NEAR(standing, 1.4f, 0.02f) << movers;
    // Several steps in a row, so an answer kept across one step with changes has to survive the
    // next ones too.
    for (int step = 0; step < 3; ++step) {
      for (GameObject* far : engine().scene().AllObjects())
        if (far->name() == "Far") far->transform().Translate({0, 0, 0.01f});
      Steps(1);
      EXPECT_EQ(Pos("Player").y, standing) << movers << " far changes leave the answer as it was";
    }
    for (GameObject* far : engine().scene().AllObjects())
      if (far->name() == "Far") far->transform().Translate({0, 0, 0.01f});
    // Moved last, after the far boxes of the same step, so its change is one among all of theirs.
    Get("Plate").transform().SetPosition({5, 0.25f, 0});
    Steps(1);
    EXPECT_LT(Pos("Player").y, standing - 1e-3f) << movers << " the plate's going is seen at once";
  }
}

TEST_F(PhysicsTest, SlopesBelowTheLimitAreWalkedAtFullSpeedAndSteeperOnesBlock) {
  struct Case {
    float degrees;
    bool alongSurface;
    bool climbs;
  };
  // The fixture's player has a slope limit of 45 degrees, so 40 and 50 sit on either side of it.
  // The second field chooses between a downward stick speed and a move that follows the surface.
  const Case cases[] = {{30, false, true}, {30, true, true}, {40, false, true}, {50, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + (c.alongSurface ? " degrees, along the surface" : " degrees, stick force"));
    Load("[" + Floor() + "," + Ramp(c.degrees) + "," + Player({0, 0.92f, -3}) + "]");
    PhysicsProbe& probe = Probe("Player");
    probe.walkSpeed = 4;
    probe.alongSurface = c.alongSurface;
    // 60 steps at 4 m/s cover 4.8 m: 3 m of floor, then some way up the ramp.
    Steps(60);  // onto the ramp
    const Vec3 from = Pos("Player");
    Steps(25);
    const Vec3 moved = Pos("Player") - from;
    if (c.climbs) {
      EXPECT_GT(from.y, 1.2f) << "on the ramp";
      // 25 steps of 0.02 s at 4 m/s make 2 m, measured along the slope and not across the ground.
      EXPECT_NEAR(glm::length(moved), 4 * 25 * kStep, 0.05f) << "full speed along the surface";
      // The rise over the distance walked is the sine of the slope, 0.5 at 30 degrees.
      EXPECT_NEAR(moved.y / glm::length(moved), std::sin(glm::radians(c.degrees)), 0.02f);
      // With no downward part the capsule never presses on the ground, so it does not count as on it.
      EXPECT_EQ(Comp<CharacterController>("Player").isGrounded(), !c.alongSurface);
    } else {
      EXPECT_LT(Pos("Player").y, 1.2f) << "did not climb";
      EXPECT_LT(Pos("Player").z, 0.5f);
    }
  }
}

TEST_F(PhysicsTest, StandingStillOnASlopeDoesNotSlideBack) {
  Load("[" + Floor() + "," + Ramp(30) + "," + Player({0, 0.92f, -3}) + "]");
  PhysicsProbe& probe = Probe("Player");
  probe.walkSpeed = 4;
  Steps(70);
  // Zero switches off the probe's ground-following walk, leaving the straight downward push set
  // next as its only move.
  probe.walkSpeed = 0;
  probe.walk = {0, -10, 0};
  // Lets the capsule settle before its resting place is noted.
  Steps(5);
  const Vec3 resting = Pos("Player");
  // Each step pushes 0.2 m down, so even a small slide per step would add up over a hundred.
  Steps(100);
  EXPECT_NEAR(glm::length(Pos("Player") - resting), 0, 1e-3f);
  EXPECT_TRUE(Comp<CharacterController>("Player").isGrounded());
}

TEST_F(PhysicsTest, LedgesUpToTheStepOffsetAreSteppedOntoAndHigherOnesBlock) {
  struct Case {
    float height;
    bool steps;
  };
  // The player's step offset is 0.3, between the two heights.
  for (Case c : {Case{0.25f, true}, Case{0.35f, false}}) {
    SCOPED_TRACE("ledge " + std::to_string(c.height));
    Load("[" + Floor() + R"(, {"name": "Ledge", "position": )" + Vec({0, c.height / 2, 3}) +
         R"(, "components": [{"type": "BoxCollider", "size": )" + Vec({6, c.height, 4}) + "}]}," +
         Player({0, 0.92f, -1}) + "]");
    Probe("Player").walk = {0, -5, 3};
    // 50 steps at 3 m/s could carry the player from z = -1 to 2, past the ledge's face at z = 1.
    Steps(50);
    if (c.steps) {
      EXPECT_GT(Pos("Player").z, 1.5f);
      EXPECT_NEAR(Pos("Player").y, c.height + 0.91f, 0.02f);
    } else {
      // Less than the full radius of 0.5, because the ledge's edge meets the capsule's round lower
      // end. At a height of 0.35 the edge touches it about 0.48 from the axis.
      EXPECT_LT(Pos("Player").z, 1 - 0.45f) << "held back by the ledge's edge";
      EXPECT_NEAR(Pos("Player").y, 0.91f, 0.02f);
    }
  }
}

TEST_F(PhysicsTest, CrouchShrinksTheCapsuleAndStandingUpLiftsItBackOntoTheFloor) {
  Load("[" + Floor() + "," + Player({0, 0.92f, 0}) + "]");
  auto& cc = Comp<CharacterController>("Player");
  Probe("Player").walk = {0, -5, 0};
  Steps(5);
  const float standing = Pos("Player").y;
  cc.SetHeight(0.2f);  // a sphere of the capsule's radius around the same centre
  Steps(30);
  // The centre rests 0.5 above the floor instead of 0.9, hence 0.4 lower.
  EXPECT_NEAR(Pos("Player").y, standing - 0.4f, 0.02f) << "dropped until the sphere rests on the floor";
  cc.SetHeight(1.8f);
  // The controller is off while the transform is moved, so the taller capsule comes back at the
  // raised place and not where it would reach into the floor.
  cc.SetEnabled(false);
  Get("Player").transform().Translate({0, 1, 0});
  cc.SetEnabled(true);
  RaycastHit top;
  ASSERT_TRUE(Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, top));
  EXPECT_EQ(top.gameObject, &Get("Player"));
  // The crouched centre, raised by 1, plus the half height of 0.9 gives the top of the capsule.
  EXPECT_NEAR(top.point.y, standing - 0.4f + 1 + 0.9f, 0.01f) << "the standing capsule is back, 1 m up";
  Steps(40);
  EXPECT_NEAR(Pos("Player").y, standing, 0.02f);
  EXPECT_TRUE(cc.isGrounded());
}

TEST_F(PhysicsTest, BodiesBumpIntoTheCapsuleButNeverPushItThroughAWall) {
  // At z = -0.72 the capsule's front is 0.02 from the wall's face, so a push from the crate would
  // press it into the wall.
  Load("[" + Floor() + R"(, {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [10, 2, 0.4]}]},)" +
       Player({0, 0.92f, -0.72f}) + R"(,
    {"name": "Crate", "position": [0, 0.9, -5], "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
      {"type": "Rigidbody", "mass": 50, "useGravity": false}]}])");
  Probe("Player").walk = {0, -1, 0};
  Steps(3);
  const Vec3 before = Pos("Player");
  Comp<Rigidbody>("Crate").SetVelocity({0, 0, 12});
  // At 12 m/s the crate could travel 12 m in this time, far more than the gap to the player.
  Steps(50);
  EXPECT_NEAR(glm::length(Pos("Player") - before), 0, 1e-3f);
  // The crate's centre can come no nearer than the capsule's radius plus its own half size, about
  // z = -1.62, with 0.05 to spare.
  EXPECT_LT(Pos("Crate").z, -0.72f - 0.5f - 0.4f + 0.05f) << "the crate stopped at the capsule";
}

TEST_F(PhysicsTest, WalkingIntoALooseCrateStopsAtItAndReportsItsCollider) {
  Load("[" + Floor() + "," + Player({0, 0.92f, -3}) + R"(,
    {"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}])");
  PhysicsProbe& probe = Probe("Player");
  probe.walk = {0, -1, 2};
  Steps(80);
  EXPECT_NEAR(Pos("Player").z, -0.5f - 0.5f, 0.02f);
  EXPECT_NEAR(Pos("Crate").z, 0, 0.01f) << "only the game's impulse pushes bodies";
  bool crateHit = false;
  // Compares the collider itself, not just the object, because the game's response to a hit works
  // from what is reported.
  for (const auto& h : probe.hits) crateHit |= h.collider == Get("Crate").GetComponent<BoxCollider>();
  EXPECT_TRUE(crateHit);
}

// A walking pursuer's kinematic body shoves a standing player aside by at most their overlap and
// never carries him ahead of it, head-on or glancing.
TEST_F(PhysicsTest, AKinematicBodyDrivenThroughTheCapsuleMovesItAtMostItsOverlap) {
  // The radii add up to 0.85, so these are a head-on meeting, an off-centre one and a graze that
  // overlaps by 0.15.
  for (float offset : {0.0f, 0.3f, 0.7f}) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    Load("[" + Floor() + "," + Player({0, 0.92f, 0}) + R"(,
      {"name": "Walker", "position": )" + Vec({offset, 0.95f, -3}) + R"(, "components": [
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true},
        {"type": "PhysicsProbe"}]}])");
    Probe("Player").walk = {0, -1, 0};
    Steps(5);
    const Vec3 before = Pos("Player");
    // Moves the transform by 0.045 m in each step and takes no account of what is in the way.
    Probe("Walker").carry = {0, 0, 2.25f};
    Steps(150);  // 6.75 m: from 3 m before the player to well past him
    ASSERT_GT(Pos("Walker").z, 3);
    const Vec3 moved = Pos("Player") - before;
    const float overlap = 0.5f + 0.35f - offset;
    EXPECT_LE(std::hypot(moved.x, moved.z), overlap + 0.02f) << "pushed no further than the two overlap";
    EXPECT_LT(std::abs(moved.z), 0.1f) << "not carried along ahead of the walker";
    // The walker passes on the +x side, so the shove must go towards -x. Head-on neither side is
    // favoured, so nothing is asked of x.
    if (offset > 0) {
      EXPECT_LT(moved.x, 1e-3f) << "pushed aside, away from the walker's side";
    }
    EXPECT_NEAR(moved.y, 0, 0.02f);
  }
}

// Walking diagonally into a wall or a box's face slides along it at the speed along its face.
TEST_F(PhysicsTest, WalkingDiagonallyIntoAWallOrABoxSlidesAlongIt) {
  for (const char* what : {"wall", "box"}) {
    SCOPED_TRACE(what);
    // The box is 0.5 high, above the step offset of 0.3, so the player has to go round it and
    // cannot step up.
    const std::string size = std::string(what) == "wall" ? "[20, 2, 0.4]" : "[3, 0.5, 1.2]";
    const float half = std::string(what) == "wall" ? 0.2f : 0.6f;
    Load("[" + Floor() + R"(, {"name": "Block", "position": [0, )" + (std::string(what) == "wall" ? "1" : "0.25") +
         R"(, 0], "components": [{"type": "BoxCollider", "size": )" + size + "}]}," + Player({-0.3f, 0.92f, -2}) + "]");
    Probe("Player").walk = {1, -1, 2};
    Steps(40);  // pressed against the face by now
    // The near face is `half` in front of the block's centre, and the capsule's centre stays a
    // radius away from it: -0.7 for the wall, -1.1 for the box.
    const float at = -half - 0.5f;
    ASSERT_NEAR(Pos("Player").z, at, 0.03f) << "against the face";
    const float x = Pos("Player").x;
    Steps(10);
    EXPECT_NEAR(Pos("Player").z, at, 0.03f);
    // Only the x part of the walk is left: 1 m/s for ten steps of 0.02 s is 0.2 m.
    EXPECT_NEAR(Pos("Player").x - x, 1 * 10 * kStep, 0.01f) << "slides on at the speed along the face";
    if (std::string(what) == "box") {
      // The box ends at x = 1.5, so the capsule is clear of it by x = 2. At 0.02 m a step that
      // takes about 65 of these steps, and the rest carry it forward past z = 0.
      Steps(120);
      EXPECT_GT(Pos("Player").z, 0) << "past the box's corner and on";
    }
  }
}

}  // namespace
}  // namespace cw::test
