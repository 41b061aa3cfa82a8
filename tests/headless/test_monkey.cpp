// Seeded random play over every shipped scene, and the invariants it checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "headless/monkey.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Scene names read from the assets directory become test parameters, and PlayMonkey plays each of
// those scenes under three seeds. Two more tests fix the scene and look at one property each: that
// play carries on across a relaunch, and that the final state hash follows the input seed. The
// last test plays nothing at random: it damages a two-object scene by hand and expects
// BrokenInvariant to name the damage.
std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  return names;
}

RunOptions MonkeyOptions(std::uint64_t seed, const std::filesystem::path& dataDir) {
  RunOptions o;
  o.seed = seed;
  o.dataDir = dataDir;
  return o;
}

class ShippedScene : public ::testing::TestWithParam<std::string> {
 protected:
  std::filesystem::path dir = FreshTempDir("monkey");
  // Removal sits in the destructor so that it also runs after a failed expectation.
  ~ShippedScene() override { std::filesystem::remove_all(dir); }
};

// Every frame asked for is played: a quit from the main menu launches the game again.
TEST_P(ShippedScene, KeepsItsInvariantsForEveryFrameAskedFor) {
  for (auto [seed, seconds] : {std::pair{1, 60.0f}, std::pair{2, 20.0f}, std::pair{3, 20.0f}}) {
    // A subdirectory per seed keeps what one run stores from reaching the next.
    const MonkeyRun run = PlayMonkey(MonkeyOptions(seed, dir / std::to_string(seed)), GetParam(), seed, seconds);
    EXPECT_FALSE(run.failure) << "seed " << seed << " frame " << run.failure->frame << ": " << run.failure->what;
    // The count is compared only for a run without a failure; 20 s at 60 frames a second must give
    // 1200.
    if (!run.failure) EXPECT_EQ(run.frames, std::llround(seconds * 60)) << "seed " << seed << ", " << run.restarts << " restarts";
  }
}

// The file stem becomes part of the test name, so googletest needs it to hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Monkey, ShippedScene, ::testing::ValuesIn(ShippedScenes()),
                         [](const auto& info) { return info.param; });

TEST(Monkey, AQuitLaunchesTheGameAgainFromAFreshProcess) {
  const auto dir = FreshTempDir("monkey-quit");
  const MonkeyRun run = PlayMonkey(MonkeyOptions(3, dir), "game", 3, 60);
  // Cleanup comes before the ASSERT, which returns from the test when it fails.
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(run.failure) << run.failure->what;
  EXPECT_EQ(run.frames, 3600);
  EXPECT_GE(run.restarts, 1) << "seed 3 quits from the main menu within its first second";
  EXPECT_TRUE(run.scenesReached.count("main"));
}

TEST(Monkey, TheSameSeedPlaysTheSameGame) {
  auto play = [](std::uint64_t seed) {
    const auto dir = FreshTempDir("monkey-seed");
    // The options' seed stays 1 and the directory starts fresh, so only the monkey's seed differs
    // between calls.
    const MonkeyRun run = PlayMonkey(MonkeyOptions(1, dir), "demo", seed, 10);
    std::filesystem::remove_all(dir);
    return run.stateHash;
  };
  EXPECT_EQ(play(7), play(7));
  EXPECT_NE(play(7), play(8)) << "the seed drives the input";
}

TEST(Monkey, EachInvariantIsChecked) {
  struct Case {
    const char* label;
    std::function<void(Harness&)> breakIt;
    const char* mentions;
  };
  const Case cases[] = {
      {"ammo", [](Harness&) { VariblesGlobal::Ammo = -1; }, "Ammo"},
      {"item", [](Harness&) { VariblesGlobal::SelectObject = "Banana"; }, "SelectObject"},
      {"sensitivity", [](Harness&) { VariblesGlobal::Sensitivity = 0; }, "Sensitivity"},
      {"transform", [](Harness& h) { h.Get("A").transform().SetPosition(Vec3(std::numeric_limits<float>::quiet_NaN())); }, "'A' has a non-finite"},
      {"hints", [](Harness& h) { h.Get("A").SetName("infobox"); h.Get("B").SetName("infobox"); }, "2 hint boxes"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.Scene(R"([{"name": "A"}, {"name": "B"}])");
    h.Frame();
    // The scene must start unbroken, or the report below might not come from breakIt.
    ASSERT_FALSE(BrokenInvariant(h.engine())) << *BrokenInvariant(h.engine());
    c.breakIt(h);
    auto broken = BrokenInvariant(h.engine());
    ASSERT_TRUE(broken) << c.label;
    EXPECT_NE(broken->find(c.mentions), std::string::npos) << c.label << ": " << *broken;
  }
}

}  // namespace
}  // namespace cw::test
