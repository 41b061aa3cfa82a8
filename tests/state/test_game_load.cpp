// The play-scene start: resets, the code, item placement, mode marks; the bark; the pursuer set;
// self-removal.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/ui.h"
#include "state/game_load.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Spot i of tag number t lies at (t, 1, i), so an item's x tells which tag placed it and its z
// which spot was drawn. Items begin at (0, -5, 0), a place no spot has, so an item that was not
// moved can be recognised. The scene name selects the chapter, and spotsPerTag 0 or withItems
// false leaves out one half of the placement.
std::string PlayScene(const std::string& name, int spotsPerTag, bool withItems = true) {
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "Start"}, {"components", {{{"type", "GameLoad"}}}}});
  objects.push_back({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {{{"name", "PanelBlock"}}}}});
  objects.push_back({{"name", "CameraFPS"}, {"components", {{{"type", "Camera"}}}}});
  objects.push_back({{"name", "textcode"}, {"components", {{{"type", "TextMesh"}}}}});
  objects.push_back({{"name", "gm_meat"}, {"position", {5, 0, 7}}});
  objects.push_back({{"name", "DogGrandPa"}, {"position", {9, 0, 9}}});
  const char* tags[] = {"GreenKey", "RedKey", "SpawnScrewdriver", "Kusachki", "SpawnWheel"};
  const char* items[] = {"gm_KeyGreen", "gm_KeyRed", "gm_screwdriver", "gm_kusachki", "gm_wheel1"};
  for (int t = 0; t < 5; ++t) {
    for (int i = 0; i < spotsPerTag; ++i)
      objects.push_back({{"name", std::string("spot") + tags[t]}, {"tag", tags[t]}, {"position", {t, 1, i}}});
    if (withItems) objects.push_back({{"name", items[t]}, {"position", {0, -5, 0}}, {"rotation", {0, 30, 0}}});
  }
  return nlohmann::json{{"name", name}, {"objects", objects}}.dump();
}

// The fields get values before the scene loads, because the reset runs in the start of the
// GameLoad component. PartPistol, the open state of the code and BankaEnergyTime must come
// through; the last is compared with 11 rather than 12 so that a small loss during the frame
// passes.
TEST(GameLoad, ResetsPerRunFieldsAndKeepsTheRest) {
  Harness h;
  VariblesGlobal::SelectObject = "Axe";
  VariblesGlobal::Ammo = 3;
  VariblesGlobal::Death = 2;
  VariblesGlobal::PauseGame = true;
  VariblesGlobal::PartPistol = 1;
  VariblesGlobal::CODEnumberGenerateOpen = "OPEN";
  VariblesGlobal::BankaEnergyTime = 12;
  h.Scene(PlayScene("game", 1));
  h.Frame();
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_EQ(VariblesGlobal::Ammo, 0);
  EXPECT_EQ(VariblesGlobal::Death, 0);
  EXPECT_FALSE(VariblesGlobal::PauseGame);
  EXPECT_EQ(VariblesGlobal::PartPistol, 1);
  EXPECT_EQ(VariblesGlobal::CODEnumberGenerateOpen, "OPEN");
  EXPECT_GT(VariblesGlobal::BankaEnergyTime, 11.0f);
}

TEST(GameLoad, TheCodeIsFourDigitsShownOnTheWallAndNewEachLoad) {
  std::set<std::string> codes;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    RunOptions o;
    o.seed = seed;
    Harness h(o);
    h.Scene(PlayScene("game", 1));
    h.Frame();
    const std::string code = VariblesGlobal::CODEnumberGenerate;
    ASSERT_EQ(code.size(), 4u);
    EXPECT_GE(std::stoi(code), 1001);
    EXPECT_LE(std::stoi(code), 9998);
    EXPECT_EQ(h.Component<TextMesh>("textcode").text, code);
    codes.insert(code);
    h.Scene(PlayScene("game", 1));  // a second play run in the same process
    h.Frame();
    EXPECT_NE(VariblesGlobal::CODEnumberGenerate, code) << "seed " << seed;
  }
  // At least 36 of the 40 seeds must give different codes; a few chance repeats are allowed, a
  // generator that ignores the seed is not.
  EXPECT_GT(codes.size(), 35u);
}

// A fresh harness per seed makes the draws independent. With three spots and 300 runs each spot
// should get about 100, and the bound of more than 70 leaves room for chance while still catching
// a spot that is never or seldom drawn.
TEST(GameLoad, ItemsGoToOneOfTheirSpotsAndTheSpotsGo) {
  std::map<float, int> chosen;  // spot index (z) of the green key -> count
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    RunOptions o;
    o.seed = seed;
    Harness h(o);
    h.Scene(PlayScene("game", 3));
    h.Frame();
    Vec3 p = h.Get("gm_KeyGreen").transform().position();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1);
    chosen[p.z]++;
    EXPECT_NEAR(h.Get("gm_wheel1").transform().eulerAngles().y, 30, 1e-3) << "the item keeps its rotation";
    // The spots of all five tags must be gone after the first frame, the chosen ones as well as
    // the others.
    for (const char* tag : {"GreenKey", "RedKey", "SpawnScrewdriver", "Kusachki", "SpawnWheel"})
      EXPECT_TRUE(h.engine().FindAllWithTag(tag).empty()) << tag;
  }
  ASSERT_EQ(chosen.size(), 3u);
  for (auto& [z, n] : chosen) EXPECT_GT(n, 70) << "spot " << z << " chosen " << n << " of 300";
}

TEST(GameLoad, ASingleSpotAlwaysGetsTheItem) {
  Harness h;
  h.Scene(PlayScene("game", 1));
  h.Frame();
  // Kusachki is tag number 3 and its only spot has index 0, which gives (3, 1, 0).
  EXPECT_EQ(h.Get("gm_kusachki").transform().position(), Vec3(3, 1, 0));
}

// Without spots the key stays at its starting place and the code is still generated, so a skipped
// placement does not end the rest of the start. The second half turns it round: spots without
// items are removed all the same.
TEST(GameLoad, MissingSpotsOrItemsSkipOnlyThatPlacement) {
  Harness h;
  h.Scene(PlayScene("game", 0));
  h.Frame();
  EXPECT_EQ(h.Get("gm_KeyRed").transform().position(), Vec3(0, -5, 0));
  EXPECT_EQ(VariblesGlobal::CODEnumberGenerate.size(), 4u);
  Harness h2;
  h2.Scene(PlayScene("game", 2, false));
  h2.Frame();
  EXPECT_TRUE(h2.engine().FindAllWithTag("RedKey").empty()) << "spots still go";
}

// One game mode with the mark expected under the canvas and the SpeedKick expected when the load
// begins with 500.
struct ModeCase {
  int mode;
  const char* mark;  // "" for none
  float speedKick;
};

class ModeMarks : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeMarks, MarkUnderTheCanvasAndKick) {
  RunOptions o;
  o.mode = GetParam().mode;
  Harness h(o);
  // 500 differs from the process-start value of 350, so modes 0 and 1 ending at 500 show that the
  // load does not reset the field. Mode 2 gives 500 * 1.5 = 750 and mode 3 gives 500 * 0.5 = 250.
  VariblesGlobal::SpeedKick = 500;  // a value left by an earlier run
  h.Scene(PlayScene("game", 1));
  h.Frame();
  EXPECT_FLOAT_EQ(VariblesGlobal::SpeedKick, GetParam().speedKick);
  // Looks for all three marks in every mode, so a wrong extra mark fails too. The empty mark of
  // mode 1 matches none of them, which requires all three to be absent.
  for (const char* mark : {"icoGhost", "icoDevil", "IcoChick"}) {
    GameObject* o = h.Find(mark);
    if (std::string(mark) == GetParam().mark) {
      ASSERT_NE(o, nullptr) << mark;
      EXPECT_EQ(o->parent()->name(), "Canvas");
    } else {
      EXPECT_EQ(o, nullptr) << mark;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeMarks,
                         ::testing::Values(ModeCase{0, "icoGhost", 500}, ModeCase{1, "", 500}, ModeCase{2, "icoDevil", 750},
                                           ModeCase{3, "IcoChick", 250}));

// The two scenes differ only in their name, so the name alone decides whether the meat position is
// recorded and whether PanelBlock survives the start.
TEST(GameLoad, ChapterTwoRecordsTheMeatAndKeepsTheBlockingPanel) {
  Harness h;
  h.Scene(PlayScene("game2", 1));
  h.Frame();
  EXPECT_EQ(VariblesGlobal::game2_meatCoor, Vec3(5, 0, 7));
  EXPECT_NE(h.Find("PanelBlock"), nullptr);
  Harness h1;
  h1.Scene(PlayScene("game", 1));
  h1.Frame();
  EXPECT_EQ(h1.Find("PanelBlock"), nullptr);
}

// Collects the journal time of each bark, which is the clock at the start of the frame that played
// it.
std::vector<float> BarkTimes(Harness& h) {
  std::vector<float> t;
  for (auto& e : h.Events("sound"))
    if (e["resource"] == "sound/soundDogVoice") t.push_back(e["t"].get<float>());
  return t;
}

TEST(GameLoad, TheDogBarksAt15And38SecondsOfEachCycleInChapterTwoOnly) {
  Harness h;
  h.Scene(PlayScene("game2", 1));
  // 200 frames of half a second cover two cycles. The second pair of barks comes 50.5 s after the
  // first, 15 + 50.5 = 65.5 and 38 + 50.5 = 88.5, because the wrap also waits for the frame that
  // passes its mark.
  h.Seconds(100, 0.5f);
  auto t = BarkTimes(h);
  // TimeAll passes 15 in the frame it reaches 15.5 (clock 15.0 at that frame's start), and so on;
  // the cycle restarts from the frame in which 50 was passed.
  EXPECT_EQ(t, (std::vector<float>{15.0f, 38.0f, 65.5f, 88.5f}));
  EXPECT_EQ(h.Count("instantiate", "resource", "sound/soundDogVoice"), 4);
  auto sounds = h.Events("sound");
  EXPECT_EQ(sounds.front()["position"], nlohmann::json({9.0, 0.0, 9.0})) << "at the dog";
  Harness h1;
  h1.Scene(PlayScene("game", 1));
  h1.Seconds(100, 0.5f);
  EXPECT_TRUE(BarkTimes(h1).empty());
}

TEST(GameLoad, NoDogNoBarkAndTheCycleGoesOn) {
  Harness h;
  h.Scene(PlayScene("game2", 1));
  h.Frame(0.5f);
  // The dog goes after the first frame, so the start still found it and the bark code has to cope
  // with its later absence. The remaining 60 s run past both bark times and the wrap at 50, after
  // which the state is expected at 0.
  h.engine().Destroy(h.Find("DogGrandPa"));
  h.Seconds(60, 0.5f);
  EXPECT_TRUE(BarkTimes(h).empty());
  EXPECT_EQ(h.Component<GameLoad>("Start").StateSoundDog, 0);
}

// The preference is an index into enemyList: 0 picks A and 1 picks B. 2 and -1 lie outside the
// list and must leave both off. Find does not return inactive objects, so a non-null result means
// the object was switched on.
TEST(EnemyManager, SwitchesOnTheChosenSetOnly) {
  for (int pref : {0, 1, 2, -1}) {
    RunOptions o;
    o.prefs = {{"enemy", pref}};
    Harness h(o);
    h.Scene(R"([{"name": "M", "components": [{"type": "enemymanager", "enemyList": ["A", "B"]}]},
                {"name": "A", "active": false}, {"name": "B", "active": false}])");
    h.Frame();
    EXPECT_EQ(h.Find("A") != nullptr, pref == 0) << pref;
    EXPECT_EQ(h.Find("B") != nullptr, pref == 1) << pref;
  }
}

TEST(DestroyTimer, RemovesItsObjectOnceTheTimeHasRunOut) {
  Harness h;
  h.Scene(R"([{"name": "Short", "components": [{"type": "Destroy", "DestroyTimer": 1.5}],
               "children": [{"name": "Child"}]},
              {"name": "Instant", "components": [{"type": "Destroy", "DestroyTimer": 0}]}])");
  // Half seconds are exact in binary, so the 1.5 s timer reaches zero in the third frame: Short is
  // still there after 1.0 s and gone after 1.5 s, together with its child.
  h.Frame(0.5f);
  EXPECT_EQ(h.Find("Instant"), nullptr) << "a timer at 0 goes in its first frame";
  h.Frame(0.5f);
  EXPECT_NE(h.Find("Short"), nullptr);
  h.Frame(0.5f);
  EXPECT_EQ(h.Find("Short"), nullptr);
  EXPECT_EQ(h.Find("Child"), nullptr);
}

}  // namespace
}  // namespace cw::test
