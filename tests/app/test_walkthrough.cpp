// The demo walkthrough end to end: real physics and navigation, the scripted input of ./play.
#include <gtest/gtest.h>

#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

struct DemoRun {
  std::vector<nlohmann::ordered_json> journal;
  nlohmann::ordered_json dump;
};

DemoRun PlayDemo(std::uint64_t seed) {
  RunOptions o;
  o.seed = seed;
  Harness h(o);
  h.SceneNamed("demo");
  h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scripts" / "demo.txt"));
  h.Seconds(22);
  return {h.engine().journal().events(), h.driver().Dump()};
}

const nlohmann::ordered_json* Object(const nlohmann::ordered_json& dump, const std::string& name) {
  for (auto& o : dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

TEST(Walkthrough, TakesTwoItemsAndPutsTheFirstDownAtTheDropPoint) {
  DemoRun run = PlayDemo(1);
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
    if (e["kind"] == "anim" && e["value"] == true) ++poses;
  EXPECT_EQ(poses, 3) << "pistol at start, sawpos for the screwdriver, keypos for the key";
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
constexpr std::uint64_t kDemoFingerprint = 147091310835549143ull;

TEST(Walkthrough, TheScriptedRunMatchesItsPinnedFingerprint) {
  DemoRun run = PlayDemo(3);
  EXPECT_EQ(Fingerprint(run), kDemoFingerprint) << "journal: " << run.journal.size() << " events";
}

}  // namespace
}  // namespace cw::test
