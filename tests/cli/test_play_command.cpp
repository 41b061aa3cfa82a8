// `creakwood play` where no window can open: a clear message and exit code 2, in every build.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "support/harness.h"

namespace cw::test {
namespace {

TEST(PlayCommand, WithoutADisplayItSaysSoAndExitsTwo) {
  const std::string cmd =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + CREAKWOOD_BINARY + " play --scene demo 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << out;
  // The window build names the missing display; a build without the window says that instead.
  EXPECT_TRUE(out.find("no display") != std::string::npos || out.find("has no window") != std::string::npos) << out;
}

}  // namespace
}  // namespace cw::test
