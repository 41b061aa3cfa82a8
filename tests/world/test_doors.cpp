// Doors: the tap within reach 4 and 0.3 s, locks and tools, what each kind does when it turns,
// pursuers opening doors by walking into them, and a shut door as a real obstacle.
#include <gtest/gtest.h>

#include "platform/navigation.h"
#include "platform/physics.h"
#include "state/hint.h"
#include "state/varibles_global_text.h"
#include "world/door.h"
#include "world/world_fixture.h"

namespace cw::test {
namespace {

using T = VariblesGlobalText;

// A door hinged at its origin: the panel runs 1.6 along +x, so it blocks x in [-0.8, 0.8] at z = 0.
std::string DoorJson(const std::string& name, const std::string& type, const std::string& fields,
                     const std::string& extraComponents = "", int angle = -90) {
  // `fields` is pasted straight after the angle's number, so a non-empty one must begin with a
  // comma. `extraComponents` goes in front of the door component, so a non-empty one must end with
  // a comma.
  return R"({"name": ")" + name + R"(", "position": [-0.8, 0, 0], "components": [
      {"type": "BoxCollider", "size": [1.6, 2.2, 0.1], "center": [0.8, 1.1, 0]},)" +
         extraComponents + R"({"type": ")" + type + R"(", "Angle": )" + std::to_string(angle) + fields + "}]}";
}

class DoorTest : public WorldTest {};

TEST_F(DoorTest, TapOpensWithinReachAndTimeBoundariesIncluded) {
  // Without the warm-up second the yard runs a single frame. With the four below, the press falls
  // at 0.5 s and the first release at 0.8 s.
  Yard(DoorJson("door", "Door", R"(, "typeGO": "door")"), "fixture", false);
  const struct {
    float pressAt, releaseAt;
    int holdFrames;  // 0.1 s each
    bool opens;
  } cases[] = {
      {4.0f, 4.0f, 3, true},    // exactly the reach, exactly 0.3 s
      {4.01f, 4.0f, 1, false},  // pressed beyond reach
      {4.0f, 4.01f, 1, false},  // released beyond reach
      {3.0f, 3.0f, 4, false},   // 0.4 s
  };
  // The first case runs on a clock that is still small, where 0.8 - 0.5 is exactly 0.3 in floats.
  h.Frames(4, kDt);
  // The first case skips `Settle`, whose six seconds would push the clock to where the difference
  // may no longer be exactly 0.3f. The later cases keep a whole frame away from the limit, so
  // rounding cannot flip them.
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pressAt) + " -> " + std::to_string(c.releaseAt) + ", " + std::to_string(c.holdFrames));
    if (!first) Settle();
    auto& door = h.Component<Door>("door");
    // The door keeps its state from case to case (the first one leaves it open), so the check is
    // for a change and not for a fixed value.
    const bool before = door.Open;
    PlayerAt("door", c.pressAt);
    h.Press("door");
    const float pressedAt = h.engine().time();
    h.Frames(c.holdFrames, kDt);
    PlayerAt("door", c.releaseAt);
    h.Release();
    if (first) {
      // An ASSERT, because a release that misses the exact limit would make the boundary case
      // prove nothing.
      ASSERT_EQ(h.engine().time() - pressedAt, 0.3f) << "the release lands on the limit";
    }
    first = false;
    // The release is routed in this frame; reading `Open` before it would show the old state.
    h.Frame(kDt);
    EXPECT_EQ(door.Open != before, c.opens);
  }
}

TEST_F(DoorTest, OpeningTurnsTheYawByAngleAndClosingTurnsItBack) {
  // The closed yaw is whatever the door has at start.
  Yard(std::string(R"({"name": "door", "position": [-0.8, 0, 0], "rotation": [0, 30, 0], "components": [
         {"type": "BoxCollider", "size": [1.6, 2.2, 0.1], "center": [0.8, 1.1, 0]},
         {"type": "Door", "Angle": -90, "typeGO": "door"}]},)") +
       R"({"name": "shed", "position": [5, 0, 0], "components": [{"type": "Door", "Angle": 90}]})");
  EXPECT_FLOAT_EQ(h.Component<Door>("door").AngleY, 30);
  PlayerAt("door", 2);
  Tap("door");
  // 30 - 90 = -60, which the Euler angles report as 300. `AngleY` holds the closed yaw of 30, and
  // closing has to come back to it.
  EXPECT_NEAR(Euler("door").y, 300, 1e-3);
  EXPECT_EQ(Sounds("Sound/SoundDoor2"), 1);
  EXPECT_EQ(h.Events("sound").back()["position"], nlohmann::json::array({-0.8, 0, 0})) << "at the door";
  Settle();
  Tap("door");
  EXPECT_NEAR(Euler("door").y, 30, 1e-3);
  EXPECT_EQ(Sounds("Sound/SoundDoor2"), 2) << "the same sound for closing";
  PlayerAt("shed", 2);
  Tap("shed");
  EXPECT_EQ(Sounds("Sound/doorOpen"), 1) << "any other kind";
}

TEST_F(DoorTest, LockedDoorNeedsItsKeyAndAHeldPressUnlocksWithoutOpening) {
  Yard(DoorJson("door", "Door", R"(, "Lock": true, "LockNameKey": "KeyRed")"));
  auto& door = h.Component<Door>("door");
  PlayerAt("door", 15);
  Hold("KeyGreen");
  Tap("door");
  EXPECT_EQ(Sounds("Sound/doorClose"), 1) << "told from across the room";
  PlayerAt("door", 2);
  Hold("");
  Tap("door");
  EXPECT_EQ(Sounds("Sound/doorClose"), 2);
  EXPECT_FALSE(door.Open);
  Hold("KeyRed");
  // Ten frames of 0.1 s are far beyond the 0.3 s that opening allows. The lock still gives way, so
  // unlocking does not depend on a quick release, while the door itself stays shut.
  Tap("door", 10);  // a one-second press
  EXPECT_FALSE(door.Lock);
  EXPECT_FALSE(door.Open);
  EXPECT_EQ(VariblesGlobal::SelectObject, "KeyRed") << "the key stays in hand";
  // A wrong item on purpose: the door must now open without looking at the hand.
  Hold("Axe");
  Settle();
  Tap("door");
  EXPECT_TRUE(door.Open) << "unlocked for good";
}

// The pursuer is a real navmesh agent with a kinematic body; it walks through the doorway.
TEST_F(DoorTest, PursuerWalkingIntoALockedDoorOpensItAndItStaysLockedForThePlayer) {
  Yard(DoorJson("door", "Door", R"(, "Lock": true, "LockNameKey": "KeyRed")") + R"(,
       {"name": "Granny", "tag": "Bot", "position": [0, 1, -4], "components": [
         {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true},
         {"type": "NavMeshAgent", "speed": 2, "radius": 0.3}]})");
  auto& door = h.Component<Door>("door");
  h.Component<NavMeshAgent>("Granny").SetDestination({0, 0, 4});
  // At speed 2 the agent can cover at most 8 units in this time, just the way from z = -4 to 4.
  // The check below asks only for z > 1, which leaves room for a slower start or a delay at the
  // door.
  h.Seconds(4, kDt);
  EXPECT_TRUE(door.Open);
  EXPECT_TRUE(door.Lock);
  EXPECT_GT(Pos("Granny").z, 1) << "and walked through";
  PlayerAt("door", 2);
  Tap("door");
  // The pursuer opened the door without clearing `Lock`, so the player's tap meets the lock check
  // first: it plays the locked sound and does not close the door.
  EXPECT_TRUE(door.Open) << "the player still needs the key to close it";
  EXPECT_EQ(Sounds("Sound/doorClose"), 1);
}

// Bodies moved into the door by their transform: a pursuer opens a house door once and leaves it
// open; a hatch toggles on every contact; other bodies do nothing.
TEST_F(DoorTest, PursuerContactsByKindOfDoor) {
  const struct {
    const char* type;
    const char* tag;
    bool startOpen;
    bool openAfter;
  } cases[] = {
      {"Door", "Bot", false, true},        {"Door", "Bot", true, true},
      {"Door", "Untagged", false, false},  {"DoorV2", "Bot", false, true},
      {"DoorV2", "Bot", true, false},      {"DoorSafe", "Bot", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.tag + (c.startOpen ? " open" : " shut"));
    // The body sweeps across the hinge line, where the panel is whether the door stands open or not.
    Yard(DoorJson("door", c.type, std::string(R"(, "Open": )") + (c.startOpen ? "true" : "false")) +
         R"(, {"name": "walker", "tag": ")" + c.tag + R"(", "position": [-0.6, 1, -1.5], "components": [
           {"type": "BoxCollider", "size": [0.4, 1.6, 0.4]}, {"type": "Rigidbody", "isKinematic": true}]})");
    // Thirty steps of 0.1 take the body from z = -1.5 to 1.5, in on one side and out on the other.
    // It spans x from -0.8 to -0.4 and so touches the hinge at x = -0.8. Being 0.4 deep, it cannot
    // jump across the 0.1 panel between two frames.
    for (int i = 0; i < 30; ++i) {
      h.Get("walker").transform().Translate({0, 0, 0.1f});
      h.Frame(kDt);
    }
    // Read through `DoorBase`, so one check serves the three door types in the table.
    EXPECT_EQ(h.Component<DoorBase>("door").Open, c.openAfter);
  }
}

TEST_F(DoorTest, ShutDoorStopsSightRaysAndThePlayerOpenOneDoesNot) {
  Yard(DoorJson("door", "Door", ""));
  PlayerAt("door", -3);  // behind the door, on the far side
  h.Frame(kDt);
  RaycastHit hit;
  const Vec3 eye{0, 1.5f, -5};
  // The ray falls from y = 1.5 at z = -5 to y = 0 at z = 3. It crosses z = 0 at about x = -0.5, y
  // = 0.56, well inside the shut panel.
  const Vec3 toPlayer = Normalized(Pos("FPSController") - eye);
  ASSERT_TRUE(h.engine().physics().Raycast(eye, toPlayer, 20, hit));
  EXPECT_EQ(hit.gameObject->name(), "door");
  h.Component<Door>("door").OpenClose();
  // No frame runs between the turn and this ray, so the door's collider has to follow its
  // transform at once.
  ASSERT_TRUE(h.engine().physics().Raycast(eye, toPlayer, 20, hit));
  EXPECT_EQ(hit.gameObject->name(), "FPSController");

  // The capsule walks into the shut door and stops at it.
  Yard(DoorJson("door", "Door", ""));
  PlayerAt("door", 1.5f);
  auto* capsule = player().GetComponent<CharacterController>();
  for (int i = 0; i < 20; ++i) {
    capsule->Move({0, 0, 0.1f});
    h.Frame(kDt);
  }
  // Unhindered, twenty steps of 0.1 from z = -1.5 would end at 0.5. The panel's near face is at z
  // = -0.05 and the capsule's radius is 0.4, so its centre should stop near -0.45.
  EXPECT_LT(Pos("FPSController").z, -0.4f);
}

TEST_F(DoorTest, SafeNeedsTheScrewdriverAndSlidesAlongX) {
  Yard(DoorJson("safe", "DoorSafe", ""));
  PlayerAt("safe", 5);
  Tap("safe");
  EXPECT_EQ(Hints(T::Text12), 0) << "beyond reach nothing happens";
  PlayerAt("safe", 3);
  Tap("safe");
  EXPECT_EQ(Hints(T::Text12), 1);
  Settle();
  Hold("Screwdriver");
  // Taken before the tap, because the slide is measured from the closed position and closing must
  // return to it.
  const Vec3 closed = Pos("safe");
  Tap("safe");
  EXPECT_NEAR(Pos("safe").x, closed.x + 1.34f, 1e-5);
  EXPECT_NEAR(Euler("safe").y, 270, 1e-3);
  EXPECT_EQ(Sounds("Sound/safeclick"), 1);
  Settle();
  // The safe has slid 1.34 along x, so the player is placed again, relative to where it is now.
  PlayerAt("safe", 3);
  Tap("safe");
  EXPECT_NEAR(Pos("safe").x, closed.x, 1e-5);
  EXPECT_NEAR(Euler("safe").y, 0, 1e-3);
}

TEST_F(DoorTest, GrateNeedsTheCrowbarAtPressAndReleaseAndOpensOnce) {
  Yard(DoorJson("grate", "DoorReshetka", "", "", -60));
  // With a box already up, the tap without the crowbar must not add the grate's own hint.
  OpenHint(h.engine(), "busy");
  PlayerAt("grate", 3);
  Tap("grate");
  EXPECT_EQ(Hints(T::Text20), 0) << "a hint box is already up";
  Settle();
  Hold("Crowbar");
  // Press and release are written out because `Tap` cannot change the held item between them. The
  // crowbar is there at the press but gone at the release, and the grate must stay shut.
  h.Press("grate");
  h.Frame(kDt);
  Hold("Axe");
  h.Release();
  h.Frame(kDt);
  EXPECT_FALSE(h.Component<DoorReshetka>("grate").Open);
  Hold("Crowbar");
  const float y = Pos("grate").y;
  Tap("grate");
  EXPECT_TRUE(h.Component<DoorReshetka>("grate").Open);
  EXPECT_NEAR(Euler("grate").x, 300, 1e-3);
  EXPECT_NEAR(Pos("grate").y, y - 0.62f, 1e-5);
  // The grate's collider goes off when it opens, so the lowered grate no longer blocks the way.
  EXPECT_FALSE(h.Get("grate").GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(Sounds("Sound/OpenMetal"), 1);
}

TEST_F(DoorTest, PoweredDoorRefusesUntilTheCableIsCutAndCanStartOpen) {
  Yard(DoorJson("door2", "DoorGame2", R"(, "typeGO": "door")") + "," +
       R"({"name": "open2", "position": [6, 0, 0], "rotation": [0, 10, 0], "components": [{"type": "DoorGame2", "Angle": 45, "Open": true}]})");
  EXPECT_NEAR(Euler("open2").y, 55, 1e-3) << "authored open, it turns itself out";
  PlayerAt("door2", 20);
  Tap("door2");
  // Tapped again without `Settle`, so the first tap's hint box is still up: the sound plays twice,
  // the hint appears once.
  Tap("door2");
  EXPECT_EQ(Sounds("Sound/doorClose"), 2) << "on every tap, from anywhere";
  EXPECT_EQ(Hints(T::Text50), 1) << "only while no box is open";
  EXPECT_FALSE(h.Component<DoorGame2>("door2").Open);
  // The flag is set by hand, so only the door's reading of it is tested here.
  VariblesGlobal::game2_OpenDoor = 1;
  PlayerAt("door2", 2);
  Settle();
  Tap("door2");
  EXPECT_TRUE(h.Component<DoorGame2>("door2").Open);
}

TEST_F(DoorTest, HatchTapsOnlyWhileUnlockedAndLogsEveryPress) {
  Yard(DoorJson("hatch", "DoorV2", R"(, "Lock": true)", "", -60));
  PlayerAt("hatch", 2);
  Tap("hatch");
  EXPECT_FALSE(h.Component<DoorV2>("hatch").Open);
  // The lock is cleared on the component itself; no key takes part in this test.
  h.Component<DoorV2>("hatch").Lock = false;
  Settle();
  Tap("hatch");
  EXPECT_TRUE(h.Component<DoorV2>("hatch").Open);
  // The hatch turns about x, not y as the house doors do: 0 - 60 reads back as 300.
  EXPECT_NEAR(Euler("hatch").x, 300, 1e-3);
  // One line per tap, the refused one included, so the press is logged whether or not the hatch is
  // locked.
  EXPECT_EQ(h.Count("log", "text", "Click"), 2);
}

// 1e39 is a finite double but no 32-bit float; 1e999 is not even a double.
TEST_F(DoorTest, AnAngleNoFloatCanHoldFailsTheLoadWithAMessage) {
  const struct {
    const char* angle;
    // Strings the error message must contain. 1e39 can be read as a number, so the error names
    // file, object and field; for 1e999 only the file and the literal itself are expected.
    std::vector<std::string> named;
  } cases[] = {{"1e39", {"broken.json", "BadDoor", "Angle"}}, {"1e999", {"broken.json", "1e999"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    try {
      h.Scene(std::string(R"([{"name": "BadDoor", "components": [{"type": "Door", "Angle": )") + c.angle + "}]}]", "broken");
      // ADD_FAILURE and not FAIL, which would leave the test before the second angle is tried.
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      for (const auto& part : c.named) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
}

TEST_F(DoorTest, ALockedDoorWithoutAKeyNameStaysShutAndSaysWhy) {
  Yard(DoorJson("door", "Door", R"(, "Lock": true)"));
  PlayerAt("door", 2);
  Tap("door");
  EXPECT_FALSE(h.Component<Door>("door").Open) << "empty hands match an empty key name";
  // Exactly one line over load, warm-up and tap together, so the message is not repeated frame by
  // frame.
  EXPECT_EQ(h.Count("log", "text", "Door on door: locked without a LockNameKey"), 1);
}

TEST_F(DoorTest, WithoutThePlayerRigATapDoesNothing) {
  // Loaded directly, since `Yard` would add the player. A locked door normally sounds even from 15
  // units away, so silence here means the tap was dropped, not that it was out of reach.
  h.Scene(R"([{"name": "door", "components": [{"type": "Door", "Lock": true, "LockNameKey": "KeyRed"}]}])");
  h.Frame(kDt);
  Tap("door");
  EXPECT_EQ(Sounds("Sound/doorClose"), 0);
}

}  // namespace
}  // namespace cw::test
