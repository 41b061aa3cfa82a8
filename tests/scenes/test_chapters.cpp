// The two play scenes as built: every place the pursuers patrol and every item spot joins the
// player's spawn point on the navmesh, and the safe room behind the duct is out of their reach.
#include <gtest/gtest.h>

#include "platform/navigation.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Whether a path on the navmesh leads from one object to another (the end within 1.5 m).
bool Joined(Harness& h, const std::string& from, const std::string& to) {
  std::vector<Vec3> corners;
  const Vec3 a = h.Get(from).transform().position(), b = h.Get(to).transform().position();
  if (!h.engine().navigation().FindPath(a, b, corners) || corners.empty()) return false;
  Vec3 end = corners.back() - b;
  end.y = 0;
  return Magnitude(end) <= 1.5f;
}

TEST(Chapters, EveryPatrolPlaceAndItemSpotJoinsTheSpawnPoint) {
  struct Case {
    const char* scene;
    std::vector<const char*> places;
  };
  for (const Case& c : {Case{"game", {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4",
                                      "PosGrandPA", "DoorFront", "DoorRed", "DoorGreen", "Key5", "gm_molotok",
                                      "gm_wheel2", "gm_jerrycan", "gm_keycar", "WallWeak", "NormalCar1_FrontLeftWheel"}},
                        Case{"game2", {"campfireStones", "treeStump1", "Stairs758", "treeStump2", "PosGrandPA",
                                       "DogPos0", "DogPos1", "DogPos2", "DogPos3", "gm_canoe_paddle", "gm_Saw",
                                       "Canoe", "LadderBroken"}}}) {
    Harness h;
    h.SceneNamed(c.scene);
    ASSERT_TRUE(h.engine().navigation().hasMesh()) << c.scene;
    for (const char* place : c.places) EXPECT_TRUE(Joined(h, "SpawnPoint", place)) << c.scene << ": " << place;
    for (GameObject* o : h.engine().scene().AllObjects())
      if (o->name().rfind("spot", 0) == 0) EXPECT_TRUE(Joined(h, "SpawnPoint", o->name())) << c.scene << ": " << o->name();
  }
}

TEST(Chapters, TheSafeRoomIsOutOfThePursuersReach) {
  Harness h;
  h.SceneNamed("game");
  EXPECT_FALSE(Joined(h, "SpawnPoint", "gm_partPistol1"));
}

}  // namespace
}  // namespace cw::test
