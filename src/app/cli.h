#pragma once
// The `creakwood` command line. Exit codes: 0 success, 2 bad arguments, 3 bad data, 4 a script
// expectation that did not hold.

#include <iosfwd>

namespace cw {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitBadData = 3;
inline constexpr int kExitScriptFailed = 4;

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace cw
