// The demo walkthrough end to end: real physics and navigation, the scripted input of ./play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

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

// The demo's golden journal and hash lines (tests/golden/). Rewrite them, after a change in
// behaviour that the commit explains, with:
//   CREAKWOOD_REWRITE_GOLDEN=1 build/debug/creakwood_tests --gtest_filter='Walkthrough.*Golden*'
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

void ExpectGolden(const std::string& name, const std::vector<std::string>& actual) {
  const auto file = std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "tests" / "golden" / name;
  if (const char* rewrite = std::getenv("CREAKWOOD_REWRITE_GOLDEN"); rewrite && *rewrite == '1') {
    std::string text;
    for (const auto& line : actual) text += line + "\n";
    WriteFile(file, text);
    return;
  }
  const std::vector<std::string> expected = Lines(ReadFile(file));
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "(end of file)";
    const std::string got = i < actual.size() ? actual[i] : "(end of run)";
    if (want != got) {
      ADD_FAILURE() << file.string() << ":" << i + 1 << ": the first line that differs\n  expected: " << want
                    << "\n  actual:   " << got;
      return;
    }
  }
}

TEST(Walkthrough, TheScriptedRunMatchesItsGoldenJournalAndHashes) {
  RunOptions o;
  o.seed = 3;
  o.language = "English";
  Harness h(o);
  std::vector<std::string> hashes;
  h.driver().SetFrameListener([&] {
    if (h.engine().frameCount() % 60 != 0) return;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.driver().StateHash()));
    hashes.push_back("hash " + std::to_string(h.engine().frameCount()) + " " + hex);
  });
  h.SceneNamed("demo");
  h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scripts" / "demo.txt"));
  // Up to the return to the main menu, whose reachability probe answers when the network does.
  h.Seconds(45.4f);
  std::vector<std::string> journal;
  for (const auto& e : h.engine().journal().events()) journal.push_back(e.dump());
  ExpectGolden("demo.journal.jsonl", journal);
  ExpectGolden("demo.hashes.txt", hashes);
}

}  // namespace
}  // namespace cw::test
