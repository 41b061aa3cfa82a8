#pragma once
// The checks every command's options share. CLI11 checks the text before converting it, so these
// validators also give the messages: NaN, infinities, overflow and a missing KEY= are refused
// with exit code 2 before anything runs.

#include <string>
#include <utility>

#include <CLI/CLI.hpp>

namespace cw {

CLI::Validator WholeNumber(long long min, long long max);
CLI::Validator FiniteNumber(double min, double max);
CLI::Validator Seed();  // any unsigned 64-bit number
CLI::Validator Assignment();         // KEY=VALUE
CLI::Validator IntegerAssignment();  // KEY=INT, a 32-bit integer
// KEY=VALUE already checked by one of the two above.
std::pair<std::string, std::string> Split(const std::string& text);

}  // namespace cw
