// Seeded random play over every shipped scene, and the invariants it checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "headless/monkey.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scenes"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  return names;
}

TEST(Monkey, EveryShippedSceneKeepsItsInvariants) {
  for (const std::string& scene : ShippedScenes())
    for (std::uint64_t seed : {1, 2, 3}) {
      RunOptions o;
      o.seed = seed;
      Harness h(o);
      h.SceneNamed(scene);
      auto failure = PlayMonkey(h.driver(), seed, 20);
      EXPECT_FALSE(failure) << scene << " seed " << seed << " frame " << failure->frame << ": " << failure->what;
    }
}

TEST(Monkey, TheSameSeedPlaysTheSameGame) {
  auto play = [](std::uint64_t seed) {
    RunOptions o;
    o.seed = 1;
    Harness h(o);
    h.SceneNamed("demo");
    PlayMonkey(h.driver(), seed, 10);
    return h.driver().StateHash();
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
    ASSERT_FALSE(BrokenInvariant(h.engine())) << *BrokenInvariant(h.engine());
    c.breakIt(h);
    auto broken = BrokenInvariant(h.engine());
    ASSERT_TRUE(broken) << c.label;
    EXPECT_NE(broken->find(c.mentions), std::string::npos) << c.label << ": " << *broken;
  }
}

}  // namespace
}  // namespace cw::test
