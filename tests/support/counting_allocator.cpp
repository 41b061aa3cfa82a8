// Replaces glibc's malloc entry points by symbol interposition and forwards to glibc's own, so
// every block still comes from and goes back to the one allocator.
#include "support/counting_allocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers install their own malloc, so nothing is replaced under them and the count stays
// 0; CountingAllocations lets a test find that out.
#define CW_COUNTING 0
#else
#define CW_COUNTING 1
#endif

namespace {
// Initialised at compile time, so allocations made before any constructor runs are counted too.
// Relaxed order is enough because only the total matters.
std::atomic<std::uint64_t> allocations{0};
void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

namespace cw::test {
bool CountingAllocations() { return CW_COUNTING != 0; }
std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace cw::test

#if CW_COUNTING
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  Count();
  return __libc_calloc(n, size);
}
// Counts every call, even one that resizes in place. free counts nothing, so the figure is
// requests made, not blocks alive.
void* realloc(void* p, std::size_t size) {
  Count();
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t size) {
  Count();
  return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
  Count();
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
  // An alignment of 24 fails, since 24 & 23 = 16. The error is the return value.
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  Count();
  void* p = __libc_memalign(align, size);
  if (!p && size) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
