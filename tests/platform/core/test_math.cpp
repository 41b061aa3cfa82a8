/*
 * Holds the math helpers to one set of conventions: angles in degrees, +Z forward, +Y up, and
 * Euler angles applied Z, then X, then Y. Rotations are mostly judged by where they send an axis,
 * because different angle triples, or a quaternion and its negative, can stand for the same
 * rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math.h"

namespace cw {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, YawTurnsRightSeenFromAbove) {
  Quat q = Euler({0, 90, 0});
  ExpectNear(Forward(q), {1, 0, 0});
  ExpectNear(Right(q), {0, 0, -1});
  Quat yaw60 = Euler({0, 60, 0});
  EXPECT_NEAR(yaw60.y, std::sin(glm::radians(30.0f)), 1e-6f);  // (0, sin t/2, 0, cos t/2)
  EXPECT_NEAR(yaw60.w, std::cos(glm::radians(30.0f)), 1e-6f);
}

TEST(Math, PositivePitchLooksDown) { ExpectNear(Forward(Euler({90, 0, 0})), {0, -1, 0}); }

TEST(Math, EulerRoundTripsInZxyOrder) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 45}, {80, 190, 300}, {0, 0, 0}};
  for (Vec3 e : cases) {
    Vec3 back = EulerAngles(Euler(e));
    ExpectNear(Forward(Euler(back)), Forward(Euler(e)));
    ExpectNear(Up(Euler(back)), Up(Euler(e)));
    // Angles come back in [0, 360), so a pitch of -10 has to be reported as 350.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
  }
  // Z is applied first: roll then yaw differs from yaw then roll.
  ExpectNear(Euler({0, 90, 90}) * Vec3(1, 0, 0), AngleAxis(90, kUp) * (AngleAxis(90, kForward) * Vec3(1, 0, 0)));
}

TEST(Math, LookRotationFacesTheDirection) {
  ExpectNear(Forward(LookRotation({1, 0, 1})), Normalized(Vec3(1, 0, 1)));
  ExpectNear(Up(LookRotation({0, 0, 1})), {0, 1, 0});
  ExpectNear(Forward(LookRotation({0, 1, 0})), {0, 1, 0});  // straight up still works
}

TEST(Math, Helpers) {
  EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
  // A zero vector has no direction; the answer is 0 rather than NaN.
  EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0);
  ExpectNear(MoveTowards(Vec3(0), {10, 0, 0}, 3), {3, 0, 0});
  ExpectNear(MoveTowards(Vec3(0), {1, 0, 0}, 3), {1, 0, 0});
  EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
  // With length 2, 3.5 climbs to 2 and comes back 1.5, which leaves 0.5.
  EXPECT_FLOAT_EQ(PingPong(3.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(PingPong(1.5f, 2.0f), 1.5f);
  Color c = Lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.25f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  // Plain widening of 0.4f gives about 0.400000006, which is not equal to the double 0.4.
  EXPECT_EQ(ShortestDouble(0.4f), 0.4);
}

}  // namespace
}  // namespace cw
