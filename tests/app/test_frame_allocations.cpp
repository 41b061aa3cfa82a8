// A steady frame allocates nothing: physics, navigation and the frame reuse their buffers.
// Allocation counts are deterministic, unlike time, so this is a test and not a benchmark.
#include <gtest/gtest.h>

#include "support/counting_allocator.h"
#include "support/harness.h"

namespace cw::test {
namespace {

TEST(FrameAllocations, TheDemoSettlesIntoFramesThatAllocateNothing) {
  if (!CountingAllocations()) GTEST_SKIP() << "sanitizer builds keep their own allocator";
  Harness h;
  h.SceneNamed("demo");
  h.Frames(300);
  const std::uint64_t before = AllocationCount();
  h.Frames(300);
  EXPECT_EQ(AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace cw::test
