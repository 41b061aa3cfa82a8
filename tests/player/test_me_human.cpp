// The held-item controller: the hand at start, swaps and put-downs at the drop point, the drop
// control, used-up items, the pistol's controls, poses and the energy countdown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/media/media.h"
#include "platform/ui/ui.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Most tests pass this step explicitly, so one frame is a twentieth of a second.
constexpr float kDt = 0.05f;
using G = VariblesGlobal;

const char* const kHandModels[] = {
    "FPS_keyDark",  "FPS_keyGreen", "FPS_keyRed",   "FPS_saw",          "FPS_pistol",
    "FPS_crowbar",  "FPS_axe",      "FPS_screwdriver", "FPS_knife",     "FPS_wrench01",
    "FPS_kusachki", "FPS_wood",     "FPS_tabcode",  "FPS_molotok",      "FPS_wheel",
    "FPS_jerrycan", "FPS_keycar",   "FPS_canoe_paddle", "FPS_map",      "FPS_meat"};

// Compares each axis separately, so a failure names the axis. It reports the line in here, not the
// caller's, which is why the loops add SCOPED_TRACE.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class MeHumanTest : public ::testing::Test {
 protected:
  // The first frame is part of the setup, so each test begins after the controller has put the
  // hand and the controls in their starting state.
  void SetUp() override {
    h.SceneFile(FixturePath("items/held_items.json"));
    h.Frame(kDt);
  }
  // False as well when only a parent is hidden. Tests that must know whether a hand model itself
  // was switched off ask activeSelf, since a hidden FPSHand2 would mask a model left on.
  bool Active(const std::string& name) { return h.Get(name).activeInHierarchy(); }
  Vec3 Position(const std::string& name) { return h.Get(name).transform().position(); }
  Vec3 DropPoint() { return Position("FPSimpulse"); }
  // Counts since the scene was loaded, so the tests compare running totals.
  int PutSounds() { return h.Count("sound", "resource", "Sound/SoundPut"); }
  std::size_t AnimEvents() { return h.Events("anim").size(); }
  // By the contract: write the name, and the hand shows it from the next frame on.
  void Hold(const std::string& item) {
    G::SelectObject = item;
    // Two frames cover a swap as well: the first puts the old item down and the second shows the
    // new one.
    h.Frames(2, kDt);
  }
  // Writes the same state that a click on IcoDropDown leaves behind, then lets one update act on
  // it. The click's own put sound is skipped this way.
  void Drop() {
    G::SelectObject = "";
    G::ActionDropDown = 1;
    h.Frame(kDt);
  }
  // A tap from one unit away.
  void Tap(const std::string& object) {
    // Moving the player first keeps reach out of the question. Only the position changes, so a
    // heading set earlier stays.
    h.Get("FPSController").transform().SetPosition(Position(object) - Vec3(0, 0, 1));
    h.Press(object);
    h.Frame(kDt);
    h.Release();
    h.Frame(kDt);
  }
  Harness h;
};

TEST_F(MeHumanTest, StartHidesTheHandAndTheControls) {
  EXPECT_FALSE(Active("FPSHand2"));
  for (const char* model : kHandModels) EXPECT_FALSE(h.Get(model).activeSelf()) << model;
  for (const char* control : {"IcoShoot", "IcoDropDown", "IcoBullet", "CanvasBlood"})
    EXPECT_FALSE(Active(control)) << control;
  EXPECT_TRUE(Active("icoDownUp"));
  auto anim = h.Events("anim");
  // A pose change writes five events, four parameters cleared and one set, as
  // SamePoseIsAppliedOnceUntilAPutDown spells out. The last is therefore the one that sets the
  // pose.
  ASSERT_EQ(anim.size(), 5u);
  EXPECT_EQ(anim.back()["param"], "pistol");
  EXPECT_EQ(anim.back()["value"], true);
  EXPECT_TRUE(h.Component<Animator>("FPSHand2").GetBool("pistol"));
}

TEST_F(MeHumanTest, BloodAndStandControlsFollowTheirFlags) {
  G::tCanvasBlood = 1;
  // This flag works the other way round from tCanvasBlood: 1 hides the stand control and 0 shows
  // it.
  G::tCanvasUpDown = 1;
  h.Frame(kDt);
  EXPECT_TRUE(Active("CanvasBlood"));
  EXPECT_FALSE(Active("icoDownUp"));
  G::tCanvasBlood = 0;
  G::tCanvasUpDown = 0;
  h.Frame(kDt);
  EXPECT_FALSE(Active("CanvasBlood"));
  EXPECT_TRUE(Active("icoDownUp"));
}

TEST_F(MeHumanTest, TakingASecondItemPutsTheFirstDownFirst) {
  Tap("gm_screwdriver");
  // Tap ends on the frame of the take; the hand needs one more to show the item.
  h.Frame(kDt);
  EXPECT_TRUE(Active("FPS_screwdriver"));
  EXPECT_TRUE(Active("IcoDropDown"));
  EXPECT_FALSE(Active("gm_screwdriver"));
  EXPECT_EQ(PutSounds(), 0) << "nothing was held before";

  h.Get("FPSController").transform().SetPosition(Position("gm_knife") - Vec3(0, 0, 1));
  h.Press("gm_knife");
  h.Frame(kDt);
  h.Release();
  h.Frame(kDt);  // the take and, in the same update, the put-down of the screwdriver
  EXPECT_TRUE(Active("gm_screwdriver"));
  // Put-down offsets differ by item and are added on the world axes: this one is 0.1 back along z,
  // the saw's below is 0.3.
  ExpectNear(Position("gm_screwdriver"), DropPoint() + Vec3(0, 0, -0.1f));
  EXPECT_EQ(PutSounds(), 1);
  EXPECT_FALSE(Active("FPSHand2"));
  EXPECT_FALSE(h.Get("FPS_knife").activeSelf()) << "the new item shows one frame later";
  // The swap must not leave a put-down request behind, or the next update would act on it and drop
  // the knife.
  EXPECT_EQ(G::ActionDropDown, 0);

  h.Frame(kDt);
  EXPECT_TRUE(Active("FPS_knife"));
  EXPECT_FALSE(h.Get("FPS_screwdriver").activeSelf());
}

TEST_F(MeHumanTest, DropControlPlaysThePutSoundTwice) {
  Hold("Saw");
  ASSERT_TRUE(Active("IcoDropDown"));
  h.Run("click IcoDropDown");
  // The click plays the first sound itself, before any frame has run. The second comes from the
  // update that carries out the put-down.
  EXPECT_EQ(PutSounds(), 1);
  EXPECT_EQ(G::SelectObject, "");
  EXPECT_EQ(G::ActionDropDown, 1);
  h.Frame(kDt);
  EXPECT_EQ(PutSounds(), 2);
  EXPECT_EQ(G::ActionDropDown, 0);
  EXPECT_TRUE(Active("gm_Saw"));
  ExpectNear(Position("gm_Saw"), DropPoint() + Vec3(0, 0, -0.3f));
  EXPECT_FALSE(Active("FPSHand2"));
  EXPECT_FALSE(Active("IcoDropDown"));
  EXPECT_FALSE(h.Component<Button>("IcoDropDown").Click()) << "hidden with empty hands";
  h.Frame(kDt);
  EXPECT_EQ(PutSounds(), 2);
}

TEST_F(MeHumanTest, UsedUpItemsAreNotPutBack) {
  // Each row pairs an item with the change in the world that counts as using it up. The jerrycan's
  // lambda sets only a static and needs no capture; the others reach the scene through h.
  const struct {
    const char* object;
    const char* item;
    const char* model;
    std::function<void()> useUp;
  } rows[] = {
      {"gm_wheel1", "wheel1", "FPS_wheel", [&] { h.Get("NormalCar1_FrontLeftWheel").SetActive(true); }},
      {"gm_wheel2", "wheel2", "FPS_wheel", [&] { h.Get("NormalCar1_FrontRightWheel").SetActive(true); }},
      {"gm_jerrycan", "jerrycan", "FPS_jerrycan", [] { G::carBenzin = 1; }},
      {"gm_wood", "Wood", "FPS_wood", [&] { h.Get("set_wood").SetActive(true); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    Tap(row.object);
    h.Frame(kDt);
    ASSERT_TRUE(Active(row.model));
    // The object has to be hidden before the use, or the later check that it stays hidden would
    // prove nothing about the put-down.
    ASSERT_FALSE(Active(row.object));
    row.useUp();
    // One update is enough to notice the condition, clear SelectObject and hide the hand.
    h.Frame(kDt);
    EXPECT_EQ(G::SelectObject, "");
    EXPECT_FALSE(Active("FPSHand2"));
    EXPECT_FALSE(h.Get(row.model).activeSelf());
    // Further frames would expose a put-down that arrives late, which would show the object again.
    h.Frames(3, kDt);
    EXPECT_FALSE(Active(row.object)) << "stays hidden";
    EXPECT_EQ(G::ActionDropDown, 0);
  }
}

TEST_F(MeHumanTest, UsableItemsArePutDownWhileTheirConditionDoesNotHold) {
  // These three land exactly on the drop point. The board has an offset and is covered by the next
  // test.
  for (const char* object : {"gm_wheel1", "gm_wheel2", "gm_jerrycan"}) {
    SCOPED_TRACE(object);
    Tap(object);
    h.Frame(kDt);
    Drop();
    EXPECT_TRUE(Active(object));
    ExpectNear(Position(object), DropPoint());
  }
}

TEST_F(MeHumanTest, BoardGoesDownOnTheWorldAxesWhateverThePlayerFaces) {
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(yaw);
    Tap("gm_wood");
    h.Frame(kDt);
    ASSERT_TRUE(Active("FPS_wood"));
    EXPECT_FALSE(Active("gm_wood")) << "hidden while held";
    // Turned after the take, so that only the put-down sees the new heading. DropPoint is read
    // again afterwards and already includes the turn, while the offset added to it stays the same
    // for all four.
    h.Get("FPSController").transform().SetEulerAngles({0, yaw, 0});
    Drop();
    EXPECT_TRUE(Active("gm_wood"));
    ExpectNear(Position("gm_wood"), DropPoint() + Vec3(0.2f, 0.24f, -1.5f));
  }
  h.Get("FPSController").transform().SetPosition({0, 0, 0});
  h.Get("FPSController").transform().SetEulerAngles({0, 90, 0});
  // At yaw 90 the player's forward is +x, so a point 0.8 ahead appears at x = 0.8.
  ExpectNear(DropPoint(), {0.8f, 0.5f, 0});  // the drop point does turn with the player
}

TEST_F(MeHumanTest, HeldMeatWaitsHiddenAtItsPlace) {
  // Set before the tap, because the hand moves the held meat to this spot when it hides it.
  G::game2_meatCoor = {5, 0, 5};
  Tap("gm_meat");
  EXPECT_TRUE(Active("gm_meat")) << "the take leaves it; the hand hides it";
  h.Frame(kDt);
  EXPECT_FALSE(Active("gm_meat"));
  ExpectNear(Position("gm_meat"), {5, 0, 5});
  EXPECT_TRUE(Active("FPS_meat"));
  Drop();
  EXPECT_TRUE(Active("gm_meat"));
  ExpectNear(Position("gm_meat"), DropPoint());
}

TEST_F(MeHumanTest, PistolControlsFollowTheAmmunition) {
  G::Ammo = 3;
  Hold("Pistol");
  EXPECT_TRUE(Active("IcoShoot"));
  EXPECT_TRUE(Active("IcoBullet"));
  EXPECT_EQ(h.Component<Text>("IcoBulletText").text, "3");
  // Changed while the pistol is already held, to show that the label is refreshed by the update
  // and not only on taking.
  G::Ammo = 2;
  h.Frame(kDt);
  EXPECT_EQ(h.Component<Text>("IcoBulletText").text, "2");
  EXPECT_TRUE(h.Component<Animator>("FPSHand2").GetBool("pistol"));
  Drop();
  EXPECT_FALSE(Active("IcoShoot"));
  EXPECT_FALSE(Active("IcoBullet"));
  EXPECT_TRUE(Active("gm_Pistol"));
}

TEST_F(MeHumanTest, HeldCodeNoteShowsTheCode) {
  // The code must be in place before the note is held, since the text is checked right after Hold.
  G::CODEnumberGenerate = "4821";
  Hold("Code");
  EXPECT_EQ(h.Component<TextMesh>("FPS_textcode").text, "4821");
  EXPECT_TRUE(h.Component<Animator>("FPSHand2").GetBool("keypos"));
}

TEST_F(MeHumanTest, SamePoseIsAppliedOnceUntilAPutDown) {
  // The start already wrote a pose, so later counts are taken relative to this one.
  const std::size_t atStart = AnimEvents();
  Hold("Saw");
  auto anim = h.Events("anim");
  ASSERT_EQ(anim.size(), atStart + 5);
  const char* order[] = {"pistol", "keypos", "sawpos", "wood"};
  // All four parameters are cleared in this order before one is set, so sawpos appears twice:
  // first false, then true.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(anim[atStart + i]["param"], order[i]);
    EXPECT_EQ(anim[atStart + i]["value"], false);
  }
  EXPECT_EQ(anim.back()["param"], "sawpos");
  EXPECT_EQ(anim.back()["value"], true);
  h.Frames(3, kDt);
  EXPECT_EQ(AnimEvents(), atStart + 5) << "held: the same pose every frame";

  G::SelectObject = "Knife";  // the same pose, but after the saw's put-down
  h.Frame(kDt);
  // The first update only puts the saw down and writes no pose.
  EXPECT_EQ(AnimEvents(), atStart + 5);
  h.Frame(kDt);
  // Knife and saw share a pose, yet five more events appear, because the put-down makes the
  // controller apply it afresh.
  EXPECT_EQ(AnimEvents(), atStart + 10);
  EXPECT_TRUE(Active("FPS_knife"));
}

TEST_F(MeHumanTest, EnergyCountdown) {
  // The bonus ends once the time is down to 2, not at 0: 2.5 - 0.25 = 2.25 keeps speed 2, while
  // 2.25 - 0.25 = 2.0 clears it. An overshoot is kept, 0.25 - 0.5 = -0.25, and further frames
  // leave it there because only a positive time counts down. The steps are exact in binary.
  const struct {
    float time, dt;
    int frames;
    float timeAfter, speedAfter;
  } cases[] = {
      {60, 0.5f, 1, 59.5f, 2},    {2.5f, 0.25f, 1, 2.25f, 2}, {2.25f, 0.25f, 1, 2.0f, 0},
      {0.25f, 0.5f, 1, -0.25f, 0}, {0.25f, 0.5f, 3, -0.25f, 0}, {0, 0.5f, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " after " + std::to_string(c.frames) + " x " + std::to_string(c.dt));
    G::BankaEnergyTime = c.time;
    // Set anew for each row, so a 0 afterwards is the controller's doing and not left over from
    // the row before.
    G::EnergySpeed = 2;
    h.Frames(c.frames, c.dt);
    EXPECT_FLOAT_EQ(G::BankaEnergyTime, c.timeAfter);
    EXPECT_FLOAT_EQ(G::EnergySpeed, c.speedAfter);
  }
}

}  // namespace
}  // namespace cw::test
