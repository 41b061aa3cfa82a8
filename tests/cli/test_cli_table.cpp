// Every command against every kind of bad input a newcomer tries: each row is a command line, the
// exit code the README gives it and the first words of its message. Rows run a few at a time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "support/harness.h"
#include "support/run_binary.h"

namespace cw::test {
namespace {

// Checks the command line as a table: each row is one run of the program, and it passes when the
// exit code matches and the expected words occur somewhere in the captured text. The test first
// builds a folder of broken inputs, then the rows that point into it, and then lets three threads
// run them through RunRow(). Each result goes into the slot with its row's index, and the verdicts
// are given in row order once the threads are joined. Files and rows must be complete before the
// threads start, since these read them without a lock.
struct Row {
  std::string args;      // after the binary; may start with VAR=value for the environment
  int code;
  std::string mentions;  // in stderr (and stdout, unless it goes to /dev/full)
  // Set for rows that test failing output: stdout then goes to a device that refuses writes, and
  // only stderr is captured.
  bool fullStdout = false;
};

// The code starts at -1, which no row expects, so a slot that was never filled fails its row
// instead of passing by chance.
struct Result {
  int code = -1;
  std::string text;
};

Result RunRow(const Row& row) {
  std::string env, args = row.args;
  if (args.starts_with("CREAKWOOD_ASSETS=")) {
    // Keeps the space that ends the assignment: "CREAKWOOD_ASSETS=/nonexistent run --quiet" splits
    // into "CREAKWOOD_ASSETS=/nonexistent " and "run --quiet". With no space at all, npos + 1
    // wraps to 0, so env stays empty and args stays whole.
    env = args.substr(0, args.find(' ') + 1);
    args = args.substr(env.size());
  }
  // The order of the redirections matters. 2>&1 first points stderr at the pipe, then >/dev/full
  // moves stdout alone. The other way round both would end in /dev/full and the message would be
  // lost.
  const CommandResult run = RunCreakwood(args, env, row.fullStdout ? " 2>&1 >/dev/full" : " 2>&1");
  Result r;
  r.code = run.code;
  r.text = run.out;
  return r;
}

TEST(CliTable, EveryCommandGivesTheDocumentedCodeAndSaysWhatIsWrong) {
  namespace fs = std::filesystem;
  const fs::path dir = FreshTempDir("cli-table");
  const std::string d = dir.string();
  const std::string source = CREAKWOOD_SOURCE_DIR;
  // Longer than the 255 bytes that Linux file systems commonly allow for one name. The rows look
  // for the number 300 in the message, so the two must change together.
  const std::string longName(300, 'x');
  // Neither byte can occur in valid UTF-8, yet Linux accepts both in a file name.
  const std::string notUtf8 = "\xff\xfe";

  fs::create_directories(dir / "dir");
  // The link names itself, so following it fails. That is why its rows expect "does not exist",
  // like those for a path that was never made.
  fs::create_symlink("loop", dir / "loop");
  WriteFile(dir / "file", "x");
  WriteFile(dir / "broken.json", R"({"objects": [)");
  // An object that is opened and never closed, used as a recording.
  WriteFile(dir / "rec.jsonl", "{\n");
  // The raw strings close just before and after the name, so the file is well-formed JSON and the
  // template name alone is at fault.
  WriteFile(dir / "long_template.json", R"({"objects": [{"name": "A", "template": ")" + longName + R"("}]})");
  // Also well formed: the radius of 65536 is a proper number, but above the upper bound of 10 that
  // the message quotes.
  WriteFile(dir / "radius.json", R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 0.2, 20], "navigation": true}]},
                                   {"name": "Dog", "components": [{"type": "NavMeshAgent", "radius": 65536}]}]})");
  fs::create_directories(dir / notUtf8);
  // An intact scene in a folder whose name is not UTF-8. Its row must succeed, so the name alone
  // is put to the test.
  fs::copy_file(source + "/assets/scenes/demo.json", dir / notUtf8 / "demo.json");
  // Assets whose settings file takes a value it does not accept.
  for (const char* sub : {"scenes", "resources", "text"}) {
    // Does nothing when the folder is already there, so it may run on each pass.
    fs::create_directories(dir / "assets");
    // Links to the real folders keep this assets folder complete, so that a run gets as far as the
    // settings file written below.
    fs::create_directory_symlink(source + "/assets/" + sub, dir / "assets" / sub);
  }
  WriteFile(dir / "assets" / "settings.json", R"({"adOutcome": "bogus"})");

  // The rows that append this share one data directory and run at the same time, so no row may
  // depend on what another leaves there.
  const std::string data = " --data-dir " + d + "/data";
  const std::string run = "run --quiet --scene demo --frames 1" + data;
  // The trailing space ends the assignment for the shell and marks the place where RunRow() cuts.
  const std::string noAssets = "CREAKWOOD_ASSETS=/nonexistent ";
  // An empty text to look for is found in any output, so the rows that have one check the exit
  // code alone. A row that writes a file needs a path of its own, because its neighbours may be
  // running at the same moment.
  std::vector<Row> rows = {
      // run: numbers
      {run + " --frames nan", 2, "'nan' is not a whole number"},
      {"run --quiet --scene demo --seconds inf" + data, 2, "'inf' is not a finite number"},
      {"run --quiet --scene demo --seconds -1" + data, 2, "'-1' is outside [0"},
      {"run --quiet --scene demo --seconds 1e999" + data, 2, "'1e999' is not a finite number"},
      {run + " --dt 0", 2, "'0' is outside"},
      {run + " --seed -1", 2, "not a seed"},
      {run + " --mode 99999999999", 2, "is outside 0..3"},
      {run + " --hash-every 0", 2, "is outside 1.."},
      {run + " --pref enemy=1e999", 2, "the value must be a 32-bit integer"},
      {run + " --pref enemy=99999999999", 2, "the value must be a 32-bit integer"},
      // run: names
      {"run --quiet --frames 1 --scene " + longName + data, 2, "--scene: a name of 300 bytes is too long"},
      {"run --quiet --frames 1 --scene '" + notUtf8 + "'" + data, 2, "--scene: no scene named"},
      {run + " --language " + longName, 2, "--language: a name of 300 bytes is too long"},
      {run + " --language ../scenes/demo", 2, "--language: '../scenes/demo' is not a plain name"},
      {run + " --language '" + notUtf8 + "'", 0, "warning: no wordings for the language"},
      {"run --frobnicate", 2, "--frobnicate"},
      // run: files named on the command line
      {"run --quiet --frames 1 --scene-file " + d + "/nosuch" + data, 2, "--scene-file: File does not exist"},
      {"run --quiet --frames 1 --scene-file " + d + "/dir" + data, 2, "--scene-file: File is actually a directory"},
      {"run --quiet --frames 1 --scene-file " + d + "/loop" + data, 2, "--scene-file: File does not exist"},
      {run + " --script " + d + "/nosuch", 2, "--script: File does not exist"},
      {run + " --script " + d + "/dir", 2, "--script: File is actually a directory"},
      {run + " --script " + d + "/loop", 2, "--script: File does not exist"},
      {run + " --assets /nonexistent", 2, "--assets: /nonexistent has no scenes/ folder"},
      {noAssets + run, 3, "bad data: CREAKWOOD_ASSETS names /nonexistent, which has no scenes/ folder"},
      // run: data that exists but is broken or out of bounds
      {"run --quiet --frames 1 --scene-file " + d + "/broken.json" + data, 3, "broken.json: not valid JSON"},
      {"run --quiet --frames 1 --scene-file " + d + "/long_template.json" + data, 3, "long_template.json: object 'A': key 'template': no template 'xxx"},
      {"run --quiet --frames 1 --scene-file " + d + "/radius.json" + data, 3, "radius.json: object 'Dog': key 'NavMeshAgent.radius': 65536 is outside the bounds [0, 10]"},
      {run + " --replay " + d + "/rec.jsonl", 3, "bad script: "},
      {run + " --assets " + d + "/assets", 3, "settings.json: key 'adOutcome': setting 'adOutcome': 'bogus' is not one of filled"},
      // run: settings are checked like options
      {run + " --setting adLoadSeconds=nan", 2, "setting 'adLoadSeconds': 'nan' is not a number of seconds in [0, 3600]"},
      {run + " --setting adLoadSeconds=-1", 2, "setting 'adLoadSeconds': '-1' is not a number of seconds"},
      {run + " --setting adLoadSeconds=1e999", 2, "setting 'adLoadSeconds': '1e999' is not a number of seconds"},
      {run + " --setting probeTimeoutSeconds=nan", 2, "setting 'probeTimeoutSeconds': 'nan' is not a number of seconds in (0, 600]"},
      {run + " --setting pushAnswerSeconds=-5", 2, "setting 'pushAnswerSeconds': '-5' is not a number of seconds"},
      {run + " --setting adOutcome=bogus", 2, "setting 'adOutcome': 'bogus' is not one of filled, nofill, offline, never"},
      {run + " --setting pushPermission=maybe", 2, "setting 'pushPermission': 'maybe' is not one of accepted, refused, never"},
      {run + " --setting noSuchSetting=1", 2, "unknown setting 'noSuchSetting' (known: applicationIdentifier, "},
      {run + " --setting adOutcome=nofill", 0, ""},
      // run: outputs
      {run + " --journal /dev/full", 5, "error: cannot write the journal file /dev/full"},
      {run + " --journal " + d + "/dir", 5, "error: cannot open the journal file"},
      {run + " --journal " + d + "/no/such/j.jsonl", 5, "error: cannot open the journal file"},
      {run + " --dump /dev/full", 5, "error: cannot write the dump file /dev/full"},
      {run + " --dump " + d + "/dir", 5, "error: cannot open the dump file"},
      {run + " --record " + d + "/dir", 5, "error: cannot open the recording file"},
      {"run --scene demo --frames 1" + data, 5, "error: cannot write the output", true},
      {"run --quiet --scene demo --frames 1 --data-dir " + d + "/file", 0, "warning: the data directory"},
      {"run --quiet --frames 1 --scene-file '" + d + "/" + notUtf8 + "/demo.json' --journal " + d + "/j.jsonl --dump " + d +
           "/end.json" + data,
       0, ""},
      // monkey
      {"monkey --scene " + longName, 2, "--scene: a name of 300 bytes is too long"},
      {"monkey --scene nosuch --seconds 0.1", 2, "--scene: no scene named 'nosuch'"},
      {"monkey --scene demo --seconds nan", 2, "'nan' is not a finite number"},
      {"monkey --scene demo --seconds 0.1 --assets /nonexistent", 2, "--assets: /nonexistent has no scenes/ folder"},
      {noAssets + "monkey --scene demo --seconds 0.1", 3, "bad data: CREAKWOOD_ASSETS names /nonexistent"},
      {"monkey --scene demo --seconds 0.1", 5, "error: cannot write the output", true},
      // texts
      {"texts --language " + longName, 2, "--language: a name of 300 bytes is too long"},
      {"texts --language ../scenes/demo", 2, "--language: '../scenes/demo' is not a plain name"},
      {"texts --language German", 5, "error: cannot write the output", true},
      {noAssets + "texts --language German", 3, "bad data: CREAKWOOD_ASSETS names /nonexistent"},
      // check-scenes
      {"check-scenes nosuch", 2, "check-scenes: no scene named 'nosuch'"},
      {"check-scenes " + longName, 2, "names: a name of 300 bytes is too long"},
      {"check-scenes demo", 5, "error: cannot write the output", true},
      {"check-scenes --assets /nonexistent", 2, "--assets: /nonexistent has no scenes/ folder"},
      {noAssets + "check-scenes", 3, "bad data: CREAKWOOD_ASSETS names /nonexistent"},
      // play refuses what run refuses before any window opens
      {"play --scene " + longName, 2, "--scene: a name of 300 bytes is too long"},
      {"play --language ../scenes/demo", 2, "is not a plain name"},
      {"play --setting adOutcome=bogus", 2, "setting 'adOutcome': 'bogus' is not one of"},
      {"play --scene nosuch --assets /nonexistent", 2, "--assets: /nonexistent has no scenes/ folder"},
      {"frobnicate", 2, "unknown command 'frobnicate'"},
  };
#ifdef CREAKWOOD_MAP
  const std::string png = " --out " + d + "/plan.png";
  // Rows that try out a failing --out name their own target and leave png off. 1e39 is finite as a
  // double but above the largest float, about 3.4e38, and it is expected to be refused as out of
  // range, unlike nan and inf.
  for (const Row& row : std::vector<Row>{
           {"map --scene nosuch" + png, 2, "--scene: no scene named 'nosuch'"},
           {"map --scene " + longName + png, 2, "--scene: a name of 300 bytes is too long"},
           {"map --scene demo --floor nan" + png, 2, "--floor: 'nan' is not a finite number"},
           {"map --scene demo --floor inf" + png, 2, "--floor: 'inf' is not a finite number"},
           {"map --scene demo --floor 1e39" + png, 2, "--floor: '1e39' is outside"},
           {"map --scene demo --out /dev/full", 5, "error: map: cannot write /dev/full"},
           {"map --scene demo --out " + d + "/dir", 5, "error: map: cannot write"},
           {"map --scene demo --out " + d + "/no/such/plan.png", 5, "error: map: cannot write"},
           {noAssets + "map --scene demo" + png, 3, "bad data: CREAKWOOD_ASSETS names /nonexistent"},
       })
    rows.push_back(row);
#endif
  if (::geteuid() != 0) {  // root reads any file
    WriteFile(dir / "unreadable.json", R"({"objects": []})");
    // Permissions are taken away after writing, as the file could not be opened for writing
    // afterwards. The path can still be seen to exist, so the option is accepted and the failure
    // comes at reading: 3, not 2.
    fs::permissions(dir / "unreadable.json", fs::perms::none);
    rows.push_back({"run --quiet --frames 1 --scene-file " + d + "/unreadable.json" + data, 3, "unreadable.json: cannot be read"});
  }

  // Sized before the threads start. Each worker writes only to elements whose index it drew, so
  // the vector needs no lock, and rows must not grow from here on.
  std::vector<Result> results(rows.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w)
    workers.emplace_back([&] {
      // next++ hands out each index once, so a slow row holds up one worker while the others go
      // on. Each worker stops at its first index past the end, which leaves next at rows.size() +
      // 3.
      for (std::size_t i; (i = next++) < rows.size();) results[i] = RunRow(rows[i]);
    });
  // Results may be read only after the join. The expectations below then run on the test's own
  // thread.
  for (auto& t : workers) t.join();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Shortens the command in failure messages to 160 characters, as some rows carry the name of
    // 300 bytes.
    const std::string shown = rows[i].args.size() > 160 ? rows[i].args.substr(0, 160) + "..." : rows[i].args;
    EXPECT_EQ(results[i].code, rows[i].code) << shown << "\n" << results[i].text;
    EXPECT_NE(results[i].text.find(rows[i].mentions), std::string::npos) << shown << "\n" << results[i].text;
  }
  // Written by the row that loads the scene from the folder that is not UTF-8. That row checks
  // just the exit code, so the journal's content is checked here.
  const std::string journal = ReadFile(dir / "j.jsonl");
  EXPECT_NE(journal.find("\"kind\":\"scene\""), std::string::npos) << "a path that is not UTF-8 still gets its journal";
}

}  // namespace
}  // namespace cw::test
