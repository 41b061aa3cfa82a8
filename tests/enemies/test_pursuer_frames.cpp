// A pursuer's steady frames allocate nothing: walking her path and casting her sight ray every frame
// reuse what the first frames built. Allocation counts are deterministic, so this is a test.
#include "enemies/human_ma.h"
#include "enemies/pursuer_scene.h"
#include "support/counting_allocator.h"

namespace cw::test {
namespace {

TEST(PursuerFrames, WalkingAndLookingAllocateNothing) {
  if (!CountingAllocations()) GTEST_SKIP() << "sanitizer builds keep their own allocator";
  Harness h;
  HouseScene scene;
  scene.player = At(-15, 1, 0);
  // She walks the length of a screen that stands between her and the player: in range, in her
  // view, so her ray is cast each frame and meets the screen.
  scene.objects.push_back(Granny(At(-5, 0, -20), 0));
  scene.objects.push_back(Box("Screen", At(-10, 1.5f, 0), At(0.3f, 3, 44)));
  h.Scene(scene.Text());
  HumanMa::PositionGo = Vec3(-5, 0, 20);
  h.Frames(60);
  const std::uint64_t before = AllocationCount();
  h.Frames(300);
  EXPECT_EQ(AllocationCount() - before, 0u);
  auto& granny = h.Component<HumanMa>("GrandMA");
  EXPECT_EQ(granny.State, 0);
  EXPECT_EQ(VariblesGlobal::MaSee, 0);
  EXPECT_GT(h.Get("GrandMA").transform().position().z, -10) << "she walked meanwhile";
}

}  // namespace
}  // namespace cw::test
