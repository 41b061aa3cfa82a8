// The code lock: a sliding window over the last four keys, the lamps, the door that opens only once
// the code was typed, and what carries over to the next play scene.
#include <gtest/gtest.h>

#include "platform/media.h"
#include "world/code_lock.h"
#include "world/world_fixture.h"

namespace cw::test {
namespace {

// Lays ten keys in a row along x, 0.2 apart, so Key0 is at 0 and Key7 at 1.4. NameB carries the
// digit that a key types. Every key entry ends in a comma because the lamps and the door always
// follow.
std::string Keypad() {
  std::string keys;
  for (char d : std::string("0123456789"))
    keys += std::string(R"({"name": "Key)") + d + R"(", "position": [)" + std::to_string(0.2 * (d - '0')) +
            R"(, 1.2, -0.2], "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.05]}, {"type": "CODE", "NameB": ")" +
            d + R"("}]},)";
  return keys + R"(
    {"name": "CodeColorRed", "position": [2.2, 1.5, -0.2], "components": [{"type": "MeshRenderer"}]},
    {"name": "CodeColorGreen", "position": [2.4, 1.5, -0.2], "components": [{"type": "MeshRenderer"}]},
    {"name": "codeDoor", "position": [-2, 0, 0], "components": [
      {"type": "BoxCollider", "size": [1.6, 2.2, 0.1], "center": [0.8, 1.1, 0]}, {"type": "DoorCode", "Angle": -90}]})";
}

class CodeLockTest : public WorldTest {
 protected:
  void SetUp() override {
    // The code repeats the 7 on purpose for the tests below: the key that completes it is also one
    // pressed earlier within it.
    VariblesGlobal::CODEnumberGenerate = "4077";
    Yard(Keypad());
    // Key5 is at x 1.0, close to the middle of a row from 0 to 1.8, so the player can type every
    // digit without moving.
    PlayerAt("Key5", 2);
  }
  void Type(const std::string& digits) {
    for (char d : digits) Tap(std::string("Key") + d);
  }
  // Reads the renderer's switch, not whether the object is active; a dark lamp is still in the
  // scene.
  bool Lit(const std::string& lamp) { return h.Component<MeshRenderer>(lamp).enabled(); }
};

TEST_F(CodeLockTest, AWrongDigitThenTheCodeOpensOnTheFifthKey) {
  EXPECT_TRUE(Lit("CodeColorRed"));
  EXPECT_FALSE(Lit("CodeColorGreen")) << "every button switches the green lamp off at start";
  // Four keys fill the window without matching. The next 7 pushes out the leading 9, turning 9407
  // into 4077, so a mistake needs no reset.
  Type("9407");
  EXPECT_EQ(VariblesGlobal::CODEnumber, "9407");
  EXPECT_EQ(VariblesGlobal::CODEnumberGenerateOpen, "CLOSE");
  Type("7");
  EXPECT_EQ(VariblesGlobal::CODEnumber, "4077");
  EXPECT_EQ(VariblesGlobal::CODEnumberGenerateOpen, "OPEN");
  EXPECT_FALSE(Lit("CodeColorRed"));
  EXPECT_TRUE(Lit("CodeColorGreen"));
  EXPECT_EQ(Sounds("Sound/soundBeep"), 5) << "every key beeps";
  ASSERT_EQ(Sounds("Sound/openCode"), 1);
  auto sounds = h.Events("sound");
  EXPECT_EQ(sounds[sounds.size() - 2]["resource"], "Sound/openCode") << "before the beep";
  EXPECT_EQ(sounds.back()["position"], nlohmann::json::array({1.4, 1.2, -0.2})) << "at the button";
}

// After the first 4077 the second 4 gives 0774 and the 0 gives 7740. The two last presses of 7
// change nothing, since Key7 now has ActivateCode set, but they still beep, making eight.
TEST_F(CodeLockTest, TheButtonThatCompletedTheCodeTypesNoMore) {
  Type("40774077");
  EXPECT_EQ(VariblesGlobal::CODEnumber, "7740") << "the 7 completed the code; its later presses only beep";
  EXPECT_EQ(Sounds("Sound/soundBeep"), 8);
  EXPECT_TRUE(h.Component<CODE>("Key7").ActivateCode);
}

TEST_F(CodeLockTest, ALongPressPushesTheKeyInAndOutWithoutTyping) {
  const float x = Pos("Key4").x;
  h.Press("Key4");
  // The press needs a frame to take effect before the shift of 0.015 along x can be seen.
  h.Frame(kDt);
  EXPECT_NEAR(Pos("Key4").x, x + 0.015f, 1e-6);
  h.Frames(3, kDt);  // 0.4 s
  h.Release();
  h.Frame(kDt);
  EXPECT_FLOAT_EQ(Pos("Key4").x, x);
  EXPECT_EQ(VariblesGlobal::CODEnumber, "");
  EXPECT_EQ(Sounds("Sound/soundBeep"), 0);
  // Released in time but from beyond reach: it stays pushed in until a later release.
  Settle();
  h.Press("Key4");
  h.Frame(kDt);
  // Stepping back while the key is held makes the release fail on distance alone; the press itself
  // was short enough.
  PlayerAt("Key4", 3.5f);
  h.Release();
  h.Frame(kDt);
  EXPECT_NEAR(Pos("Key4").x, x + 0.015f, 1e-6);
  EXPECT_EQ(VariblesGlobal::CODEnumber, "");
}

TEST_F(CodeLockTest, TheDoorIgnoresTapsUntilTheCodeIsTyped) {
  PlayerAt("codeDoor", 2);
  Tap("codeDoor");
  EXPECT_FALSE(h.Component<DoorCode>("codeDoor").Open);
  // A locked door gives no sound at all, so the silence is checked over all sounds and not just
  // the door's own.
  EXPECT_TRUE(h.Events("sound").empty());
  EXPECT_NEAR(Euler("codeDoor").y, 0, 1e-3);
  PlayerAt("Key5", 2);
  Type("4077");
  PlayerAt("codeDoor", 2);
  Settle();
  Tap("codeDoor");
  EXPECT_TRUE(h.Component<DoorCode>("codeDoor").Open);
  // The door's Angle of -90 reads back as 270, because the angle is reported in the range from 0
  // to 360.
  EXPECT_NEAR(Euler("codeDoor").y, 270, 1e-3);
  EXPECT_EQ(Sounds("Sound/SoundDoor2"), 1);
}

// The lock stays open for the rest of the process; the lamps start red again.
TEST_F(CodeLockTest, ANewPlaySceneStartsRedButTheDoorStaysUnlocked) {
  Type("4077");
  // The new code is never typed in this test. The door opening anyway shows that it looks at the
  // stored OPEN state and not at the digits.
  VariblesGlobal::CODEnumberGenerate = "1234";
  Yard(Keypad());
  EXPECT_TRUE(Lit("CodeColorRed"));
  EXPECT_FALSE(Lit("CodeColorGreen"));
  PlayerAt("codeDoor", 2);
  Tap("codeDoor");
  EXPECT_TRUE(h.Component<DoorCode>("codeDoor").Open);
}

TEST_F(CodeLockTest, MissingLampsAreNamedInTheJournalAndTypingGoesOn) {
  // Replaces the keypad from SetUp with a single key and no lamps. Each missing lamp must be
  // reported exactly once, and the key must still add its digit afterwards.
  Yard(R"({"name": "Key1", "position": [0, 1.2, -0.2], "components": [{"type": "CODE", "NameB": "1"}]})");
  EXPECT_EQ(h.Count("log", "text", "CODE on Key1: no scene object 'CodeColorRed'"), 1);
  EXPECT_EQ(h.Count("log", "text", "CODE on Key1: no scene object 'CodeColorGreen'"), 1);
  PlayerAt("Key1", 2);
  Tap("Key1");
  EXPECT_EQ(VariblesGlobal::CODEnumber, "1");
}

}  // namespace
}  // namespace cw::test
