// Breakables and repairs: the tool tap, the debris and released parts as falling bodies that go
// away, the bolts in any order, the cable per chapter, the ladders, the plank, the meat and the radio.
#include <gtest/gtest.h>

#include "platform/media.h"
#include "platform/physics.h"
#include "state/varibles_global_text.h"
#include "world/breakables.h"
#include "world/world_fixture.h"

#include "enemies/human_ma.h"

namespace cw::test {
namespace {

using T = VariblesGlobalText;

// Adds nothing to WorldTest; it only gives these tests a suite name of their own. The scene, the
// player and the counters they use come from the shared world fixture.
class BreakableTest : public WorldTest {};

// Three taps separate the two conditions. Without the hammer the tap only gives a hint, with it a
// tap from 6 does nothing, and one from exactly 5 breaks the wall, so the limit is inclusive.
TEST_F(BreakableTest, WallBreaksWithTheHammerFromWithinFive) {
  Yard(R"({"name": "wall", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [2, 3, 0.3]}, {"type": "WallBreak"}]})");
  PlayerAt("wall", 4);
  Tap("wall");
  EXPECT_EQ(Hints(T::Text15), 1) << "no hammer";
  Settle();
  Hold("Molotok");
  PlayerAt("wall", 6);
  Tap("wall");
  EXPECT_NE(h.Find("wall"), nullptr) << "from 6 away nothing happens";
  PlayerAt("wall", 5);
  Tap("wall");
  EXPECT_EQ(h.Find("wall"), nullptr);
  EXPECT_EQ(Sounds("Sound/wallBreak"), 1);
  GameObject* debris = h.Find("WallEmu");
  ASSERT_NE(debris, nullptr);
  // The noise target is the player's own position, not that of the wall, which is 5 away from him
  // here.
  EXPECT_EQ(HumanMa::PositionGo, Pos("FPSController")) << "the granny comes to the noise";
}

// The debris is made of real bodies: they fall onto the floor, and the whole heap goes later.
TEST_F(BreakableTest, DebrisFallsUnderGravityAndRemovesItself) {
  Yard(R"({"name": "barrel", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "ActionBochka"}]})");
  Hold("Axe");
  PlayerAt("barrel", 3);
  Tap("barrel");
  GameObject* heap = h.Find("BochkaEmu");
  ASSERT_NE(heap, nullptr);
  // The barrel stood at (0, 0.5, 0), so the offset is (1.5, 0.6, 1.5). The box test below expects
  // a different one in x and z.
  EXPECT_EQ(heap->transform().position(), Vec3(1.5f, 1.1f, 1.5f)) << "the barrel's place plus the offset";
  EXPECT_EQ(Sounds("Sound/breakwood"), 1);
  // This pointer is good only while the heap exists. The final check therefore searches by name
  // again instead of touching the piece.
  GameObject* piece = heap->children().front();
  const float startY = piece->transform().position().y;
  h.Seconds(1, kDt);
  // The two limits work as a pair: the piece must drop by more than 0.2, which shows it is a
  // moving body, yet stay above -0.1, which shows the floor stops it.
  EXPECT_LT(piece->transform().position().y, startY - 0.2f);
  EXPECT_GT(piece->transform().position().y, -0.1f) << "held up by the floor";
  // Together with the second already run this makes seven seconds since the tap, by which time the
  // whole heap must be gone.
  h.Seconds(6, kDt);
  EXPECT_EQ(h.Find("BochkaEmu"), nullptr);
}

// The same box is tapped twice from the same place, so the axe is the only thing that changes
// between the hint and the break.
TEST_F(BreakableTest, ChoppingNeedsTheAxeAndAQuietBarrelCallsNobody) {
  Yard(R"({"name": "box", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "ActionBox", "SoundKick": false}]})");
  PlayerAt("box", 3);
  Tap("box");
  EXPECT_EQ(Hints(T::Text18), 1);
  // A marker value that the break would overwrite if it called anyone. Finding (7, 7, 7) unchanged
  // at the end proves that SoundKick false keeps the granny's target as it was.
  HumanMa::PositionGo = Vec3(7);
  Hold("Axe");
  Tap("box");
  EXPECT_EQ(h.Find("box"), nullptr);
  ASSERT_NE(h.Find("BoxEmu"), nullptr);
  EXPECT_EQ(h.Find("BoxEmu")->transform().position(), Vec3(1.2f, 1.1f, 1.2f));
  EXPECT_EQ(HumanMa::PositionGo, Vec3(7));
}

// Builds a comma-separated run of scene objects without outer brackets, in the form Yard takes:
// first the part with its collider, then four bolts. For "Krishka" at (0, 1.5, 0) the third bolt
// is "KrishkaBolt3" at (0.3, 1.5, -0.1), slightly in front of the part.
std::string BoltsAround(const std::string& part, const std::string& type, Vec3 at) {
  std::string json = R"({"name": ")" + part + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                     ", " + std::to_string(at.z) + R"(], "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]})";
  // Numbering starts at 1 because the tests compose the same names to tap the bolts. Each entry
  // brings its own leading comma, so the list needs no trimming at the end.
  for (int i = 1; i <= 4; ++i)
    json += R"(, {"name": ")" + part + "Bolt" + std::to_string(i) + R"(", "position": [)" + std::to_string(at.x + 0.1f * i) +
            ", " + std::to_string(at.y) + ", " + std::to_string(at.z - 0.1f) + R"(], "components": [{"type": ")" + type + R"("}]})";
  return json;
}

// Bolts 3, 1 and 4 go first and 2 last, so the release can depend only on how many are out, not on
// which one is tapped last.
TEST_F(BreakableTest, TheFourthBoltInAnyOrderReleasesTheCoverAsAFallingBody) {
  Yard(BoltsAround("Krishka", "screwObject", {0, 1.5f, 0}));
  Hold("wrench01");
  PlayerAt("Krishka", 2);
  for (int bolt : {3, 1, 4}) {
    Tap("KrishkaBolt" + std::to_string(bolt));
    EXPECT_EQ(h.Find("KrishkaBolt" + std::to_string(bolt)), nullptr);
  }
  EXPECT_EQ(VariblesGlobal::Wrench, 3);
  EXPECT_EQ(h.Get("Krishka").GetComponent<Rigidbody>(), nullptr) << "three bolts only disappear";
  Tap("KrishkaBolt2");
  // The Rigidbody is added by the fourth bolt; its absence after three is what kept the cover in
  // place.
  auto* body = h.Get("Krishka").GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Half a second of free fall under ordinary earth gravity is about 1.2 units, which would take
  // the cover from 1.5 to roughly 0.3. The limit of 1.0 leaves room for coarse time steps.
  h.Seconds(0.5f, kDt);
  EXPECT_LT(Pos("Krishka").y, 1.0f) << "it falls";
  EXPECT_EQ(Sounds("sound/SoundDoorCrash"), 0) << "a cover is not pushed";
  // The total is now 2.1 seconds, just past the two-second life of the released part.
  h.Seconds(1.6f, kDt);
  EXPECT_EQ(h.Find("Krishka"), nullptr) << "gone two seconds after its release";
}

// The player looks along -x, away from the door at +z: the door flies off where he looks.
TEST_F(BreakableTest, ReleasedDoorIsPushedAlongThePlayersView) {
  Yard(BoltsAround("Dver", "screwObject3", {0, 1.5f, 0}));
  Hold("wrench01");
  PlayerAt("Dver", 2);
  // A yaw of 270 degrees gives a forward direction of (-1, 0) in x and z. It has to be set before
  // the last bolt goes, since that tap releases the door and pushes it.
  player().transform().SetEulerAngles({0, 270, 0});
  for (int bolt = 1; bolt <= 4; ++bolt) Tap("DverBolt" + std::to_string(bolt));
  // This bolt type counts in Wrench3, while screwObject uses Wrench and screwObject4 uses Wrench4,
  // so each kind of part keeps its own tally.
  EXPECT_EQ(VariblesGlobal::Wrench3, 4);
  EXPECT_EQ(Sounds("sound/SoundDoorCrash"), 1);
  h.Seconds(0.3f, kDt);
  // More than 0.3 units in 0.3 seconds needs sideways speed, which falling alone would not give.
  // The z check then rules out a push away from the player's position instead of along his view.
  EXPECT_LT(Pos("Dver").x, -0.3f);
  EXPECT_NEAR(Pos("Dver").z, 0, 0.05f);
}

TEST_F(BreakableTest, BoltsNeedTheWrenchFromWithinThree) {
  Yard(BoltsAround("Dver2", "screwObject4", {0, 1.5f, 0}));
  PlayerAt("Dver2", 2);
  Tap("Dver2Bolt1");
  EXPECT_EQ(Hints(T::Text17), 1);
  Hold("wrench01");
  // Reach is measured from the bolt here, not from the door: 3.1 is refused and 3.0 is accepted.
  // The counter still at 0 also shows that the earlier tap without the wrench was not counted.
  PlayerAt("Dver2Bolt1", 3.1f);
  Tap("Dver2Bolt1");
  EXPECT_EQ(VariblesGlobal::Wrench4, 0);
  PlayerAt("Dver2Bolt1", 3.0f);
  Tap("Dver2Bolt1");
  EXPECT_EQ(VariblesGlobal::Wrench4, 1);
}

constexpr const char* kCable = R"({"name": "cable", "position": [0, 1, 0], "components": [{"type": "RedCabel"}]},
  {"name": "CodeDoorGreen", "position": [3, 2, 0]})";

// One scene description is loaded under both scene names, so the differing results can come only
// from the name of the scene.
TEST_F(BreakableTest, CuttingTheCableKillsTheCameraInTheHouseAndThePowerInTheVillage) {
  for (const char* scene : {"game", "game2"}) {
    SCOPED_TRACE(scene);
    // These are static and outlive a scene. The first pass leaves Camera01 at 1, which would spoil
    // the second pass, where 0 is expected.
    VariblesGlobal::Camera01 = 0;
    VariblesGlobal::game2_OpenDoor = 0;
    Yard(kCable, scene);
    const bool village = std::string(scene) == "game2";
    EXPECT_EQ(h.Get("CodeDoorGreen").activeSelf(), !village) << "the village's green lamp starts hidden";
    Hold("Kusachki");
    PlayerAt("cable", 2);
    Tap("cable");
    EXPECT_EQ(h.Find("cable"), nullptr);
    EXPECT_EQ(VariblesGlobal::Camera01, village ? 0 : 1);
    EXPECT_EQ(VariblesGlobal::game2_OpenDoor, village ? 1 : 0);
    EXPECT_EQ(Sounds("sound/SoundElectricalReset"), village ? 1 : 0);
    // True in both scenes for different reasons: in the house the lamp was never hidden, in the
    // village the cut switches it on.
    EXPECT_TRUE(h.Get("CodeDoorGreen").activeSelf());
  }
}

TEST_F(BreakableTest, BoardCoversTheHoleAndUsesItUp) {
  Yard(R"({"name": "hole", "components": [{"type": "BoxCollider", "size": [1, 0.02, 1]}, {"type": "MeshRenderer"}, {"type": "ActionWood"}]},
          {"name": "set_wood", "position": [0, 0.05, 0]})");
  EXPECT_FALSE(h.Get("set_wood").activeSelf());
  PlayerAt("hole", 2);
  Tap("hole");
  EXPECT_TRUE(h.Component<MeshRenderer>("hole").enabled()) << "no board, nothing";
  Hold("Wood");
  Tap("hole");
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_FALSE(h.Component<MeshRenderer>("hole").enabled());
  // Only the renderer goes off. The collider has to remain, or the hole would lose its solid
  // surface under the board.
  EXPECT_TRUE(h.Get("hole").GetComponent<BoxCollider>()->enabled()) << "the board lies on it";
  EXPECT_TRUE(h.Get("set_wood").activeSelf());
  // Both taps are logged, including the one that was refused for want of a board.
  EXPECT_EQ(h.Count("log", "text", "CLICK"), 2);
}

TEST_F(BreakableTest, BrokenLadderWantsHammerAndNailsThenTheMendedOneClimbsFromBelow) {
  Yard(R"({"name": "broken", "position": [0, 1.5, 0], "components": [{"type": "ladderBroken"}]},
          {"name": "ladderLong811u82", "position": [0, 1.5, 0], "components": [{"type": "ladder"}]})");
  EXPECT_FALSE(h.Get("ladderLong811u82").activeSelf());
  Hold("Molotok");
  PlayerAt("broken", 3);
  Tap("broken");
  EXPECT_EQ(Hints(T::Text44), 1) << "no nails yet";
  VariblesGlobal::game2_Gvozdi = 1;
  Tap("broken");
  EXPECT_EQ(h.Find("broken"), nullptr);
  EXPECT_EQ(Sounds("Sound/SoundComplete"), 1);
  // Mending leaves the hammer in hand, whereas the board in the previous test is used up.
  EXPECT_EQ(VariblesGlobal::SelectObject, "Molotok");
  ASSERT_TRUE(h.Get("ladderLong811u82").activeSelf());

  player().transform().SetPosition({0, 3.0f, -2});  // on the upper floor
  Tap("ladderLong811u82");
  EXPECT_EQ(h.Find("CameraLaddern"), nullptr);
  // Height decides, not distance: x and z are the same as before, and 2.9 climbs where 3.0 did
  // not.
  player().transform().SetPosition({0, 2.9f, -2});
  Tap("ladderLong811u82");
  GameObject* climb = h.Find("CameraLaddern");
  ASSERT_NE(climb, nullptr);
  EXPECT_EQ(climb->transform().position(), Vec3(-89.54f, 2.2f, -90.31f));
  EXPECT_NEAR(climb->transform().eulerAngles().y, 90, 1e-3);
}

// The hint and the cut both happen from 8 away, a longer reach than the wall's 5. The board is in
// the scene from the start and is only switched on by the cut.
TEST_F(BreakableTest, PlankSawnOffFromEightLeavesTheBoardToTake) {
  Yard(R"({"name": "plank", "position": [0, 1, 0], "components": [{"type": "Wood"}]},
          {"name": "gm_wood", "position": [0, 0.1, 0.5], "components": [{"type": "WoodGM"}]})");
  EXPECT_FALSE(h.Get("gm_wood").activeSelf());
  PlayerAt("plank", 8);
  Tap("plank");
  EXPECT_EQ(Hints(T::Text8), 1);
  Hold("Saw");
  Tap("plank");
  EXPECT_EQ(h.Find("plank"), nullptr);
  EXPECT_TRUE(h.Get("gm_wood").activeSelf());
}

TEST_F(BreakableTest, CuttingTheBigMeatTwiceLeavesOnePieceUnderIt) {
  Yard(R"({"name": "meatbig", "position": [2, 1.5, 0], "components": [{"type": "meatbig"}]},
          {"name": "gm_meat", "position": [5, 0, 5], "components": [{"type": "meat"}]})");
  PlayerAt("meatbig", 2);
  Tap("meatbig");
  EXPECT_EQ(Hints(T::Text49), 1);
  Hold("Knife");
  Tap("meatbig");
  // Moves the piece away after the first cut, so the final position can come only from the second.
  // The same object is put back at (2, 0.5, 0), one unit below the big meat at (2, 1.5, 0).
  h.Get("gm_meat").transform().SetPosition({9, 0, 9});
  Settle();
  Tap("meatbig");
  EXPECT_EQ(Pos("gm_meat"), Vec3(2, 0.5f, 0));
  EXPECT_EQ(Sounds("Sound/SoundPut"), 2);
  EXPECT_NE(h.Find("meatbig"), nullptr) << "the big meat stays";
}

TEST_F(BreakableTest, RadioSwitchesOnAnyReleaseAndTheFirstSwitchEarnsAndSaves) {
  Yard(R"({"name": "radio", "position": [0, 1, 0], "components": [{"type": "AudioSource", "clip": "Sound/radio", "loop": true}, {"type": "RadioAchiv"}]})");
  auto& audio = h.Component<AudioSource>("radio");
  EXPECT_EQ(audio.volume, 0);
  PlayerAt("radio", 3);
  // The length of the press does not matter to the radio, unlike the lock keys, which ignore a
  // long one.
  Tap("radio", 20);  // held two seconds
  EXPECT_EQ(audio.volume, 1);
  EXPECT_EQ(VariblesGlobal::Achievement4, 1);
  const auto file = h.dataDir() / "saves" / "save.txt.json";
  // The file is compared as text, so the order of the keys and the way numbers are written matter
  // as well as the values.
  EXPECT_EQ(ReadFile(file), R"({"Sensitivity":0.4,"Level":0,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":1})");
  // Deleting the save makes the next check meaningful: if the second switch saved again, the file
  // would reappear.
  std::filesystem::remove(file);
  Tap("radio");
  EXPECT_EQ(audio.volume, 0);
  EXPECT_FALSE(std::filesystem::exists(file)) << "later switches only toggle the sound";
}

}  // namespace
}  // namespace cw::test
