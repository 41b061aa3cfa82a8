/*
 * Writes floating-point numbers as short text that reads back to the same value, and parses such
 * text again. ToChars and FromChars go to the standard library where it is libstdc++ with
 * floating-point support, and otherwise to the hand-written pair here; the Portable functions
 * reach that pair on every platform. The writer tries ever more digits until one text reads back,
 * then picks the shorter of fixed and scientific notation. The reader finds where the number ends
 * before it converts anything.
 */
#include "platform/core/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace cw {
namespace {


template <class T>
T ReadBack(const char* text) {
  // strtof rounds once, straight to float; going through double could round twice and land on a
  // neighbour.
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// Adds one unit in the last place of a digit string; false when it carries out ("99" -> "00").
bool Increment(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return true;
    }
    digits[i] = '0';
  }
  return false;
}

// Takes one unit off the last place, borrowing leftwards: "130" becomes "129". "100" becomes
// "099", so the caller must check for a leading zero. False when all digits were 0.
bool Decrement(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '0') {
      --digits[i];
      return true;
    }
    digits[i] = '9';
  }
  return false;
}

template <class T>
bool RoundTrips(const std::string& digits, int exponent, T value) {
  // Digits "15" with exponent 3 become "1.5e3"; a single digit gives "1.e3", which also parses.
  std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
  return ReadBack<T>(text.c_str()) == value;
}

// The shortest digits (no trailing zeros) and the decimal exponent of the first one, for a
// finite, non-zero, positive value. Among texts of the same length, the nearest to the value.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  // max_digits10 digits (9 for float, 17 for double) are enough to identify any value, so the last
  // pass succeeds and the loop returns.
  constexpr int kMax = std::numeric_limits<T>::max_digits10;
  for (int precision = 1; precision <= kMax; ++precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    std::string d(1, buf[0]);
    const char* p = buf + 1;
    if (*p == '.')
      for (++p; *p >= '0' && *p <= '9'; ++p) d += *p;
    // p stands on the 'e' here, also for one digit, where snprintf writes no point. atoi accepts
    // the sign that follows.
    const int e = std::atoi(p + 1);
    // The correctly rounded text is the nearest; at a power of two the interval that reads back is
    // lopsided and a neighbour one unit away may read back where it does not.
    bool found = RoundTrips(d, e, value);
    // For the double 2^-44, the 16-digit rounding 5.684341886080801e-14 reads back as a smaller
    // value, while 5.684341886080802e-14 reads back exactly, so a 17th digit is not needed.
    if (!found && precision < kMax) {
      std::string up = d, down = d;
      if (Increment(up) && RoundTrips(up, e, value)) {
        d = up;
        found = true;
      } else if (Decrement(down) && down[0] != '0' && RoundTrips(down, e, value)) {
        d = down;
        found = true;
      }
    }
    if (found || precision == kMax) {
      while (d.size() > 1 && d.back() == '0') d.pop_back();
      digits = d;
      exponent = e;
      return;
    }
  }
}

// Follows the to_chars contract: no terminator is added, and when the text does not fit nothing is
// written and the end of the buffer is returned with the error.
std::to_chars_result Put(char* first, char* last, std::string_view text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result Portable(char* first, char* last, T value) {
  // signbit also sees the sign of zero and NaN, which a comparison with 0 would miss, so negative
  // zero comes out as "-0".
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Put(first, last, sign + "nan");
  if (std::isinf(value)) return Put(first, last, sign + "inf");
  if (value == 0) return Put(first, last, sign + "0");
  std::string digits;
  int e = 0;
  ShortestDigits(std::fabs(value), digits, e);
  const auto n = static_cast<int>(digits.size());

  std::string sci = digits.substr(0, 1);
  if (n > 1) sci += "." + digits.substr(1);
  // The exponent has a sign and at least two digits. This affects the length comparison below as
  // well as the look.
  const int ae = std::abs(e);
  sci += std::string(e < 0 ? "e-" : "e+") + (ae < 10 ? "0" : "") + std::to_string(ae);

  std::string fixed;
  if (e >= n - 1) {
    // A whole number is written with its exact digits, not the shortest ones padded with zeros.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = buf;
  }
  else if (e >= 0) fixed = digits.substr(0, static_cast<std::size_t>(e + 1)) + "." + digits.substr(static_cast<std::size_t>(e + 1));
  else fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;

  // A tie goes to fixed: 10000 and "1e+04" both take five characters, so 10000 is written plainly,
  // while 100000 loses to "1e+05". Very large and very small values therefore come out in
  // scientific form.
  return Put(first, last, sign + (sci.size() < fixed.size() ? sci : fixed));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithNoCase(const char* p, const char* last, std::string_view word) {
  if (last - p < static_cast<std::ptrdiff_t>(word.size())) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((p[i] | 0x20) != word[i]) return false;
  return true;
}

// Reads the longest number at the start of the range and returns where it stopped. `value` is
// written only on success. A leading '+' or space is refused, as from_chars does.
template <class T>
std::from_chars_result PortableRead(const char* first, const char* last, T& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  // inf, infinity, nan and nan(chars), in any case.
  if (StartsWithNoCase(p, last, "inf")) {
    p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {p, std::errc()};
  }
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      // Without the closing bracket only "nan" is consumed and the bracket is left to the caller.
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {p, std::errc()};
  }
  // Digits with one optional point, then an exponent only if it has digits of its own.
  const char* mantissa = p;
  bool anyDigit = false, nonZero = false;
  for (; p != last && IsDigit(*p); ++p) anyDigit = true, nonZero |= *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && IsDigit(*p); ++p) anyDigit = true, nonZero |= *p != '0';
  }
  // "5." and ".5" pass, but a lone "." or "-" does not, and the returned pointer goes back to the
  // start, before any minus sign.
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    // q looks ahead and p moves only once a digit is found, so "2em" reads as 2 and stops at the
    // 'e'.
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  // The range need not end in a terminator, so the accepted characters are copied; this also keeps
  // strtod from reading forms such as hexadecimal that the scan stopped at.
  const std::string text = (negative ? "-" : "") + std::string(mantissa, p);
  const T v = ReadBack<T>(text.c_str());
  // A zero result is an underflow only if the mantissa had a non-zero digit: "0e5" is a true zero,
  // "1e-999" is out of range.
  if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = v;
  return {p, std::errc()};
}

template <class T>
std::string Text(T value) {
  // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
  // the buffer cannot be too small.
  char buf[64];
  auto r = ToChars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, float value) { return Portable(first, last, value); }
std::to_chars_result PortableToChars(char* first, char* last, double value) { return Portable(first, last, value); }
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
  return PortableRead(first, last, value);
}
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
  return PortableRead(first, last, value);
}

#if defined(__GLIBCXX__) && defined(__cpp_lib_to_chars)
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
std::to_chars_result ToChars(char* first, char* last, float value) { return Portable(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return Portable(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return PortableRead(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return PortableRead(first, last, value);
}
#endif

std::string NumberText(float value) { return Text(value); }
std::string NumberText(double value) { return Text(value); }

}  // namespace cw
