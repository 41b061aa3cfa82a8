// A NaN or infinite place never reaches Bullet or Detour: it is refused where the game hands it in,
// with one journal line, and the world goes on working.
#include <cmath>

#include "platform/navigation.h"
#include "platform/physics.h"
#include "support/harness.h"

namespace cw::test {
namespace {

TEST(NonFinite, APlacementQueryOrDestinationIsRefusedAndTheWorldGoesOn) {
  Harness h;
  h.Scene(R"([
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20], "navigation": true}]},
    {"name": "Box", "position": [0, 1, 5], "components": [{"type": "BoxCollider"}]},
    {"name": "Crate", "position": [3, 1, 5], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
    {"name": "Walker", "components": [{"type": "NavMeshAgent"}]}
  ])");
  h.Frames(3);  // in the world
  const float nan = std::nanf("");
  h.Get("Box").transform().SetPosition({nan, 1, 5});
  h.Frames(3);
  EXPECT_EQ(h.Count("log", "text", "physics: 'Box' has a non-finite position or rotation; it keeps its last place"), 1);
  RaycastHit hit;
  ASSERT_TRUE(h.engine().physics().Raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.gameObject->name(), "Box") << "still where it was";
  EXPECT_FALSE(h.engine().physics().Raycast({nan, 1, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(h.Count("log", "text", "Raycast: a non-finite origin or direction was refused"), 1);

  // A body created at a NaN place waits at the origin for a finite one.
  GameObject* late = h.engine().Instantiate("bullet");
  late->transform().SetPosition({0, INFINITY, 0});
  h.Frames(2);
  EXPECT_EQ(h.Count("log", "text", "physics: 'bullet' has a non-finite position or rotation; it keeps its last place"), 1);
  late->transform().SetPosition({8, 1, 8});
  h.Frames(2);
  EXPECT_NEAR(late->transform().position().x, 8, 0.01f);

  auto& agent = h.Component<NavMeshAgent>("Walker");
  EXPECT_FALSE(agent.SetDestination({INFINITY, 0, 0}));
  EXPECT_FALSE(agent.Warp({0, nan, 0}));
  EXPECT_EQ(h.Count("log", "text", "NavMeshAgent on 'Walker': SetDestination refused a non-finite point"), 1);
  EXPECT_EQ(h.Count("log", "text", "NavMeshAgent on 'Walker': Warp refused a non-finite point"), 1);
  EXPECT_TRUE(agent.SetDestination({3, 0, 3}));
}

}  // namespace
}  // namespace cw::test
