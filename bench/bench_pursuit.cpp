// The pursuit benchmark: a frame of the 16-room level with N grannies patrolling it, each casting
// her sight ray and re-pathing as her machine does. Reports the time per frame and the heap
// allocations per steady frame (after a warm-up of five seconds).
//
//   build/release/creakwood_bench --benchmark_filter=Pursuit
//   CREAKWOOD_FIXED_FRAMES=600 valgrind --tool=callgrind --toggle-collect='cw::HeadlessDriver::Step*'
//       build/release/creakwood_bench --benchmark_filter='BM_PursuitFrame/grannies:3$'
//   (one command line; the instructions collected divided by 600 are one frame's)

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "enemies/human_ma.h"
#include "pursuit_level.h"

#if __has_include("support/counting_allocator.h")
#include "support/counting_allocator.h"
namespace {
std::uint64_t Allocations() { return cw::test::AllocationCount(); }
}  // namespace
#else
// Counts malloc and friends (operator new, Bullet's and Detour's allocators all end there).
#include <atomic>
#include <cstddef>
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);
namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace
extern "C" void* malloc(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t s) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, s);
}
extern "C" void* realloc(void* p, std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
extern "C" void* aligned_alloc(std::size_t a, std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(a, n);
}
extern "C" int posix_memalign(void** out, std::size_t a, std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  *out = __libc_memalign(a, n);
  return *out ? 0 : 12;  // ENOMEM
}
#endif

namespace cw::pursuit {
namespace {

constexpr int kWarmUpFrames = 300;

void BM_PursuitFrame(benchmark::State& state) {
  LevelLayout layout;
  layout.grannies = static_cast<int>(state.range(0));
  Level level(layout);
  level.Frames(kWarmUpFrames);
  const std::uint64_t before = Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    level.Frame();
    ++frames;
  }
  const std::uint64_t allocations = Allocations() - before;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  int walking = 0, standing = 0;
  for (GameObject* o : level.driver().engine().scene().AllObjects())
    if (auto* granny = o->GetComponent<HumanMa>()) {
      walking += granny->State == 0 && granny->AnimT2 == "walk" ? 1 : 0;
      standing += granny->State == 0 && granny->AnimT2 == "idle" ? 1 : 0;
    }
  state.counters["walking"] = walking;
  state.counters["standing"] = standing;
}

void Register() {
  auto* b = benchmark::RegisterBenchmark("BM_PursuitFrame", BM_PursuitFrame)->ArgName("grannies");
  for (int n : {0, 1, 3, 10, 100}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
  // Callgrind runs want a known number of frames.
  if (const char* fixed = std::getenv("CREAKWOOD_FIXED_FRAMES")) b->Iterations(std::atoi(fixed));
}

const bool kRegistered = (Register(), true);

}  // namespace
}  // namespace cw::pursuit
