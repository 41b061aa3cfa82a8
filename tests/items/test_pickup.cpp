// The tap that takes an item: reach at press and release, the time limit, the drop-control guard,
// and what each collectible's take does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "items/pickup.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Taps collectibles under controlled distance, timing and pointer state, then reads the held-item
// name and the object's active flag. The fixture tests share one scene: Fresh resets hands, clock
// and object, PlaceAt sets the distance, and PressRelease plays a tap around it. The table tests
// build a small scene of their own instead. Time advances in frames of 0.05 s, so a tap's length
// is its frame count times that. Distances and times in the cases are picked close around the
// limits, which shows where those fall.
constexpr float kDt = 0.05f;

class PickUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.SceneFile(FixturePath("items/held_items.json"));
    h.Frame(kDt);
  }
  // Empty hands, the object back in the world, and every earlier press long past.
  void Fresh(const std::string& object) {
    // Ten frames make 0.5 s, longer than the 0.35 s at which a timed take is already refused, so a
    // press from an earlier case cannot count. The object is switched back on because a successful
    // take hid it.
    VariblesGlobal::SelectObject = "";
    h.Frames(10, kDt);
    h.Get(object).SetActive(true);
  }
  // Puts the player `distance` units in front (along -z) of the object.
  void PlaceAt(const std::string& object, float distance) {
    // Only z differs from the object's position, so the distance between the two equals the
    // argument.
    const Vec3 p = h.Get(object).transform().position();
    h.Get("FPSController").transform().SetPosition(p - Vec3(0, 0, distance));
  }
  // A press routed in one frame and its release `frames` frames later.
  void PressRelease(const std::string& object, float pressAt, float releaseAt, int frames,
                    const WorldPointerEvent& release = {}) {
    // The press is routed with the player at pressAt, and the move comes after it, so reach at
    // press and at release can differ. With frames = 1 no idle frame runs and the release follows
    // 0.05 s after the press; with 5 there are four idle frames and 0.25 s.
    PlaceAt(object, pressAt);
    h.Press(object);
    h.Frame(kDt);
    PlaceAt(object, releaseAt);
    h.Frames(frames - 1, kDt);
    h.Release(release);
    h.Frame(kDt);
  }
  Harness h;
};

struct TapCase {
  const char* object;
  const char* item;
  float pressAt, releaseAt;  // distances
  int frames;                // press to release, 0.05 s each
  bool taken;
};

TEST_F(PickUpTest, TapTakesOnlyWithinReachAndTime) {
  // For the screwdriver 0.25 s is taken and 0.35 s refused, and a distance of exactly 3 is still
  // in reach. The wood reaches further, with its limit between 4.9 and 5.1.
  const TapCase cases[] = {
      {"gm_screwdriver", "Screwdriver", 2.9f, 2.9f, 2, true},
      {"gm_screwdriver", "Screwdriver", 3.0f, 3.0f, 5, true},
      {"gm_screwdriver", "Screwdriver", 2.9f, 3.1f, 2, false},   // walked out of reach
      {"gm_screwdriver", "Screwdriver", 3.1f, 2.9f, 1, false},   // pressed out of reach
      {"gm_screwdriver", "Screwdriver", 2.9f, 2.9f, 7, false},   // 0.35 s
      {"gm_screwdriver", "Screwdriver", 2.9f, 2.9f, 8, false},   // 0.4 s
      {"gm_axe", "Axe", 2.9f, 2.9f, 8, true},                     // no time limit
      {"gm_axe", "Axe", 3.1f, 2.9f, 1, true},                     // only the release counts
      {"gm_axe", "Axe", 2.9f, 3.1f, 1, false},
      {"gm_wood", "Wood", 4.9f, 4.9f, 2, true},
      {"gm_wood", "Wood", 4.9f, 5.1f, 2, false},
      {"gm_Saw", "Saw", 2.9f, 2.9f, 8, false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + std::to_string(c.pressAt) + " -> " + std::to_string(c.releaseAt) +
                 " after " + std::to_string(c.frames) + " frames");
    Fresh(c.object);
    PressRelease(c.object, c.pressAt, c.releaseAt, c.frames);
    EXPECT_EQ(VariblesGlobal::SelectObject, c.taken ? c.item : "");
  }
}

// A press out of reach keeps the clock of the last press within reach.
TEST_F(PickUpTest, EarlierPressWithinReachStillCounts) {
  // Frames from the good press to the release: 5 is 0.25 s and taken, 7 is 0.35 s and refused. The
  // second press is one frame before the release in all three cases, so if it restarted the clock
  // the last case would be taken.
  const struct {
    int framesBack;
    bool taken;
  } cases[] = {{2, true}, {5, true}, {7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.framesBack);
    Fresh("gm_screwdriver");
    PlaceAt("gm_screwdriver", 2.9f);
    h.Press("gm_screwdriver");
    h.Frames(c.framesBack - 1, kDt);
    PlaceAt("gm_screwdriver", 3.1f);
    h.Press("gm_screwdriver");
    h.Frame(kDt);
    PlaceAt("gm_screwdriver", 2.9f);
    h.Release();
    h.Frame(kDt);
    EXPECT_EQ(VariblesGlobal::SelectObject, c.taken ? "Screwdriver" : "");
  }
}

TEST_F(PickUpTest, DropControlGuardsOnlyTheGuardedItems) {
  const struct {
    const char* object;
    const char* item;
    bool overUi;
    const char* selected;
    bool taken;
  } cases[] = {
      {"gm_screwdriver", "Screwdriver", true, "IcoDropDown", false},
      {"gm_knife", "Knife", true, "IcoDropDown", false},
      {"gm_screwdriver", "Screwdriver", false, "IcoDropDown", true},
      {"gm_screwdriver", "Screwdriver", true, "icoDownUp", true},
      {"gm_screwdriver", "Screwdriver", true, nullptr, true},
      {"gm_Saw", "Saw", true, "IcoDropDown", true},
      {"gm_molotok", "Molotok", true, "IcoDropDown", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object) + (c.overUi ? " over UI, " : " off UI, ") + (c.selected ? c.selected : "none"));
    Fresh(c.object);
    // The guard needs both halves: the pointer over a UI object and IcoDropDown as the selected
    // one. Rows with one half missing are taken, as are the unguarded Saw and Molotok.
    const WorldPointerEvent release{0, {}, c.overUi ? &h.Get("IcoDropDown") : nullptr, c.selected ? &h.Get(c.selected) : nullptr};
    // Two units and one frame are well inside reach and time, so a refusal can come only from the
    // guard.
    PressRelease(c.object, 2, 2, 1, release);
    EXPECT_EQ(VariblesGlobal::SelectObject, c.taken ? c.item : "");
    EXPECT_EQ(h.Get(c.object).activeSelf(), !c.taken);
  }
}

TEST_F(PickUpTest, OpenHintKeepsItsTextWhenTheScrewdriverIsTaken) {
  VariblesGlobalText::Text21 = "I can break the safe with a help of it.";
  ASSERT_TRUE(OpenHint(h.engine(), "already open"));
  PressRelease("gm_screwdriver", 2, 2, 1);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Screwdriver");
  h.Frame(kDt);
  EXPECT_EQ(h.Component<Text>("infoboxText").text, "already open");
  EXPECT_EQ(h.Events("hint").size(), 1u);
}

TEST_F(PickUpTest, NailsSetTheirFlagAndGoForGood) {
  VariblesGlobalText::Text45 = "You picked up nails.";
  // Holding the saw first would expose a take that overwrites the held item.
  VariblesGlobal::SelectObject = "Saw";
  h.Frames(2, kDt);
  PressRelease("gm_gvozdi", 2, 2, 1);
  EXPECT_EQ(VariblesGlobal::game2_Gvozdi, 1);
  EXPECT_EQ(VariblesGlobal::SelectObject, "Saw") << "nails are not held";
  // The lookup also finds inactive objects, so null means removed and not just hidden.
  EXPECT_EQ(h.engine().scene().FindIncludingInactive("gm_gvozdi"), nullptr);
  h.Frame(kDt);  // the box starts
  EXPECT_EQ(h.Count("hint", "text", "You picked up nails."), 1);
}

// Every type alone in a scene, as its row configures it: its held-item name, its hint, what
// happens to its object, and whether the drop-control guard's working flag is a data key.
TEST(PickUpTable, EachTypeTakesItsItem) {
  // kHidden stays in the scene but inactive, kKept stays active, kRemoved is gone from the scene.
  enum After { kHidden, kKept, kRemoved };
  const struct {
    const char* type;
    const char* item;
    const char* hint;
    After after;
    bool guarded;
  } rows[] = {
      {"Screwdriver", "Screwdriver", "T21", kHidden, true}, {"Knife", "Knife", "", kHidden, true},
      {"KeyRed", "KeyRed", "", kHidden, true},              {"KeyGreen", "KeyGreen", "", kHidden, true},
      {"KeyDark", "KeyDark", "", kHidden, true},            {"Kusachki", "Kusachki", "", kHidden, true},
      {"wrench01", "wrench01", "", kHidden, true},          {"Molotok", "Molotok", "", kHidden, false},
      {"Saw", "Saw", "", kHidden, false},                   {"Crowbar", "Crowbar", "", kHidden, false},
      {"keycar", "keycar", "", kHidden, false},             {"tabcode", "Code", "", kHidden, false},
      {"canoePaddle", "canoePaddle", "", kHidden, false},   {"map", "map", "", kHidden, false},
      {"jerrycan", "jerrycan", "T16", kHidden, false},      {"wheel1", "wheel1", "T16", kHidden, false},
      {"wheel2", "wheel2", "T16", kHidden, false},          {"Axe", "Axe", "", kHidden, false},
      {"meat", "meat", "", kKept, false},                   {"WoodGM", "Wood", "", kKept, false},
      {"Gvozi", "", "T45", kRemoved, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    // Rows depend on starting with empty hands: Gvozi expects no held item right after a row that
    // ends holding Wood.
    Harness h;
    VariblesGlobalText::Text16 = "T16";
    VariblesGlobalText::Text21 = "T21";
    VariblesGlobalText::Text45 = "T45";
    h.Scene(std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}]},
                            {"name": "FPSController"},
                            {"name": "thing", "position": [0, 0, 2], "components": [{"type": ")") +
            row.type + R"("}]}])");
    h.Frame(kDt);
    h.Press("thing");
    h.Frame(kDt);
    h.Release();
    h.Frames(2, kDt);  // the take, then the hint box's start
    EXPECT_EQ(VariblesGlobal::SelectObject, row.item);
    // An empty hint string has a zero first character, so the row expects no hint event at all.
    EXPECT_EQ(h.Events("hint").size(), *row.hint ? 1u : 0u);
    EXPECT_EQ(h.Count("hint", "text", row.hint), *row.hint ? 1 : 0);
    GameObject* thing = h.engine().scene().FindIncludingInactive("thing");
    if (row.after == kRemoved) {
      EXPECT_EQ(thing, nullptr);
    } else {
      ASSERT_NE(thing, nullptr);
      EXPECT_EQ(thing->activeSelf(), row.after == kKept);
    }
    const ComponentType* type = h.engine().registry().Find(row.type);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->fields.count("clickTime"));
    EXPECT_EQ(type->fields.count("ClickUI") == 1, row.guarded);
    EXPECT_TRUE(type->operations.count("TakeObject"));
  }
}

TEST(PickUpTable, WithoutAPlayerNothingIsInReach) {
  Harness h;
  h.Scene(R"([{"name": "thing", "components": [{"type": "Axe"}]}])");
  h.Frame(kDt);
  h.Press("thing");
  h.Frame(kDt);
  h.Release();
  h.Frame(kDt);
  // The axe has no time limit and ignores where the press was made, so the refusal comes from the
  // check at release finding no player.
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_TRUE(h.Get("thing").activeSelf());
}

}  // namespace
}  // namespace cw::test
