#include "headless/run_command.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "headless/account.h"
#include "headless/cli_options.h"
#include "headless/exit_codes.h"
#include "headless/headless_driver.h"
#include "headless/narrator.h"
#include "platform/core/resources.h"

namespace cw {

namespace {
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

RunOptions OptionsOf(const RunArgs& a) {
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
  return options;
}

bool SceneExists(const RunArgs& a, const RunOptions& options, std::ostream& err) {
  if (!a.sceneFile.empty()) return true;
  const auto file = options.assetsDir / "scenes" / (a.scene + ".json");
  if (a.scene.find('/') == std::string::npos && std::filesystem::is_regular_file(file)) return true;
  err << "--scene: no scene named '" << a.scene << "' (looked for " << file.string() << ")\n";
  return false;
}

// The script or the recording; nullopt (told on `err`) when it is broken.
std::optional<Script> ReadInput(const RunArgs& a, std::ostream& err) {
  try {
    Script script;
    if (!a.script.empty()) script = ReadScriptFile(a.script);
    if (!a.replay.empty()) script = ReadRecording(a.replay);
    return script;
  } catch (const std::exception& e) {
    err << "bad script: " << e.what() << '\n';
    return std::nullopt;
  }
}

// One run, from its output files opened to their closing, in the order a run needs them.
class Session {
 public:
  Session(const RunArgs& a, const RunOptions& options, std::ostream& out, std::ostream& err)
      : a_(a), out_(out), err_(err), journal_(a.journal, "journal"), dump_(a.dump, "dump"), record_(a.record, "recording"),
        driver_(std::make_unique<HeadlessDriver>(options)), progress_(err), narrator_(err) {}

  void Start(Script script, const std::vector<std::string>& warnings);
  int Play();
  int Finish(int exitCode);

 private:
  void AfterFrame(double endSeconds);

  const RunArgs& a_;
  std::ostream& out_;
  std::ostream& err_;
  OutputFile journal_, dump_, record_;
  std::unique_ptr<HeadlessDriver> driver_;
  Progress progress_;
  Narrator narrator_;
  bool echo_ = false;  // off after the account: the scene's teardown goes to the journal file only
};

void Session::Start(Script script, const std::vector<std::string>& warnings) {
  Engine& engine = driver_->engine();
  echo_ = !a_.quiet;
  // Only when something reads it: the listener turns every event into JSON.
  if (journal_.stream() || echo_)
    engine.journal().SetListener([this, journalOut = journal_.stream()](const nlohmann::ordered_json& e) {
      if (journalOut) *journalOut << e.dump() << '\n';
      if (echo_) PrintEvent(out_, e);
    });
  for (const auto& w : warnings) engine.Log(w);
  driver_->RecordTo(record_.stream());
  if (!a_.sceneFile.empty())
    driver_->LoadSceneFile(a_.sceneFile);
  else
    driver_->LoadScene(a_.scene);
  driver_->SetScript(std::move(script));
}

void Session::AfterFrame(double endSeconds) {
  Engine& engine = driver_->engine();
  journal_.Check();
  record_.Check();
  if (a_.hashEvery > 0 && engine.frameCount() % a_.hashEvery == 0) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(driver_->StateHash()));
    out_ << "hash " << engine.frameCount() << ' ' << hex << '\n';
  }
  progress_.Frame(engine, endSeconds);
  if (a_.narrate) narrator_.Frame(engine);
}

// The frames, then the script's end; an `expect` that did not hold is exit 4.
int Session::Play() {
  const double end = a_.frames ? *a_.frames * static_cast<double>(a_.dt) : a_.seconds.value_or(10.0f);
  driver_->SetFrameListener([this, end] { AfterFrame(end); });
  int exitCode = kExitOk;
  try {
    if (a_.frames)
      driver_->StepFrames(*a_.frames, a_.dt);
    else
      driver_->StepSeconds(a_.seconds.value_or(10.0f), a_.dt);
    driver_->CheckScriptFinished();
  } catch (const ScriptFailure& e) {
    err_ << "script failed: " << e.what() << '\n';
    exitCode = kExitScriptFailed;
  }
  driver_->SetFrameListener(nullptr);
  return exitCode;
}

// The dump and the account, then the scene's teardown and the files closed.
int Session::Finish(int exitCode) {
  Engine& engine = driver_->engine();
  if (dump_.stream()) *dump_.stream() << driver_->Dump().dump(2) << '\n';
  if (!a_.quiet) PrintSummary(out_, *driver_);
  echo_ = false;
  if (exitCode == kExitOk && engine.quitCode()) exitCode = *engine.quitCode() == 0 ? kExitOk : *engine.quitCode();
  driver_.reset();
  journal_.Close();
  dump_.Close();
  record_.Close();
  if (!out_.flush()) throw CannotWrite("cannot write the output");
  return exitCode;
}
int DoRun(const RunArgs& a, std::ostream& out, std::ostream& err) {
  const RunOptions options = OptionsOf(a);
  if (!SceneExists(a, options, err)) return kExitBadArguments;
  if (!KnownLanguage(options.assetsDir, a.language))
    err << "warning: no wordings for the language '" << a.language << "': the texts stay English\n";
  const std::vector<std::string> warnings = DataDirWarnings(options.dataDir);
  for (const auto& w : warnings) err << "warning: " << w << '\n';
  std::optional<Script> script = ReadInput(a, err);
  if (!script) return kExitBadData;
  try {
    Session session(a, options, out, err);
    session.Start(std::move(*script), warnings);
    return session.Finish(session.Play());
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

}  // namespace

bool KnownLanguage(const std::filesystem::path& assets, const std::string& language) {
  return language.empty() || std::filesystem::is_regular_file(assets / "text" / (language + ".json"));
}

RunCommand::RunCommand(CLI::App& app) {
  RunArgs& run = args_;
  command_ = app.add_subcommand("run", "Run a scene headlessly and report what happened");
  auto* runCmd = command_;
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
}

bool RunCommand::parsed() const { return command_->parsed(); }

void RunCommand::Check() const {
  if (parsed() && args_.scene.empty() && args_.sceneFile.empty()) throw CLI::RequiredError("--scene or --scene-file");
}

int RunCommand::Run(std::ostream& out, std::ostream& err) const { return DoRun(args_, out, err); }

}  // namespace cw
