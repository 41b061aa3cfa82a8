#pragma once
// Floating-point numbers to and from text, alike on every build: the shortest text that reads back
// to the same value, in the form std::to_chars writes it ("0.1", "1e-04", "1e+20", "-0", "inf",
// "nan"), and the reading std::from_chars does (no leading '+' or space, no hex; a result too large
// or too small to represent is out of range and leaves the value alone). The browser's libc++ has
// neither for floats, so those builds use the portable versions, which the native tests hold to
// the standard library's output.

#include <charconv>
#include <string>

namespace cw {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

std::string NumberText(float value);
std::string NumberText(double value);

// The portable versions, built everywhere so the tests can compare them.
std::to_chars_result PortableToChars(char* first, char* last, float value);
std::to_chars_result PortableToChars(char* first, char* last, double value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);

}  // namespace cw
