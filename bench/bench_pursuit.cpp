// The pursuit benchmark: a frame of the benchmark level (bench/level.cpp) with N grannies in
// classic mode, patrolling unseen (each casting her sight ray whenever the cheap tests pass) or
// sighted (chasing the walking player and catching him). Reports the time per frame and the heap
// allocations per steady frame (after a warm-up of five seconds).
//
//   build/release/creakwood_bench --benchmark_filter=Pursuit
//   bench/callgrind.sh grannies:3 300      (instructions a frame; also chase:3, and any count)
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "enemies/human_ma.h"
#include "level.h"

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

namespace cw::bench {
namespace {

constexpr int kWarmUpFrames = 300;

void PursuitFrame(benchmark::State& state, bool sighted) {
  LevelLayout layout;
  layout.grannies = static_cast<int>(state.range(0));
  layout.sighted = sighted;
  Run level(layout);
  level.Frames(kWarmUpFrames);
  const std::uint64_t before = Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    level.Frame();
    ++frames;
  }
  const std::uint64_t allocations = Allocations() - before;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  int walking = 0, chasing = 0;
  level.driver().engine().scene().ForEachObject([&](GameObject& o) {
    if (auto* granny = o.GetComponent<HumanMa>()) {
      walking += granny->State == 0 && granny->AnimT2 == "walk" ? 1 : 0;
      chasing += granny->State != 0 ? 1 : 0;
    }
  });
  state.counters["walking"] = walking;
  state.counters["chasing"] = chasing;
}

void BM_PursuitFrame(benchmark::State& state) { PursuitFrame(state, false); }
void BM_PursuitChase(benchmark::State& state) { PursuitFrame(state, true); }

void Register() {
  for (auto [name, f] : {std::pair{"BM_PursuitFrame", &BM_PursuitFrame}, std::pair{"BM_PursuitChase", &BM_PursuitChase}}) {
    auto* b = benchmark::RegisterBenchmark(name, f)->ArgName("grannies");
    for (int n : {0, 1, 3, 10, 100}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
    // Callgrind runs want a known number of frames.
    if (const char* fixed = std::getenv("CREAKWOOD_FIXED_FRAMES")) b->Iterations(std::atoi(fixed));
  }
}

const bool kRegistered = (Register(), true);

}  // namespace
}  // namespace cw::bench
