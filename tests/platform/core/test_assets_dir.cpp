// Where the game finds its assets when no folder is given.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/resources.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Checks how FindAssetsDir chooses a folder: the environment variable decides when set, and
// without it the search reaches the source tree's assets. This guard sets the variable for one
// scope and removes it on exit, so a value cannot leak into the next check.
struct AssetsVariable {
  explicit AssetsVariable(const std::filesystem::path& value) { setenv("CREAKWOOD_ASSETS", value.c_str(), 1); }
  ~AssetsVariable() { unsetenv("CREAKWOOD_ASSETS"); }
};

TEST(AssetsDir, TheVariableWinsAndAWrongOneIsReportedNotSearchedPast) {
  const auto dir = FreshTempDir("assets");
  // Only "good" is created, with a scenes folder inside; "empty" does not exist at all.
  std::filesystem::create_directories(dir / "good" / "scenes");
  {
    AssetsVariable v(dir / "good");
    EXPECT_EQ(FindAssetsDir(), dir / "good");
  }
  {
    AssetsVariable v(dir / "empty");
    try {
      FindAssetsDir();
      FAIL() << "a wrong CREAKWOOD_ASSETS was searched past";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find((dir / "empty").string()), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(AssetsDir, WithoutTheVariableTheFolderAboveTheBuildIsFound) {
  // A value inherited from the shell would win over the search, so it is removed first.
  unsetenv("CREAKWOOD_ASSETS");
  // Both sides are normalised because the search may spell the same folder differently, for
  // example with ".." in it.
  EXPECT_EQ(std::filesystem::weakly_canonical(FindAssetsDir()),
            std::filesystem::weakly_canonical(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets"));
}

}  // namespace
}  // namespace cw::test
