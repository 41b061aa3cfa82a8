// A pursuer's steady frames allocate nothing: walking her path and casting her sight ray every frame
// reuse what the first frames built. Allocation counts are deterministic, so this is a test.
#include "enemies/dog_grandpa.h"
#include "enemies/human_ma.h"
#include "enemies/pursuer_scene.h"
#include "state/varibles_global.h"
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


// Chasing a player they see, as he runs ahead of them, allocates nothing either: the sight ray, the
// crowd's path requests and avoidance among three grannies, the dog's run.
struct Chase {
  const char* label;
  std::vector<Json> pursuers;
  int* sightFlag;
  float playerZ, speed;  // where he starts, how fast he runs (m/s)
};

TEST(PursuerFrames, ChasingASeenPlayerAllocatesNothing) {
  if (!CountingAllocations()) GTEST_SKIP() << "sanitizer builds keep their own allocator";
  const Chase chases[] = {
      {"one granny", {Granny(At(0, 0, -30), 0)}, &VariblesGlobal::MaSee, -22, 5},
      {"three grannies", {Granny(At(-2, 0, -30), 0), Granny(At(0, 0, -31), 0), Granny(At(2, 0, -30), 0)}, &VariblesGlobal::MaSee, -22, 5},
      {"the dog", {Json{{"name", "GrandPA"}, {"position", At(30, 0, 30)}}, PursuerAt("enemies/DogPA", "DogGrandpa", At(0, 0, -38), 0)},
       &VariblesGlobal::DogSee, -30, 8},
  };
  for (const Chase& c : chases) {
    SCOPED_TRACE(c.label);
    Harness h;
    HouseScene scene;
    scene.floor = 80;
    scene.player = At(0, 1, c.playerZ);
    scene.objects = c.pursuers;
    h.Scene(scene.Text());
    // He runs down the house a little slower than they do, never caught.
    GameObject& player = h.Get("FPSController");
    auto run = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        player.transform().SetPosition(player.transform().position() + Vec3(0, 0, c.speed / 60));
        h.Frame();
      }
    };
    run(60);
    ASSERT_EQ(*c.sightFlag, 1) << "they see him";
    const std::uint64_t before = AllocationCount();
    run(180);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(*c.sightFlag, 1) << "still chasing";
    EXPECT_EQ(VariblesGlobal::tCanvasBlood, 0) << "never caught";
  }
}

}  // namespace
}  // namespace cw::test
