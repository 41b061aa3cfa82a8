#pragma once
// Runs the built `creakwood` as a user would and keeps what it printed and how it exited.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace cw::test {

struct CommandResult {
  int code = -1;  // -1 when it did not exit by itself (an abort is never an exit code)
  std::string out;
};

// `env` goes before the binary (VAR=value ..., or `env -u VAR`); `redirect` after the arguments.
inline CommandResult RunCreakwood(const std::string& args, const std::string& env = "",
                                  const std::string& redirect = " 2>&1") {
  const std::string cmd = env + " " + CREAKWOOD_BINARY + " " + args + redirect;
  CommandResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace cw::test
