// The demo walkthrough end to end: real physics and navigation, the scripted input of ./play.
#include <gtest/gtest.h>

#include <cmath>

#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

struct DemoRun {
  std::vector<nlohmann::ordered_json> journal;
  nlohmann::ordered_json dump;
};

DemoRun PlayDemo(std::uint64_t seed, float seconds) {
  RunOptions o;
  o.seed = seed;
  Harness h(o);
  h.SceneNamed("demo");
  h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scripts" / "demo.txt"));
  h.Seconds(seconds);
  return {h.engine().journal().events(), h.driver().Dump()};
}

const nlohmann::ordered_json* Object(const nlohmann::ordered_json& dump, const std::string& name) {
  for (auto& o : dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

TEST(Walkthrough, TakesTwoItemsAndPutsTheFirstDownAtTheDropPoint) {
  DemoRun run = PlayDemo(1, 20.45f);  // before he walks off
  EXPECT_EQ(run.dump["VariblesGlobal"]["SelectObject"], "KeyRed");
  auto* screwdriver = Object(run.dump, "gm_screwdriver");
  auto* key = Object(run.dump, "gm_KeyRed");
  auto* drop = Object(run.dump, "FPSimpulse");
  ASSERT_TRUE(screwdriver && key && drop);
  EXPECT_TRUE((*screwdriver)["active"].get<bool>()) << "put back into the world";
  EXPECT_FALSE((*key)["active"].get<bool>()) << "held";
  // The screwdriver's put-down offset is (0, 0, -0.1) on the world axes from the drop point as it was
  // at that moment; the player has not moved since, so compare with where the drop point is now.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR((*screwdriver)["position"][i].get<double>(), (*drop)["position"][i].get<double>() + (i == 2 ? -0.1 : 0), 1e-3);
  int poses = 0;
  for (auto& e : run.journal)
    if (e["kind"] == "anim" && e["object"] == "FPSHand2" && e["value"] == true) ++poses;
  EXPECT_EQ(poses, 3) << "pistol at start, sawpos for the screwdriver, keypos for the key";
}

// The granny, blind until then, sees him at the spawn point, catches him once (two advert requests),
// and after the respawn comes back to the spot where he hides and does not find him.
TEST(Walkthrough, TheGrannyCatchesHimOnceAndLosesHimInTheCabinet) {
  DemoRun run = PlayDemo(1, 45);
  const auto& state = run.dump["VariblesGlobal"];
  EXPECT_EQ(state["Death"], 1);
  EXPECT_EQ(state["PlayerHide"], 1);
  EXPECT_EQ(state["SelectObject"], "") << "the key was lost in the catch";
  int ads = 0;  // shown, or answered with the SDK's not-ready line
  for (auto& e : run.journal)
    if ((e["kind"] == "ad" && e.value("event", "") == "show") ||
        (e["kind"] == "log" && e["text"] == "Interstitial is not ready yet"))
      ++ads;
  EXPECT_EQ(ads, 2);
  auto* granny = Object(run.dump, "GrandMA");
  auto* player = Object(run.dump, "FPSController");
  ASSERT_TRUE(granny && player);
  const auto& g = (*granny)["position"];
  const auto& p = (*player)["position"];
  EXPECT_LT(std::hypot(g[0].get<double>() - p[0].get<double>(), g[2].get<double>() - p[2].get<double>()), 3.0)
      << "she searches right beside the cabinet";
}

// FNV-1a over the journal and the final dump as text: any change to what the run does shows here.
std::uint64_t Fingerprint(const DemoRun& run) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& text) {
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
  };
  for (auto& e : run.journal) mix(e.dump());
  mix(run.dump.dump());
  return h;
}

// Pinned: a refactoring must leave it alone. Update it only for a change in behaviour, and say why
// in the commit.
constexpr std::uint64_t kDemoFingerprint = 3038489951610224614ull;

TEST(Walkthrough, TheScriptedRunMatchesItsPinnedFingerprint) {
  // Up to the return to the main menu, whose reachability probe reports wall-clock times.
  DemoRun run = PlayDemo(3, 45.4f);
  EXPECT_EQ(Fingerprint(run), kDemoFingerprint) << "journal: " << run.journal.size() << " events";
}

}  // namespace
}  // namespace cw::test
