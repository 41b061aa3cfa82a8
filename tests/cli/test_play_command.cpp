// `creakwood play` where no window can open: a clear message and exit code 2, in every build.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "support/harness.h"
#include "support/run_binary.h"

namespace cw::test {
namespace {

TEST(PlayCommand, WithoutADisplayItSaysSoAndExitsTwo) {
  const CommandResult run = RunCreakwood("play --scene demo", "env -u DISPLAY -u WAYLAND_DISPLAY");
  const std::string& out = run.out;
  ASSERT_NE(run.code, -1) << out;
  EXPECT_EQ(run.code, 2) << out;
  // The window build names the missing display; a build without the window says that instead.
  EXPECT_TRUE(out.find("no display") != std::string::npos || out.find("has no window") != std::string::npos) << out;
}

}  // namespace
}  // namespace cw::test
