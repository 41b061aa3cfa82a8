/*
 * Casts a sphere of radius 0.38 from four heights at one spot of "game", down, up and straight up,
 * and prints each hit; it asserts nothing, and a cast that misses prints no line.
 */
#include <gtest/gtest.h>
#include "platform/physics.h"
#include "support/harness.h"
namespace cw::test {
TEST(ZZDebug, Ray) {
  Harness h;
  h.SceneNamed("game");
  h.Frame();
  for (float dy : {-0.5f, 0.0f, 0.5f, 0.8f}) for (Vec3 dir : {Vec3(0, -0.45f, -0.89f), Vec3(0, 0.45f, 0.89f), Vec3(0, 1, 0)}) {
    RaycastHit hit;
    Vec3 o(2.51f, 3.35f + dy, 1.79f);
    if (h.engine().physics().SphereCast(o, 0.38f, glm::normalize(dir), 3, hit))
      printf("dy %.1f dir %.1f %.1f %.1f hit %s at %.2f %.2f %.2f n %.2f %.2f %.2f\n", dy, dir.x, dir.y, dir.z, hit.collider ? hit.collider->gameObject().name().c_str() : "?", hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.y, hit.normal.z);
  }
}
}
