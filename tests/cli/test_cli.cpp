// The command line as people and checks use it: exit codes, the journal file, the dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

#include "support/harness.h"
#include "support/run_binary.h"
#include "support/loopback_server.h"

namespace cw::test {
namespace {

using Result = CommandResult;

// Leaves the runner's redirection argument at its default. A test that needs another redirection
// writes it into args, as the /dev/full run below does.
Result Creakwood(const std::string& args, const std::string& env = "") { return RunCreakwood(args, env); }

// gtest builds a new fixture object for each test, so each test makes its own FreshTempDir call
// and removes that folder at the end. Inside one test, the runs that append Data() share one data
// directory.
class Cli : public ::testing::Test {
 protected:
  std::filesystem::path dir = FreshTempDir("cli");
  // The leading space lets this be appended straight after another argument.
  std::string Data() { return " --data-dir " + (dir / "data").string(); }
  ~Cli() override { std::filesystem::remove_all(dir); }
};

TEST_F(Cli, HelpAndExitCodes) {
  EXPECT_EQ(Creakwood("--help").code, 0);
  EXPECT_EQ(Creakwood("run --help").code, 0);
  EXPECT_EQ(Creakwood("texts --help").code, 0);
  EXPECT_EQ(Creakwood("run --scene demo --frames nope").code, 2);
  auto first = Creakwood("run --frames 1" + Data());
  EXPECT_EQ(first.code, 0);
  EXPECT_NE(first.out.find("scene \"Policy\""), std::string::npos) << "without --scene the run opens on the consent screen";
  EXPECT_EQ(Creakwood("run --scene demo --mode 7").code, 2);
  EXPECT_EQ(Creakwood("fly").code, 2);
  // The JSON breaks off after a comma. The option itself is well formed and the file exists, so
  // this counts as bad data and gives 3, while the unknown scene name below gives 2.
  WriteFile(dir / "broken.json", R"([{"name": "A",)");
  auto broken = Creakwood("run --quiet --scene-file " + (dir / "broken.json").string() + Data());
  EXPECT_EQ(broken.code, 3);
  EXPECT_NE(broken.out.find("broken.json"), std::string::npos) << broken.out;
  EXPECT_EQ(Creakwood("run --quiet --scene no_such_scene" + Data()).code, 2) << "named on the command line";
}

TEST_F(Cli, ScriptExpectationsFailTheRun) {
  WriteFile(dir / "ok.txt", "0.5 expect GameMode 2\n1 set Ammo 3\n1.5 expect Ammo 3\n");
  // The comment and the blank line must be passed over: this script has to get as far as its
  // expectation and fail there with 4, not be turned away with 3 like typo.txt.
  WriteFile(dir / "bad.txt", "# a comment\n\n0.5 expect SelectObject \"Axe\"\n");
  WriteFile(dir / "typo.txt", "0.5 jump high\n");
  EXPECT_EQ(Creakwood("run --quiet --scene demo --seconds 2 --mode 2 --script " + (dir / "ok.txt").string() + Data()).code, 0);
  auto bad = Creakwood("run --quiet --scene demo --seconds 2 --script " + (dir / "bad.txt").string() + Data());
  EXPECT_EQ(bad.code, 4);
  EXPECT_NE(bad.out.find("SelectObject"), std::string::npos) << bad.out;
  auto typo = Creakwood("run --quiet --scene demo --seconds 2 --script " + (dir / "typo.txt").string() + Data());
  EXPECT_EQ(typo.code, 3);
  EXPECT_NE(typo.out.find("typo.txt:1"), std::string::npos) << typo.out;
}

TEST_F(Cli, JournalAndDumpShowTheRun) {
  auto journal = dir / "run.jsonl", dump = dir / "end.json";
  auto r = Creakwood("run --quiet --scene demo --seconds 2 --mode 3 --seed 5 --journal " + journal.string() + " --dump " +
                     dump.string() + Data());
  ASSERT_EQ(r.code, 0) << r.out;
  std::istringstream lines(ReadFile(journal));
  std::string line;
  std::set<std::string> kinds;
  // Each line has to parse on its own. A malformed one makes parse throw, which also fails the
  // test.
  while (std::getline(lines, line)) {
    auto e = nlohmann::json::parse(line);
    ASSERT_TRUE(e.contains("frame") && e.contains("t") && e.contains("kind")) << line;
    kinds.insert(e["kind"].get<std::string>());
  }
  EXPECT_TRUE(kinds.count("scene") && kinds.count("instantiate") && kinds.count("destroy")) << ReadFile(journal);
  auto d = nlohmann::json::parse(ReadFile(dump));
  EXPECT_EQ(d["scene"], "demo");
  EXPECT_EQ(d["VariblesGlobal"]["GameMode"], 3);
  EXPECT_EQ(d["VariblesGlobal"]["SpeedKick"], 250.0);
  const std::string code = d["VariblesGlobal"]["CODEnumberGenerate"];
  EXPECT_EQ(d["VariblesGlobalText"].size(), 63u);
  // If a name occurred twice in the dump, the last object with it would decide the flag.
  bool sawCode = false, sawMark = false;
  for (auto& o : d["objects"]) {
    if (o["name"] == "textcode") sawCode = o["text"] == code;
    if (o["name"] == "IcoChick") sawMark = o["parent"] == "Canvas";
    EXPECT_TRUE(o.contains("position") && o.contains("rotation") && o.contains("tag") && o.contains("active"));
  }
  EXPECT_TRUE(sawCode);
  EXPECT_TRUE(sawMark);
  // The same seed gives the same run.
  auto again = dir / "again.jsonl";
  ASSERT_EQ(Creakwood("run --quiet --scene demo --seconds 2 --mode 3 --seed 5 --journal " + again.string() + Data()).code, 0);
  EXPECT_EQ(ReadFile(again), ReadFile(journal));
}

TEST_F(Cli, TextsPrintsTheSlotsOfALanguage) {
  auto r = Creakwood("texts --language German");
  ASSERT_EQ(r.code, 0) << r.out;
  auto slots = nlohmann::json::parse(r.out);
  // The dump test wants the same 63 for VariblesGlobalText, so a slot added to the texts changes
  // both tests.
  EXPECT_EQ(slots.size(), 63u);
  EXPECT_EQ(slots["Text37"], "Geist");
  // Text11 is expected in English although German was asked for, so a language need not have its
  // own wording for each slot.
  EXPECT_EQ(slots["Text11"], "Find two parts of the gun and assemble them on the workbench.");
}

// Each bad command line gets its documented code and a message that says what is wrong.
TEST_F(Cli, BadInputGetsItsCodeAndAClearMessage) {
  // The time 30 lies beyond the 2 seconds its row runs for. An expectation that is never reached
  // has to be an error, or a run that is too short would pass unnoticed.
  WriteFile(dir / "late.txt", "30 expect Ammo 0\n");
  WriteFile(dir / "walk.txt", "0.5 walkto Nobody\n");
  WriteFile(dir / "odd.txt", "1 touch abc 1\n");
  // 4E444 is correct JSON grammar but far above the largest double, about 1.8e308, so the parser
  // reports an overflow and not a syntax error. The message must still name the file.
  WriteFile(dir / "overflow.json", "4E444");
  struct Case {
    std::string args;
    int code;
    const char* mentions;
  };
  // Holds the scene and the frame count already. Rows that try another length or scene are written
  // out in full, so that they do not give the same option twice.
  const std::string run = "run --quiet --scene demo --frames 3" + Data();
  // /dev/full can be opened but refuses each write for lack of space, so its rows reach the
  // "cannot write" message. The path through the absent folder no/such fails one step earlier, at
  // opening. Both end in 5.
  for (const Case& c : {
           Case{run + " --pref enemy", 2, "expected KEY=INT"},
           Case{run + " --pref =3", 2, "expected KEY=INT"},
           Case{run + " --pref enemy=x", 2, "32-bit integer"},
           Case{run + " --setting foo", 2, "expected KEY=VALUE"},
           Case{"run --quiet --scene demo --frames 3 --dt nan" + Data(), 2, "not a finite number"},
           Case{"run --quiet --scene demo --seconds inf" + Data(), 2, "not a finite number"},
           Case{run + " --seed -1", 2, "not a seed"},
           Case{run + " --seed 99999999999999999999999", 2, "not a seed"},
           Case{"run --quiet --scene demo --frames abc" + Data(), 2, "'abc' is not a whole number"},
           Case{"frobnicate", 2, "unknown command 'frobnicate'"},
           // The window's command shares the checks (refused before any window opens).
           Case{"play --exit-after nan" + Data(), 2, "not a finite number"},
           Case{"play --pref enemy" + Data(), 2, "expected KEY=INT"},
           Case{"play --seed -1" + Data(), 2, "not a seed"},
           Case{"run --quiet --scene nosuch" + Data(), 2, "no scene named 'nosuch'"},
           Case{"run --quiet --scene-file nosuch" + Data(), 2, "nosuch"},
           Case{run + " --dump /dev/full", 5, "cannot write the dump file"},
           Case{run + " --journal /dev/full", 5, "cannot write the journal file"},
           Case{run + " --journal " + (dir / "no" / "such" / "dir.jsonl").string(), 5, "cannot open the journal file"},
           Case{"run --quiet --scene demo --seconds 2 --script " + (dir / "late.txt").string() + Data(), 3, "late.txt:1: expect never ran"},
           Case{"run --quiet --scene demo --seconds 2 --script " + (dir / "walk.txt").string() + Data(), 3, "walk.txt:1: walkto"},
           Case{run + " --script " + (dir / "odd.txt").string(), 3, "odd.txt:1: touch: argument 1 'abc'"},
           Case{"run --quiet --frames 3 --scene-file " + (dir / "overflow.json").string() + Data(), 3, "overflow.json: not valid JSON: number overflow"},
       }) {
    auto r = Creakwood(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << "\n" << r.out;
  }
  // Runs without --quiet so that there is text to print. Just the code is compared, since the
  // redirection takes stdout away from the captured text.
  auto r = Creakwood("run --scene demo --frames 3" + Data() + " >/dev/full");
  EXPECT_EQ(r.code, 5) << "output that cannot be written fails the run: " << r.out;
  // A wrong assets folder in the environment is met before any command's own checks: bad data.
  ::setenv("CREAKWOOD_ASSETS", "/nonexistent", 1);
  // The variable is set in this test process and inherited by the children. The loop uses EXPECT
  // and not ASSERT, so a failure does not leave the function before unsetenv, which would hand the
  // wrong folder to later tests in this process.
  for (const char* args : {"check-scenes", "run --quiet --frames 1"}) {
    // The first letter tells the two commands apart: only run is given a data directory.
    r = Creakwood(std::string(args) + (args[0] == 'r' ? Data() : ""));
    EXPECT_EQ(r.code, 3) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("has no scenes/ folder"), std::string::npos) << r.out;
  }
  ::unsetenv("CREAKWOOD_ASSETS");
}

TEST_F(Cli, AnUnusableDataDirectoryIsToldOnceAndTheRunGoesOn) {
  // Two kinds of unusable directory: first a plain file where a folder is needed, then a real
  // folder whose save file cannot be opened. Neither may stop the run, so both passes expect 0.
  WriteFile(dir / "file", "x");
  std::filesystem::create_directories(dir / "data" / "saves");
  // A relative target is looked up from the link's own folder, so this link names itself and
  // following it fails with too many levels.
  std::filesystem::create_symlink("save.txt.json", dir / "data" / "saves" / "save.txt.json");  // a loop
  for (const std::string& data : {(dir / "file").string(), (dir / "data").string()}) {
    const auto journal = dir / "j.jsonl";
    // The --pref option gives the run something to store, which is what brings out the second
    // warning.
    auto r = Creakwood("run --quiet --scene demo --frames 3 --pref enemy=2 --data-dir " + data + " --journal " + journal.string());
    EXPECT_EQ(r.code, 0) << data << "\n" << r.out;
    // The wording is checked for the plain file alone. For the looping save file the exit code is
    // the whole demand.
    if (data.ends_with("file")) {
      EXPECT_NE(r.out.find("warning: the data directory"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("warning: could not store the preference enemy"), std::string::npos) << "told, not only journaled: " << r.out;
      const std::string lines = ReadFile(journal);
      EXPECT_NE(lines.find("is not a directory"), std::string::npos) << lines;
      EXPECT_NE(lines.find("could not store the preference enemy"), std::string::npos) << "seen once the journal is open: " << lines;
    }
  }
}

TEST_F(Cli, AReplayOfARecordedWalkthroughHashesTheSame) {
  const auto rec = dir / "input.jsonl";
  const std::string script = std::string(CREAKWOOD_SOURCE_DIR) + "/assets/scripts/demo.txt";
  // The whole walkthrough, to the main menu it ends in.
  auto recorded = Creakwood("run --quiet --scene demo --seconds 46 --hash-every 30 --script " + script + " --record " + rec.string() + " --data-dir " + (dir / "a").string());
  ASSERT_EQ(recorded.code, 0) << recorded.out;
  auto replayed = Creakwood("run --quiet --scene demo --seconds 46 --hash-every 30 --replay " + rec.string() + Data());
  ASSERT_EQ(replayed.code, 0) << replayed.out;
  // 46 seconds at 60 frames a second are 2760 frames, and one hash line per 30 frames makes 92
  // lines. The exact count also shows that --quiet leaves no other line in the output, which the
  // comparison below relies on.
  EXPECT_EQ(std::count(recorded.out.begin(), recorded.out.end(), '\n'), 2760 / 30);
  EXPECT_EQ(replayed.out, recorded.out);
  // The script's walkto has to be in the recording itself, because the replay is given no
  // --script.
  EXPECT_NE(ReadFile(rec).find("\"verb\":\"walkto\""), std::string::npos);
}

// The probe's answer comes when the server sends it; the recording keeps the frame it came in, and
// a replay gives it back there without asking the network again.
TEST_F(Cli, AReplayOfARandomlyAnsweredProbeHashesTheSameEveryTime) {
  LoopbackServer server(LoopbackServer::Mode::Answer, "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 250);
  const auto rec = dir / "probe.jsonl";
  const std::string run = "run --quiet --scene main --seconds 200 --hash-every 20" + Data();
  auto recorded = Creakwood(run + " --setting probeAddress=" + server.address() + " --record " + rec.string());
  ASSERT_EQ(recorded.code, 0) << recorded.out;
  // Without this check the replays could agree simply because no answer arrived before the
  // recorded run ended.
  ASSERT_NE(ReadFile(rec).find(R"("verb":"probe","args":["response","503"])"), std::string::npos) << ReadFile(rec);
  // The replays name neither the scene nor the probe address; the recording has to supply what
  // they need. Repeating them shows up a result that depends on timing, which one lucky replay
  // could hide.
  for (int i = 0; i < 10; ++i) {
    auto replayed = Creakwood("run --quiet --seconds 200 --hash-every 20 --replay " + rec.string() + Data());
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    ASSERT_EQ(replayed.out, recorded.out) << "replay " << i;
  }
  // Eleven runs, one request: it belongs to the recorded run.
  EXPECT_EQ(server.requests(), 1) << "a replay asks no server";
}

TEST_F(Cli, AReplayRunsUnderItsRecordingsHeader) {
  const auto rec = dir / "input.jsonl";
  // The replay below repeats just --frames and --hash-every. Seed 7, mode 2, the step of 0.05 and
  // the scene have to come out of the recording, or the hashes would differ.
  auto recorded = Creakwood("run --quiet --scene demo --seed 7 --mode 2 --dt 0.05 --frames 40 --hash-every 10 --record " +
                            rec.string() + Data());
  ASSERT_EQ(recorded.code, 0) << recorded.out;
  EXPECT_EQ(Creakwood("run --quiet --frames 40 --hash-every 10 --replay " + rec.string() + Data()).out, recorded.out)
      << "unset options come from the header";
  struct Case {
    const char* options;
    const char* difference;
  };
  // An option that contradicts the header is refused and does not override it. The message gives
  // the recorded value first and this run's second, and a recording made without preferences shows
  // as "none".
  for (const Case& c : {Case{"--seed 8", "--seed 7, this run has 8"}, Case{"--scene game", "--scene demo, this run has --scene game"},
                        Case{"--mode 1", "--mode 2, this run has 1"}, Case{"--dt 0.1", "--dt 0.05, this run has 0.1"},
                        Case{"--pref enemy=1", "--pref none, this run has enemy=1"}}) {
    auto r = Creakwood("run --quiet --frames 40 --replay " + rec.string() + " " + c.options + Data());
    EXPECT_EQ(r.code, 3) << c.options;
    EXPECT_NE(r.out.find(c.difference), std::string::npos) << r.out;
  }
  WriteFile(dir / "old.jsonl", R"({"frame":0,"verb":"untouch","args":[]})" "\n");
  auto old = Creakwood("run --quiet --frames 4 --replay " + (dir / "old.jsonl").string() + Data());
  EXPECT_EQ(old.code, 3);
  EXPECT_NE(old.out.find("old.jsonl:1: a recording starts with its header"), std::string::npos) << old.out;
}

}  // namespace
}  // namespace cw::test
