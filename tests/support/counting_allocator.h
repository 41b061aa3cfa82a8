#pragma once
// Counts every heap allocation of the process (malloc and friends, so operator new, Bullet's and
// Detour's allocators too), so tests and benchmarks can show that a steady frame allocates nothing.
// Linked into the test and benchmark binaries only. Sanitizer builds keep their own allocator and
// count nothing.

#include <cstdint>

namespace cw::test {

// False when the build cannot count (sanitizers replace the allocator).
bool CountingAllocations();
// Allocations since the process started; take the difference around the code under watch.
std::uint64_t AllocationCount();

}  // namespace cw::test
