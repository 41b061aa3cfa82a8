// A steady frame allocates nothing: physics, navigation and the frame reuse their buffers.
// Allocation counts are deterministic, unlike time, so this is a test and not a benchmark.
#include <gtest/gtest.h>

#include "support/counting_allocator.h"
#include "support/harness.h"

namespace cw::test {
namespace {

TEST(FrameAllocations, TheDemoSettlesIntoFramesThatAllocateNothing) {
  if (!CountingAllocations()) GTEST_SKIP() << "sanitizer builds keep their own allocator";
  // Without the demo's pursuer set: her catches and animation changes are events, not steady frames
  // (tests/enemies/test_pursuer_frames.cpp shows her steady frames allocate nothing either).
  RunOptions o;
  o.prefs = {{"enemy", -1}};
  Harness h(o);
  h.SceneNamed("demo");
  h.Frames(300);
  const std::uint64_t before = AllocationCount();
  h.Frames(300);
  EXPECT_EQ(AllocationCount() - before, 0u);
}

// With her, catch after catch: the sounds kept ready, the catch camera's body built again from
// memory Bullet gave back, the log lines kept once. Left out: the advert shown once after the first
// catch (the SDK stand-in journals its events as JSON; it shows once a load).
TEST(FrameAllocations, TheDemosGrannyCatchesAgainAndAgainWithoutTheHeap) {
  if (!CountingAllocations()) GTEST_SKIP() << "sanitizer builds keep their own allocator";
  Harness h;
  h.SceneNamed("demo");
  h.Frames(300);
  std::uint64_t before = AllocationCount();
  h.Frames(400);  // her first catch at frame 552, its sounds going by 673
  EXPECT_EQ(AllocationCount() - before, 0u) << "the first catch";
  h.Frames(300);  // the advert, shown once
  before = AllocationCount();
  h.Frames(700);  // the respawn, the next catch at frame 1348 and its respawn
  EXPECT_EQ(AllocationCount() - before, 0u) << "the next catch";
  EXPECT_EQ(h.Count("instantiate", "resource", "sound/kickSound"), 2);
  EXPECT_EQ(VariblesGlobal::Death, 2);
}

}  // namespace
}  // namespace cw::test
