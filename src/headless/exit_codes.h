#pragma once
// The exit codes every `creakwood` command shares (the README's table):
//   0 success
//   2 bad arguments: an unknown command or option, a bad value, a file or scene that does not exist
//   3 bad data: a scene, template, script, recording or text file that is broken, or a script step
//     that cannot run (no such object, timed after the run's end)
//   4 a script `expect` that did not hold, or a monkey invariant that broke
//   5 the journal, dump, recording or output could not be written

#include <iosfwd>
#include <stdexcept>

namespace cw {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitBadData = 3;
inline constexpr int kExitScriptFailed = 4;
inline constexpr int kExitCannotWrite = 5;

// A command throws these (or LoadError for bad data); the command line turns each into its code.
class BadArguments : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class CannotWrite : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Call inside a catch block: prints the exception as one line on `err` and returns its exit code.
// Anything not named above is bad data, so no input ends the process with an abort.
int ReportFailure(std::ostream& err);

}  // namespace cw
