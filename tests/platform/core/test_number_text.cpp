/*
 * Holds the number writer and reader to a fixed table, then to std::to_chars and std::from_chars,
 * and lastly to each other. The table covers NumberText and PortableToChars together, so both must
 * produce the same text. Random inputs come from generators with fixed seeds, so a failing value
 * turns up again on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/core/number_text.h"

namespace cw::test {
namespace {

// The text both builds write; on the web build there is no standard library to compare with, so
// this table is what holds the two together.
TEST(NumberText, WritesTheShortestTextThatReadsBack) {
  // One value with its text at each precision. The float column is the value narrowed first, so
  // 1/3 needs 16 digits as a double but 8 as a float, 5e-324 drops to 0 and the largest double
  // becomes inf.
  struct Case {
    double value;
    const char* asDouble;
    const char* asFloat;
  };
  const Case cases[] = {
      {0.1, "0.1", "0.1"},
      {1.0 / 3, "0.3333333333333333", "0.33333334"},
      {0.0001, "1e-04", "1e-04"},  // the shorter form wins
      {0.001, "0.001", "0.001"},
      {1e20, "1e+20", "1e+20"},
      {123456, "123456", "123456"},
      {12345678, "12345678", "12345678"},
      {100, "100", "100"},
      {22531205120.0, "22531205120", "22531205120"},  // whole: exact digits, not padded shortest ones
      {1e23, "1e+23", "1e+23"},
      {-0.0, "-0", "-0"},
      {0, "0", "0"},
      {-2.5, "-2.5", "-2.5"},
      {5e-324, "5e-324", "0"},
      {1.7976931348623157e308, "1.7976931348623157e+308", "inf"},
      {9.5367431640625e-07, "9.5367431640625e-07", "9.536743e-07"},  // 2^-20: a lopsided interval
      {std::numeric_limits<double>::infinity(), "inf", "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.asDouble) << c.asDouble;
    EXPECT_EQ(NumberText(static_cast<float>(c.value)), c.asFloat) << c.asFloat;
    char buf[64];
    auto r = PortableToChars(buf, buf + sizeof buf, c.value);
    EXPECT_EQ(std::string(buf, r.ptr), c.asDouble);
    r = PortableToChars(buf, buf + sizeof buf, static_cast<float>(c.value));
    EXPECT_EQ(std::string(buf, r.ptr), c.asFloat);
  }
  // "0.125" takes five characters and the buffer has three, so the writer must report the lack of
  // room.
  char small[3];
  EXPECT_EQ(PortableToChars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

// Copies the bytes instead of casting a pointer, which would break the aliasing rules. Bits must
// be at least as wide as T, since sizeof(T) bytes are read from it.
template <class T, class Bits>
T FromBits(Bits bits) {
  T v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Where the standard library has them, the portable versions must agree with it bit for bit.
TEST(NumberText, PortableWritingMatchesTheStandardLibrary) {
  std::mt19937_64 rng(7);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    // Random bits spread evenly over the exponents, so very large, very small and subnormal values
    // turn up as well as NaNs.
    const auto f = FromBits<float>(static_cast<std::uint32_t>(rng()));
    const auto d = FromBits<double>(static_cast<std::uint64_t>(rng()));
    // Powers of two and game-sized values, where the shortest text is most often lopsided.
    const auto p = std::ldexp(1.0f, static_cast<int>(rng() % 250) - 125);
    // Steps of 1/1024 between about -976.6 and 976.6.
    const auto g = static_cast<float>(static_cast<int>(rng() % 2000000) - 1000000) / 1024.0f;
    for (float v : {f, p, g}) {
      // How a NaN is spelled is left to the implementation, so its text is not compared.
      if (std::isnan(v)) continue;
      char a[64], b[64];
      auto ra = std::to_chars(a, a + sizeof a, v);
      auto rb = PortableToChars(b, b + sizeof b, v);
      ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << "float bits " << std::hexfloat << v;
      ++compared;
    }
    if (std::isnan(d)) continue;
    char a[64], b[64];
    auto ra = std::to_chars(a, a + sizeof a, d);
    auto rb = PortableToChars(b, b + sizeof b, d);
    ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << std::hexfloat << d;
  }
  // Three floats a round make at most 60000, less the few random NaNs; a much lower count would
  // mean the loop skipped its work.
  EXPECT_GT(compared, 50000);
}

TEST(NumberText, PortableReadingMatchesTheStandardLibrary) {
  const char* inputs[] = {"1e400", "1e-400", "4e-320", "-1e400", "1e39", "1e-50", "1e-40", "inf", "-INF",
                          "infinity", "nan", "nan(abc)", "nan(", "-nan", "+1", "  1", "0x10", "1.", "-.5", ".",
                          "1e", "1e+", "1.5e3x", "-", "00012", "1e-45", "7e-46", "0.1", "3.4028236e38", "",
                          "0e999", "2.5,5", "1E5"};
  for (const char* s : inputs) {
    const char* end = s + std::strlen(s);
    // No input spells -7, so after a failed parse the comparison also shows whether both readers
    // treated the output alike.
    double d1 = -7, d2 = -7;
    auto r1 = std::from_chars(s, end, d1);
    auto r2 = PortableFromChars(s, end, d2);
    EXPECT_EQ(r1.ec, r2.ec) << '"' << s << '"';
    // The end pointer tells how much was consumed: "1.5e3x" stops before the x, and "1e" after the
    // 1.
    EXPECT_EQ(r1.ptr - s, r2.ptr - s) << '"' << s << '"';
    if (!std::isnan(d1)) {
      EXPECT_EQ(d1, d2) << '"' << s << '"';
    }
    // Floats are parsed on their own because their limits differ: 1e39 is an ordinary double but
    // out of range here.
    float f1 = -7, f2 = -7;
    auto q1 = std::from_chars(s, end, f1);
    auto q2 = PortableFromChars(s, end, f2);
    EXPECT_EQ(q1.ec, q2.ec) << '"' << s << "\" as float";
    EXPECT_EQ(q1.ptr - s, q2.ptr - s) << '"' << s << "\" as float";
    if (!std::isnan(f1)) {
      EXPECT_EQ(f1, f2) << '"' << s << "\" as float";
    }
  }
  // What the portable writer writes, it reads back to the same bits.
  std::mt19937 rng(3);
  for (int i = 0; i < 20000; ++i) {
    const auto f = FromBits<float>(static_cast<std::uint32_t>(rng()));
    if (std::isnan(f)) continue;
    char buf[64];
    auto w = PortableToChars(buf, buf + sizeof buf, f);
    float back = 0;
    PortableFromChars(buf, w.ptr, back);
    // Comparing bytes tells -0 from 0, which == would treat as equal.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << std::string(buf, w.ptr);
  }
}

}  // namespace
}  // namespace cw::test
