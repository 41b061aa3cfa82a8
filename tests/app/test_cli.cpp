// The command line as people and checks use it: exit codes, the journal file, the dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "support/harness.h"

namespace cw::test {
namespace {

// Runs the built program as a child process through the shell and judges it from outside: by its
// exit code, its mixed stdout and stderr, and the files it leaves behind. Creakwood() turns an
// argument string into a Result, and the tests feed it files written into the fixture's temporary
// folder. The exit code tells kinds of failure apart: 2 for a command line that is refused, 3 for
// input files that cannot be used, 4 for a script expectation that did not hold.
struct Result {
  int code;
  std::string out;
};

// args is pasted into a shell line as it stands, so the caller must quote whatever the shell would
// split or expand. Code -1 means that popen failed or that the shell did not exit normally.
Result Creakwood(const std::string& args) {
  std::string cmd = std::string(CREAKWOOD_BINARY) + " " + args + " 2>&1";
  Result r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The loop above reads to end of file first. Closing the pipe earlier could kill a child that is
  // still writing and change the status seen here.
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class Cli : public ::testing::Test {
 protected:
  std::filesystem::path dir = FreshTempDir("cli");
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
  WriteFile(dir / "broken.json", R"([{"name": "A",)");
  auto broken = Creakwood("run --quiet --scene-file " + (dir / "broken.json").string() + Data());
  EXPECT_EQ(broken.code, 3);
  EXPECT_NE(broken.out.find("broken.json"), std::string::npos) << broken.out;
  EXPECT_EQ(Creakwood("run --quiet --scene no_such_scene" + Data()).code, 3);
}

TEST_F(Cli, ScriptExpectationsFailTheRun) {
  // A script line is a time, a verb and its arguments. Ammo is set at 1 and read at 1.5, so both
  // fall inside the 2 second run.
  WriteFile(dir / "ok.txt", "0.5 expect GameMode 2\n1 set Ammo 3\n1.5 expect Ammo 3\n");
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
  // Both start false, so an object missing from the dump fails the test just as a wrong value
  // does.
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
  // This run gets the same data directory as the first one, so whatever the first run stored there
  // must not change the journal either.
  ASSERT_EQ(Creakwood("run --quiet --scene demo --seconds 2 --mode 3 --seed 5 --journal " + again.string() + Data()).code, 0);
  EXPECT_EQ(ReadFile(again), ReadFile(journal));
}

TEST_F(Cli, TextsPrintsTheSlotsOfALanguage) {
  auto r = Creakwood("texts --language German");
  ASSERT_EQ(r.code, 0) << r.out;
  auto slots = nlohmann::json::parse(r.out);
  EXPECT_EQ(slots.size(), 63u);
  EXPECT_EQ(slots["Text37"], "Geist");
  EXPECT_EQ(slots["Text11"], "Find two parts of the gun and assemble them on the workbench.");
}

}  // namespace
}  // namespace cw::test
