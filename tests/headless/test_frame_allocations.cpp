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

}  // namespace
}  // namespace cw::test
