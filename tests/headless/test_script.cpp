// Scripts are checked whole before the run: every fault names the file and line.
#include <gtest/gtest.h>

#include "headless/script.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Covers a script's three stages: parsing text into steps, running those steps frame by frame
// through the driver, and the final check for steps left over. Parse faults throw at once; a fault
// that depends on the scene shows while a frame runs. Messages are matched by fragment, so the
// wording around a fragment is free to change. The last test compares the verb table with the
// README.
TEST(ScriptParsing, RejectsBadLinesNamingFileAndLine) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  for (const Case& c : {
           Case{"0 touch abc 1", "in.txt:1: touch: argument 1 'abc'"},
           Case{"0 joystick 1e99 0", "in.txt:1: joystick: argument 1 '1e99'"},
           Case{"0 joystick nan 0", "'nan' is not a joystick axis"},
           Case{"0 drag 1 inf", "argument 2 'inf'"},
           Case{"\"\"", "in.txt:1: expected AT_SECONDS"},
           Case{"\"\" click A", "'' is not a time"},
           Case{"1 click A\n0.5 click B", "in.txt:2: at 0.5 s, earlier than line 1"},
           Case{"0 expect Nonsense 1", "argument 1 'Nonsense' is not a state field"},
           Case{"0 call A Play", "is not COMPONENT.OPERATION"},
           Case{"0 click", "wrong number of arguments: expected click BUTTON"},
           Case{"0 untouch now", "expected untouch"},
           Case{"0 fly high", "unknown verb 'fly'"},
           Case{"-1 click A", "'-1' is not a time"},
       }) {
    try {
      ParseScript(c.text, "in.txt");
      // Reached when the parser accepted the line; the failure is recorded without stopping, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

TEST(ScriptParsing, SkipsAByteOrderMarkAndKeepsEqualTimesInLineOrder) {
  Script s = ParseScript("\xEF\xBB\xBF# note\n1 touch 10 20\n1 drag 0.5 -2\n\n2 release\n", "in.txt");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].verb, "touch");
  EXPECT_EQ(s[0].numbers, (std::vector<float>{10, 20}));
  EXPECT_EQ(s[1].verb, "drag");
  EXPECT_EQ(s[1].numbers[1], -2.0f);
  EXPECT_EQ(s[2].line, 5);
  EXPECT_EQ(s[2].where(), "in.txt:5: ");
}

TEST(ScriptRun, StepsThatCannotRunNameTheirFileAndLine) {
  Harness h;
  h.Scene(R"([{"name": "A"}])");
  // Parsing accepts the unknown name; it is looked up when the step runs, inside Frame.
  h.driver().SetScript(ParseScript("0 walkto Nobody\n", "walk.txt"));
  try {
    h.Frame();
    FAIL() << "walked to nothing";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("walk.txt:1: walkto: no object named 'Nobody'"), std::string::npos) << e.what();
  }
}

TEST(ScriptRun, AStepAfterTheEndOfTheRunIsAnError) {
  Harness h;
  h.Scene(R"([{"name": "A"}])");
  h.driver().SetScript(ParseScript("0.5 expect Ammo 0\n5 expect Ammo 7\n", "late.txt"));
  // One second covers the step at 0.5 and leaves the one at 5 pending.
  h.Seconds(1);
  try {
    h.driver().CheckScriptFinished();
    FAIL() << "a late expect passed unseen";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("late.txt:2: expect never ran"), std::string::npos) << e.what();
  }
  // 1 + 4.5 = 5.5 seconds passes the step's time of 5, so it runs and fails on the value.
  EXPECT_THROW(h.Seconds(4.5f), ScriptFailure) << "given the time, the expect itself fails";
}

TEST(ScriptVerbs, TheReadmeListsEachOneWithItsArguments) {
  const std::string readme = ReadFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "README.md");
  for (const VerbSpec& verb : ScriptVerbs())
    EXPECT_NE(readme.find("| `" + std::string(verb.usage) + "` |"), std::string::npos) << verb.usage;
}

}  // namespace
}  // namespace cw::test
