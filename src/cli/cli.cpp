#include "cli/cli.h"

#include "headless/cli_options.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "headless/account.h"
#include "headless/headless_driver.h"
#include "headless/narrator.h"
#include "headless/monkey.h"
#include "window/play_command.h"
#include "tools/scene_tools.h"
#include "platform/core/resources.h"
#include "platform/device/device.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
struct RunArgs {
  std::string scene = "Policy";  // the application opens on the consent screen
  std::string sceneFile;
  std::optional<float> seconds;
  std::optional<int> frames;
  float dt = 1.0f / 60.0f;
  std::string seed = "1";
  std::string dataDir;
  std::string assetsDir;
  std::string language;
  std::optional<int> mode;
  std::vector<std::string> prefs;
  std::vector<std::string> settings;
  std::string script;
  std::string journal;
  std::string dump;
  std::string record;
  std::string replay;
  int hashEvery = 0;
  bool quiet = false;
  bool narrate = false;
};

// An output file the run writes; a failure to open, write or close it fails the run with exit 5.
class CannotWrite : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  OutputFile(const std::string& path, const char* what) : path_(path), what_(what) {
    if (path.empty()) return;
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) throw CannotWrite(std::string("cannot open the ") + what + " file " + path);
  }
  std::ostream* stream() { return path_.empty() ? nullptr : &file_; }
  void Check() {
    if (!path_.empty() && !file_.flush()) throw CannotWrite(std::string("cannot write the ") + what_ + " file " + path_);
  }
  void Close() {
    if (path_.empty()) return;
    Check();
    file_.close();
    if (!file_) throw CannotWrite(std::string("cannot close the ") + what_ + " file " + path_);
  }

 private:
  std::string path_;
  const char* what_;
  std::ofstream file_;
};


// The game's saves stay silent when they fail; a person at the command line hears it once.
std::vector<std::string> DataDirWarnings(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
    return {"the data directory " + dir.string() + " is not a directory: nothing will be saved"};
  fs::create_directories(dir, ec);
  if (ec) return {"cannot create the data directory " + dir.string() + ": " + ec.message() + ": nothing will be saved"};
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return {"the data directory " + dir.string() + " is not writable: nothing will be saved"};
  const fs::path saves = dir / "saves";
  if (fs::exists(saves, ec) && !fs::is_directory(saves, ec))
    return {saves.string() + " is not a directory: the game's progress will not be saved"};
  return {};
}

bool KnownLanguage(const std::filesystem::path& assets, const std::string& language) {
  return language.empty() || std::filesystem::is_regular_file(assets / "text" / (language + ".json"));
}

// Wall-clock progress for long runs, only when someone is watching the terminal.
class Progress {
 public:
  explicit Progress(std::ostream& err) : err_(err), on_(::isatty(STDERR_FILENO) == 1), start_(Clock::now()), last_(start_) {}
  void Frame(const Engine& e, double endSeconds) {
    if (!on_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(3) || now - last_ < std::chrono::seconds(1)) return;
    last_ = now;
    err_ << "\r  " << static_cast<int>(e.time()) << " / " << static_cast<int>(endSeconds) << " game seconds" << std::flush;
    shown_ = true;
  }
  ~Progress() {
    if (shown_) err_ << "\r\033[K" << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  bool on_, shown_ = false;
  Clock::time_point start_, last_;
};

int DoRun(const RunArgs& a, std::ostream& out, std::ostream& err) {
  RunOptions options;
  options.assetsDir = a.assetsDir.empty() ? DefaultAssetsDir() : std::filesystem::path(a.assetsDir);
  options.dataDir = a.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(a.dataDir);
  std::from_chars(a.seed.data(), a.seed.data() + a.seed.size(), options.seed);
  options.language = a.language;
  options.mode = a.mode;
  for (auto& p : a.prefs) {
    auto [key, value] = Split(p);
    options.prefs.emplace_back(key, std::stoi(value));
  }
  for (auto& s : a.settings) options.settings.push_back(Split(s));

  if (a.sceneFile.empty()) {
    const auto file = options.assetsDir / "scenes" / (a.scene + ".json");
    if (a.scene.find('/') != std::string::npos || !std::filesystem::is_regular_file(file)) {
      err << "--scene: no scene named '" << a.scene << "' (looked for " << file.string() << ")\n";
      return kExitBadArguments;
    }
  }
  if (!KnownLanguage(options.assetsDir, a.language))
    err << "warning: no wordings for the language '" << a.language << "': the texts stay English\n";
  const std::vector<std::string> warnings = DataDirWarnings(options.dataDir);
  for (const auto& w : warnings) err << "warning: " << w << '\n';

  Script script;
  try {
    if (!a.script.empty()) script = ReadScriptFile(a.script);
    if (!a.replay.empty()) script = ReadRecording(a.replay);
  } catch (const std::exception& e) {
    err << "bad script: " << e.what() << '\n';
    return kExitBadData;
  }

  try {
    OutputFile journal(a.journal, "journal"), dump(a.dump, "dump"), record(a.record, "recording");
    auto owner = std::make_unique<HeadlessDriver>(options);
    HeadlessDriver& driver = *owner;
    Engine& engine = driver.engine();
    std::ostream* journalOut = journal.stream();
    bool echo = !a.quiet;  // off after the account: the scene's teardown goes to the journal file only
    // Only when something reads it: the listener turns every event into JSON.
    if (journalOut || echo)
      engine.journal().SetListener([&, journalOut](const nlohmann::ordered_json& e) {
        if (journalOut) *journalOut << e.dump() << '\n';
        if (echo) PrintEvent(out, e);
      });
    for (const auto& w : warnings) engine.Log(w);
    driver.RecordTo(record.stream());
    if (!a.sceneFile.empty())
      driver.LoadSceneFile(a.sceneFile);
    else
      driver.LoadScene(a.scene);
    driver.SetScript(std::move(script));

    Progress progress(err);
    Narrator narrator(err);
    const double end = a.frames ? *a.frames * static_cast<double>(a.dt) : a.seconds.value_or(10.0f);
    driver.SetFrameListener([&] {
      journal.Check();
      record.Check();
      if (a.hashEvery > 0 && engine.frameCount() % a.hashEvery == 0) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StateHash(driver.Dump())));
        out << "hash " << engine.frameCount() << ' ' << hex << '\n';
      }
      progress.Frame(engine, end);
      if (a.narrate) narrator.Frame(engine);
    });
    int exitCode = kExitOk;
    try {
      if (a.frames)
        driver.StepFrames(*a.frames, a.dt);
      else
        driver.StepSeconds(a.seconds.value_or(10.0f), a.dt);
      driver.CheckScriptFinished();
    } catch (const ScriptFailure& e) {
      err << "script failed: " << e.what() << '\n';
      exitCode = kExitScriptFailed;
    }
    driver.SetFrameListener(nullptr);
    if (dump.stream()) *dump.stream() << driver.Dump().dump(2) << '\n';
    if (!a.quiet) PrintSummary(out, driver);
    echo = false;
    if (exitCode == kExitOk && engine.quitCode()) exitCode = *engine.quitCode() == 0 ? kExitOk : *engine.quitCode();
    owner.reset();
    journal.Close();
    dump.Close();
    record.Close();
    if (!out.flush()) throw CannotWrite("cannot write the output");
    return exitCode;
  } catch (const CannotWrite& e) {
    err << "error: " << e.what() << '\n';
    return kExitCannotWrite;
  } catch (const LoadError& e) {
    err << "bad data: " << e.what() << '\n';
    return kExitBadData;
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
    return kExitBadData;
  }
}

int DoTexts(std::string language, const std::string& assetsDir, std::ostream& out, std::ostream& err) {
  try {
    RunOptions options;
    options.assetsDir = assetsDir.empty() ? DefaultAssetsDir() : std::filesystem::path(assetsDir);
    options.dataDir = std::filesystem::temp_directory_path() / "creakwood-texts";
    HeadlessDriver driver(options);  // the text table reads its files from the engine's assets
    // Like `run`: the device's language comes from the locale unless one is named.
    if (language.empty()) language = driver.engine().device().systemLanguage();
    if (!KnownLanguage(options.assetsDir, language))
      err << "warning: no wordings for the language '" << language << "': the texts stay English\n";
    VariblesGlobalText::Fill(language);
    nlohmann::ordered_json slots = nlohmann::ordered_json::object();
    for (const auto& name : VariblesGlobalText::SlotNames()) slots[name] = *VariblesGlobalText::Slot(name);
    out << slots.dump(2) << '\n';
    if (!out.flush()) {
      err << "error: cannot write the output\n";
      return kExitCannotWrite;
    }
    return kExitOk;
  } catch (const std::exception& e) {
    err << "bad data: " << e.what() << '\n';
    return kExitBadData;
  }
}
}  // namespace

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Creakwood: the headless game driver"};
  app.require_subcommand(1);

  RunArgs run;
  auto* runCmd = app.add_subcommand("run", "Run a scene headlessly and report what happened");
  auto* sceneOpt = runCmd->add_option("--scene", run.scene, "Scene name from the assets' scenes folder");
  auto* fileOpt = runCmd->add_option("--scene-file", run.sceneFile, "Any scene file")->check(CLI::ExistingFile);
  sceneOpt->excludes(fileOpt);
  auto* secondsOpt = runCmd->add_option("--seconds", run.seconds, "Game seconds to run (default 10)")->check(FiniteNumber(0, 86400));
  auto* framesOpt = runCmd->add_option("--frames", run.frames, "Frames to run")->check(WholeNumber(0, 100000000));
  secondsOpt->excludes(framesOpt);
  runCmd->add_option("--dt", run.dt, "Frame time in seconds (default 1/60)")->check(FiniteNumber(0.0001, 1));
  runCmd->add_option("--seed", run.seed, "Random seed (default 1)")->check(Seed());
  runCmd->add_option("--data-dir", run.dataDir, "Persistent data directory (saves, preferences)");
  runCmd->add_option("--assets", run.assetsDir, "Assets directory (default: found as README.md describes)");
  runCmd->add_option("--language", run.language, "The device's system language, e.g. Russian");
  runCmd->add_option("--mode", run.mode, "GameMode before the scene starts: 0 ghost, 1 classic, 2 hard, 3 easy")->check(WholeNumber(0, 3));
  runCmd->add_option("--pref", run.prefs, "Integer preference KEY=INT, written to the data directory (repeatable)")->check(IntegerAssignment());
  runCmd->add_option("--setting", run.settings, "Setting KEY=VALUE (repeatable)")->check(Assignment());
  auto* scriptOpt = runCmd->add_option("--script", run.script, "Timed input, one 'AT_SECONDS VERB ARGS' a line")->check(CLI::ExistingFile);
  runCmd->add_option("--journal", run.journal, "Write the event journal here (JSON Lines)");
  runCmd->add_option("--dump", run.dump, "Write the end state here (JSON)");
  runCmd->add_option("--record", run.record, "Write every input step with its frame here (JSON Lines)");
  auto* replayOpt = runCmd->add_option("--replay", run.replay, "Play back a --record file instead of a script")->check(CLI::ExistingFile);
  replayOpt->excludes(scriptOpt);
  runCmd->add_option("--hash-every", run.hashEvery, "Print 'hash FRAME HEX' of the state every N frames")->check(WholeNumber(1, 100000000));
  runCmd->add_flag("--quiet", run.quiet, "Print no account");
  runCmd->add_flag("--narrate", run.narrate, "Tell each step of the play on stderr, one line a step");

  std::string language, textsAssets;
  auto* textsCmd = app.add_subcommand("texts", "Print the 63 text slots as filled for a language");
  textsCmd->add_option("--language", language, "Language name, e.g. German (default: from the locale, like run)");
  textsCmd->add_option("--assets", textsAssets, "Assets directory");
  PlayCommand play(app);
  SceneToolsCommands sceneTools(app);

  MonkeyArgs monkey;
  auto* monkeyCmd = app.add_subcommand("monkey", "Play random input and check the game's invariants after every frame");
  monkeyCmd->add_option("--scene", monkey.scene, "Scene name from the assets' scenes folder")->required();
  monkeyCmd->add_option("--seed", monkey.seed, "Random seed of the input (default 1)")->check(Seed());
  monkeyCmd->add_option("--seconds", monkey.seconds, "Game seconds to play (default 30)")->check(FiniteNumber(0, 86400));
  monkeyCmd->add_option("--data-dir", monkey.dataDir, "Persistent data directory (default: a fresh temporary one)");
  monkeyCmd->add_option("--assets", monkey.assetsDir, "Assets directory");

  // CLI11 would say only that a subcommand is required.
  if (argc > 1 && argv[1][0] != '-' && app.get_subcommands([&](CLI::App* c) { return c->get_name() == argv[1]; }).empty()) {
    err << "unknown command '" << argv[1] << "' (commands: run, play, texts, monkey; see --help)\n";
    return kExitBadArguments;
  }
  try {
    app.parse(argc, argv);
    if (runCmd->parsed() && run.scene.empty() && run.sceneFile.empty())
      throw CLI::RequiredError("--scene or --scene-file");
  } catch (const CLI::CallForHelp&) {
    out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? kExitOk : kExitBadArguments;
  }
  if (runCmd->parsed()) return DoRun(run, out, err);
  if (monkeyCmd->parsed()) return RunMonkey(monkey, out, err);
  if (play.parsed()) return play.Run(out, err);
  if (sceneTools.parsed()) return sceneTools.Run(out, err);
  return DoTexts(language, textsAssets, out, err);
}

}  // namespace cw
