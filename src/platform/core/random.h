#pragma once
// The engine's one generator. Seeded once per run, so a test or a replay fixes every draw.
// Ranges are drawn without modulo bias and without the standard library's distributions, whose
// results differ between library versions.

#include <cstdint>
#include <random>

namespace cw {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // min <= n < max; returns min when max <= min.
  int Range(int min, int max);
  // min <= x <= max.
  float Range(float min, float max);
  // A seed for a fresh generator (the game's own RandomNumber), drawn from the same source.
  std::uint64_t NextSeed();
  // Depends on every bit of the generators' state, for the state hash; draws nothing.
  std::uint64_t Fingerprint() const;

  // A fresh general-purpose generator as the game creates one; same rules for ranges.
  class Fresh {
   public:
    explicit Fresh(std::uint64_t seed) : gen_(seed) {}
    int Range(int min, int max);

   private:
    std::mt19937_64 gen_;
  };

 private:
  std::mt19937_64 gen_;
  std::uint64_t seedState_ = 0;
};

// Unbiased draw in [0, bound) from any 64-bit generator.
template <class G>
std::uint64_t DrawBelow(G& gen, std::uint64_t bound) {
  if (bound == 0) return 0;
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  std::uint64_t x;
  do x = gen(); while (x >= limit);
  return x % bound;
}

}  // namespace cw
