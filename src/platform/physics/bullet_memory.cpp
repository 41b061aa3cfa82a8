// Bullet's memory: every block the library takes (bodies, shapes, broad-phase proxies and tree
// nodes, the arrays of compound pairs) comes back to a free list of its size when Bullet lets go,
// and the next block of that size is taken from there. A body that leaves the world and comes back
// (a catch camera switched on, pushed and switched off again) then costs no trip to the heap once
// its sizes have been seen. Bullet's results do not depend on where its blocks lie.
//
// The lists are per thread (each engine runs on one) and capped, so a scene's teardown returns its
// bulk to the heap. Installed before main, ahead of any block Bullet could take.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

namespace cw {
namespace {

constexpr std::size_t kHeader = 16;       // keeps the block's 16-byte alignment; holds a mark and the class
// Marks the blocks taken here: one Bullet took from the heap before the lists were installed goes
// straight back to it.
constexpr std::uint64_t kMark = 0x63776d656d6c7374;
constexpr int kClasses = 10;              // 16 B to 8 KB in powers of two
constexpr std::size_t kKeptBytes = 256 * 1024;  // per class and thread
constexpr unsigned char kLarge = 0xff;    // beyond the classes: straight to the heap and back
// Blocks each small class is topped up to after a scene's first placement, so the first body
// built in play (a catch's camera) finds its shapes, proxy and tree nodes ready.
constexpr int kSeededClasses = 7;  // up to 1 KB
constexpr std::size_t kSeeded = 16;

struct Block {
  Block* next;
};

struct FreeLists {
  Block* head[kClasses] = {};
  std::size_t count[kClasses] = {};
  ~FreeLists();
};

// Trivially destructible, so a block taken or freed while the thread ends (after its lists went)
// still finds out it must go straight to the heap.
enum class Lists : unsigned char { kNotYet, kAlive, kGone };
thread_local Lists state = Lists::kNotYet;
thread_local FreeLists lists;

constexpr std::size_t CapacityOf(int c) { return std::size_t{16} << c; }

bool ListsUp() {
  if (state == Lists::kNotYet) {
    (void)lists;  // brings the thread's lists up, and their teardown at its end
    state = Lists::kAlive;
  }
  return state == Lists::kAlive;
}

FreeLists::~FreeLists() {
  state = Lists::kGone;
  for (int c = 0; c < kClasses; ++c)
    for (Block* b = head[c]; b;) {
      Block* next = b->next;
      std::free(reinterpret_cast<unsigned char*>(b) - kHeader);
      b = next;
    }
}

void Stamp(unsigned char* raw, int c) {
  std::memcpy(raw, &kMark, sizeof kMark);
  raw[sizeof kMark] = static_cast<unsigned char>(c);
}

int ClassOf(std::size_t size) {
  std::size_t capacity = 16;
  for (int c = 0; c < kClasses; ++c, capacity *= 2)
    if (size <= capacity) return c;
  return kLarge;
}

void* Take(std::size_t size) {
  const int c = ClassOf(size);
  if (c != kLarge && ListsUp()) {
    if (Block* b = lists.head[c]) {
      lists.head[c] = b->next;
      --lists.count[c];
      return b;
    }
  }
  const std::size_t bytes = kHeader + (c == kLarge ? size : CapacityOf(c));
  auto* raw = static_cast<unsigned char*>(std::malloc(bytes));
  if (!raw) return nullptr;  // as Bullet's own allocator answers
  Stamp(raw, c);
  return raw + kHeader;
}

void Give(void* p) {
  if (!p) return;
  auto* raw = static_cast<unsigned char*>(p) - kHeader;
  std::uint64_t mark = 0;
  std::memcpy(&mark, raw, sizeof mark);
  if (mark != kMark) {
    std::free(p);
    return;
  }
  const int c = raw[sizeof mark];
  if (c == kLarge || state != Lists::kAlive || lists.count[c] * CapacityOf(c) >= kKeptBytes) {
    std::free(raw);
    return;
  }
  auto* b = static_cast<Block*>(p);
  b->next = lists.head[c];
  lists.head[c] = b;
  ++lists.count[c];
}

const bool installed = [] {
  btAlignedAllocSetCustom(Take, Give);
  return true;
}();

}  // namespace

void TopUpBulletMemory() {
  if (!ListsUp()) return;
  for (int c = 0; c < kSeededClasses; ++c)
    while (lists.count[c] < kSeeded) {
      auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + CapacityOf(c)));
      if (!raw) return;
      Stamp(raw, c);
      auto* b = reinterpret_cast<Block*>(raw + kHeader);
      b->next = lists.head[c];
      lists.head[c] = b;
      ++lists.count[c];
    }
}

// Referenced by the physics world, so the linker keeps this file (and its installation) wherever
// physics is used.
bool BulletMemoryListsInstalled() { return installed; }

}  // namespace cw
