// The walkthrough scripts of assets/scripts played on the shipped chapters with real physics,
// navigation and pursuers, for several seeds: the item spots and the code differ from seed to seed,
// and every escape still ends where it should.
#include <gtest/gtest.h>

#include <set>

#include "enemies/human_ma.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

struct Walkthrough {
  const char* scene;
  const char* script;
  int mode;
  const char* endsIn;
  float limit;  // game seconds
};

// Plays the script until the scene changes to the expected one or the time runs out; a failed
// `expect` of the script fails the test with its line.
void Play(Harness& h, const Walkthrough& w) {
  h.SceneNamed(w.scene);
  h.driver().SetScript(
      ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scripts" / (std::string(w.script) + ".txt")));
  while (h.engine().activeSceneName() == w.scene && h.engine().time() < w.limit) h.Frame();
}

RunOptions Seeded(std::uint64_t seed, int mode) {
  RunOptions o;
  o.seed = seed;
  o.mode = mode;
  return o;
}

TEST(ChapterWalkthroughs, ChapterOneByCarForThreeSeeds) {
  const Walkthrough car{"game", "game_car", 0, "final", 420};
  std::set<std::string> codes;
  for (std::uint64_t seed : {1, 2, 3}) {
    Harness h(Seeded(seed, car.mode));
    ASSERT_NO_THROW(Play(h, car)) << "seed " << seed;
    EXPECT_EQ(h.engine().activeSceneName(), car.endsIn) << "seed " << seed;
    EXPECT_EQ(VariblesGlobal::Level, 1) << "seed " << seed;
    EXPECT_EQ(VariblesGlobal::Achievement1, 1) << "seed " << seed;
    const std::string saved = ReadFile(h.dataDir() / "saves" / "save.txt.json");
    EXPECT_NE(saved.find("\"Level\":1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Achievement1\":1"), std::string::npos) << saved;
    codes.insert(VariblesGlobal::CODEnumberGenerate);
  }
  EXPECT_EQ(codes.size(), 3u) << "each seed draws its own code";
}

TEST(ChapterWalkthroughs, ChapterTwoByBoatAndOverTheBridgeForThreeSeeds) {
  struct Case {
    Walkthrough walk;
    int final;         // game2_Final: which ending "final2" plays
    const char* achievement;
  };
  for (const Case& c : {Case{{"game2", "game2_boat", 0, "final2", 300}, 0, "\"Achievement3\":1"},
                        Case{{"game2", "game2_bridge", 0, "final2", 300}, 1, "\"Achievement2\":1"}})
    for (std::uint64_t seed : {1, 2, 3}) {
      Harness h(Seeded(seed, c.walk.mode));
      ASSERT_NO_THROW(Play(h, c.walk)) << c.walk.script << " seed " << seed;
      EXPECT_EQ(h.engine().activeSceneName(), c.walk.endsIn) << c.walk.script << " seed " << seed;
      EXPECT_EQ(VariblesGlobal::game2_Final, c.final) << c.walk.script << " seed " << seed;
      EXPECT_EQ(VariblesGlobal::Level, 2) << c.walk.script << " seed " << seed;
      const std::string saved = ReadFile(h.dataDir() / "saves" / "save.txt.json");
      EXPECT_NE(saved.find(c.achievement), std::string::npos) << c.walk.script << ": " << saved;
    }
}

// The menus lead into each real chapter, and its settings panel leads back to the main menu.
TEST(ChapterWalkthroughs, TheMenusLeadIntoEachChapterAndItsSettingsPanelBackToMain) {
  for (const std::string chapter : {"game", "game2"}) {
    Harness h;
    h.SceneNamed("Policy");
    h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scripts" /
                                        ("menus_" + chapter + ".txt")));
    ASSERT_NO_THROW(h.Seconds(14)) << chapter;
    std::vector<std::string> scenes;
    for (auto& e : h.Events("scene")) scenes.push_back(e["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Policy", "main", "pregame", "chapters", chapter, "main"})) << chapter;
  }
}

// The granny's catch, walked up to wherever she patrols: in classic mode the player is knocked
// down and respawns with one catch counted; in hard mode her bad end follows. The pursuers join the
// scenes when their subsystem does; until then there is no one to be caught by.
TEST(ChapterWalkthroughs, TheGrannysCatchRespawnsInClassicAndEndsBadlyInHard) {
  for (std::uint64_t seed : {1, 2, 3})
    for (int mode : {1, 2}) {
      RunOptions o = Seeded(seed, mode);
      o.prefs = {{"enemy", 0}};
      Harness h(o);
      h.SceneNamed("game");
      GameObject* granny = h.engine().scene().FindIncludingInactive("GrandMA");
      if (!granny || !granny->GetComponent("HumanMa")) GTEST_SKIP() << "this tree has no pursuers yet";
      h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets/scripts/game_granny_catch.txt"));
      while (VariblesGlobal::Death == 0 && h.engine().activeSceneName() == "game" && h.engine().time() < 60) h.Frame();
      if (mode == 1) {
        EXPECT_EQ(VariblesGlobal::Death, 1) << "seed " << seed;
        EXPECT_LT(Distance(h.Get("FPSController").transform().position(), h.Get("SpawnPoint").transform().position()), 0.5f)
            << "seed " << seed;
      } else {
        while (h.engine().activeSceneName() == "game" && h.engine().time() < 60) h.Frame();
        EXPECT_EQ(h.engine().activeSceneName(), "badend") << "seed " << seed;
        EXPECT_EQ(VariblesGlobal::BadEndNumber, 0) << "seed " << seed;
      }
    }
}

// A hide that loses the granny: she sees the player, he breaks her sight, hides in the bedroom
// wardrobe once it has faded (so the hide is allowed), and she searches and walks on without a
// catch. The script's own expects check the sighting, the allowed hide and the end.
TEST(ChapterWalkthroughs, AHideInTheWardrobeLosesTheGrannyInClassic) {
  for (std::uint64_t seed : {1, 2, 3}) {
    RunOptions o = Seeded(seed, 1);
    o.prefs = {{"enemy", 0}};
    Harness h(o);
    ASSERT_NO_THROW(Play(h, {"game", "game_hide", 1, "game", 41})) << "seed " << seed;
    EXPECT_EQ(h.engine().activeSceneName(), "game") << "seed " << seed;
    EXPECT_EQ(VariblesGlobal::Death, 0) << "seed " << seed;
    EXPECT_EQ(VariblesGlobal::PlayerHide, 1) << "seed " << seed;
    EXPECT_EQ(h.Count("hint", "text", "You can not hide when you are within the olds' eyesight."), 0) << "seed " << seed;
    EXPECT_NE(h.Find("icoShowMe"), nullptr) << "seed " << seed << ": the come-out control is on screen";
    GameObject* granny = h.Find("GrandMA");
    ASSERT_NE(granny, nullptr);
    const int state = granny->GetComponent<HumanMa>()->State;
    EXPECT_TRUE(state == 0 || state == 1) << "seed " << seed << ": she walks or searches, state " << state;
  }
}

// The dog's catch while the dark-key door is locked restarts the chapter.
TEST(ChapterWalkthroughs, TheDogsCatchRestartsChapterTwoWhileTheDarkDoorIsLocked) {
  for (std::uint64_t seed : {1, 2, 3}) {
    Harness h(Seeded(seed, 1));
    h.SceneNamed("game2");
    GameObject* dog = h.engine().scene().FindIncludingInactive("DogGrandPa");
    if (!dog || !dog->GetComponent("DogGrandpa")) GTEST_SKIP() << "this tree has no pursuers yet";
    // The granny shares the dog's set and would catch the player first on the way.
    h.Frame();
    if (GameObject* granny = h.Find("GrandMA")) granny->SetActive(false);
    h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets/scripts/game2_dog_catch.txt"));
    while (h.Count("scene", "name", "game2") < 2 && h.engine().time() < 60) h.Frame();
    h.Frame();  // the new start runs
    EXPECT_EQ(h.Count("scene", "name", "game2"), 2) << "seed " << seed;
    EXPECT_EQ(h.Count("instantiate", "resource", "UI/PanelLoad"), 1) << "seed " << seed;
    EXPECT_EQ(VariblesGlobal::Death, 0) << "the new start counts no catch yet";
  }
}

// The grandpa's catch, reached in the yard before the granny comes down: in classic mode a respawn
// after his attack, in hard mode his bad end.
TEST(ChapterWalkthroughs, TheGrandpasCatchRespawnsInClassicAndEndsInHisBadEndInHard) {
  for (std::uint64_t seed : {1, 2, 3})
    for (int mode : {1, 2}) {
      RunOptions o = Seeded(seed, mode);
      o.prefs = {{"enemy", 1}};
      Harness h(o);
      h.SceneNamed("game");
      GameObject* grandpa = h.engine().scene().FindIncludingInactive("GrandPA");
      if (!grandpa || !grandpa->GetComponent("HumanPa")) GTEST_SKIP() << "this tree has no pursuers yet";
      h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets/scripts/game_grandpa_catch.txt"));
      while (VariblesGlobal::Death == 0 && h.engine().activeSceneName() == "game" && h.engine().time() < 60) h.Frame();
      if (mode == 1) {
        EXPECT_EQ(VariblesGlobal::Death, 1) << "seed " << seed;
        int attacks = 0;
        for (auto& e : h.Events("anim")) attacks += e["object"] == "GrandPA" && e["param"] == "attack" && e["value"] == true;
        EXPECT_GE(attacks, 1) << "seed " << seed << ": the grandpa's catch";
        EXPECT_LT(Distance(h.Get("FPSController").transform().position(), h.Get("SpawnPoint").transform().position()), 0.5f)
            << "seed " << seed;
      } else {
        while (h.engine().activeSceneName() == "game" && h.engine().time() < 60) h.Frame();
        EXPECT_EQ(h.engine().activeSceneName(), "badend") << "seed " << seed;
        EXPECT_EQ(VariblesGlobal::BadEndNumber, 1) << "seed " << seed;
      }
    }
}

}  // namespace
}  // namespace cw::test
