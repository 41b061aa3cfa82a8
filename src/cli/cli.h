#pragma once
// The `creakwood` command line: the headless commands, the scene tools and the window, with the
// exit codes of headless/exit_codes.h.

#include <iosfwd>

#include "headless/exit_codes.h"

namespace cw {

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace cw
