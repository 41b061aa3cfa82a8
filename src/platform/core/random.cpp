/*
 * Ranges draw from gen_, while NextSeed advances only seedState_, so handing out seeds does not
 * shift later ranges.
 */
#include "platform/core/random.h"

namespace cw {
namespace {
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

template <class G>
int RangeOf(G& gen, int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow int: -2000000000 to 2000000000 spans 4000000000.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(DrawBelow(gen, span)));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seedState_ = seed;
  gen_.seed(SplitMix(seedState_));
}

int Random::Range(int min, int max) { return RangeOf(gen_, min, max); }

float Random::Range(float min, float max) {
  // The top 53 bits, scaled by 2^-53, give a unit in [0, 1); rounding to float can still reach
  // max.
  double unit = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
  return static_cast<float>(min + (max - min) * unit);
}

std::uint64_t Random::NextSeed() { return SplitMix(seedState_); }

int Random::Fresh::Range(int min, int max) { return RangeOf(gen_, min, max); }

std::uint64_t Random::Fingerprint() const {
  std::mt19937_64 copy = gen_;
  return copy() ^ (seedState_ * 0x9e3779b97f4a7c15ull);
}

}  // namespace cw
