/*
 * Implements the `run` subcommand: parses its options, plays a scene with a script or a recording,
 * and writes the requested reports. RunCommand binds the options and passes a copy to DoRun, which
 * settles a replay's options against its recording, checks the inputs and drives a Session through
 * Start, Play and Finish. Failures of a script step come back as an exit code so the reports still
 * get written; other exceptions leave the Session and become an exit code in ReportFailure.
 */
#include "headless/run_command.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#include "headless/version.h"
#include "platform/core/math.h"
#include "platform/device.h"
#include "platform/net.h"
#include "platform/core/resources.h"

namespace cw {

namespace {
// An output file the run writes; a failure to open, write or close it fails the run with exit 5.
class OutputFile {
 public:
  OutputFile(const std::string& path, const char* what) : path_(path), what_(what) {
    // An empty path means the output was not asked for: stream() then gives null, and Check and
    // Close do nothing.
    if (path.empty()) return;
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) throw CannotWrite(std::string("cannot open the ") + what + " file " + path);
  }
  std::ostream* stream() { return path_.empty() ? nullptr : &file_; }
  void Check() {
    // The flush pushes buffered text to the system, so a full disk shows up at this call and not
    // at some later write.
    if (!path_.empty() && !file_.flush()) throw CannotWrite(std::string("cannot write the ") + what_ + " file " + path_);
  }
  void Close() {
    if (path_.empty()) return;
    Check();
    file_.close();
    // Closing can fail by itself, and a destructor would drop that error, so the files are closed
    // explicitly at the end of a run.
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
  // The error_code overloads keep these questions from throwing: an unusable directory is worth a
  // warning, not the end of the run. The first problem found is the one returned, and a missing
  // directory is created on the way.
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
    return {"the data directory " + dir.string() + " is not a directory: nothing will be saved"};
  fs::create_directories(dir, ec);
  if (ec) return {"cannot create the data directory " + dir.string() + ": " + ec.message() + ": nothing will be saved"};
  // Creating a file in a directory takes both write and search permission, so both are asked for.
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return {"the data directory " + dir.string() + " is not writable: nothing will be saved"};
  const fs::path saves = dir / "saves";
  if (fs::exists(saves, ec) && !fs::is_directory(saves, ec))
    return {saves.string() + " is not a directory: the game's progress will not be saved"};
  return {};
}

// Under node every descriptor looks like a terminal to the program; node itself knows.
bool StderrIsTerminal() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return (typeof process !== 'undefined' && process.stderr && process.stderr.isTTY) ? 1 : 0; }) == 1;
#else
  return ::isatty(STDERR_FILENO) == 1;
#endif
}

// Wall-clock progress for long runs, only when someone is watching the terminal.
class Progress {
 public:
  // start_ is declared before last_, so it already has its value when last_ copies it.
  explicit Progress(std::ostream& err) : err_(err), on_(StderrIsTerminal()), start_(Clock::now()), last_(start_) {}
  void Frame(const Engine& e, double endSeconds) {
    if (!on_) return;
    const auto now = Clock::now();
    // Nothing is shown in the first three seconds of real time, then at most one update a second.
    // A short run therefore leaves the terminal untouched.
    if (now - start_ < std::chrono::seconds(3) || now - last_ < std::chrono::seconds(1)) return;
    last_ = now;
    err_ << "\r  " << static_cast<int>(e.time()) << " / " << static_cast<int>(endSeconds) << " game seconds" << std::flush;
    shown_ = true;
  }
  ~Progress() {
    // Returns to the line start and erases the line, so the next output does not land on top of
    // the progress text.
    if (shown_) err_ << "\r\033[K" << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  bool on_, shown_ = false;
  Clock::time_point start_, last_;
};

// Call it after TakeHeader has filled in a replay's options, since it copies the values out of the
// arguments.
RunOptions OptionsOf(const RunArgs& a) {
  RunOptions options;
  options.assetsDir = AssetsFromOption(a.assetsDir);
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

// What a recording's header holds, from this run's options; `language` is the device's as it starts.
nlohmann::ordered_json HeaderOf(const RunArgs& a, const std::string& language) {
  // TakeHeader reads these keys back, so a key added or renamed here must change there as well. An
  // unset mode is stored as null, which keeps it apart from mode 0.
  nlohmann::ordered_json h;
  h["version"] = kCreakwoodVersion;
  if (a.sceneFile.empty())
    h["scene"] = a.scene;
  else
    h["sceneFile"] = a.sceneFile;
  h["seed"] = a.seed;
  h["mode"] = a.mode ? nlohmann::ordered_json(*a.mode) : nlohmann::ordered_json(nullptr);
  // TakeHeader narrows this number to float and compares it exactly with the run's dt, so the
  // written value has to survive that trip.
  h["dt"] = ShortestDouble(a.dt);
  h["language"] = language;
  h["prefs"] = a.prefs;
  h["settings"] = a.settings;
  return h;
}

// A replay runs under its recording's options: those the command line leaves unset come from the
// header, one it sets must agree (the version always must). Returns the first difference, or "".
std::string TakeHeader(RunArgs& a, const nlohmann::ordered_json& h) {
  // Asks whether the option was typed, not what it holds: `--seed 1` must agree with the
  // recording, while the default seed of 1 gives way to it.
  const auto given = [&](const char* option) { return a.given.count(option) > 0; };
  const auto differs = [](const char* option, const std::string& recorded, const std::string& here) {
    return "the recording was made with " + std::string(option) + " " + recorded + ", this run has " + here;
  };
  const auto text = [](const nlohmann::ordered_json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); };
  const auto list = [](const nlohmann::ordered_json& j) {
    std::vector<std::string> out;
    if (j.is_array())
      for (auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
  };
  if (h.value("version", "") != kCreakwoodVersion)
    return "the recording was made by version " + text(h.value("version", nlohmann::ordered_json("?"))) + ", this is " +
           kCreakwoodVersion;
  const std::string scene = h.contains("sceneFile") ? text(h["sceneFile"]) : text(h.value("scene", nlohmann::ordered_json("")));
  const char* sceneOption = h.contains("sceneFile") ? "--scene-file" : "--scene";
  const std::string hereScene = a.sceneFile.empty() ? a.scene : a.sceneFile;
  const char* hereOption = a.sceneFile.empty() ? "--scene" : "--scene-file";
  // The two scene options are one choice, so typing either counts as setting it, and both the kind
  // and the value must match. A recording of `--scene main` replayed with `--scene-file x` gives
  // "made with --scene main, this run has --scene-file x".
  if (given("--scene") || given("--scene-file")) {
    if (scene != hereScene || std::string(sceneOption) != hereOption)
      return differs(sceneOption, scene, std::string(hereOption) + " " + hereScene);
  } else if (h.contains("sceneFile")) {
    a.sceneFile = scene;
  } else {
    a.scene = scene;
  }
  const std::string seed = text(h.value("seed", nlohmann::ordered_json("1")));
  if (!given("--seed")) a.seed = seed;
  else if (a.seed != seed) return differs("--seed", seed, a.seed);
  // The key is looked up only after contains, because operator[] on a const JSON object requires
  // it to exist. The null used otherwise is a temporary that the reference keeps alive.
  const auto& mode = h.contains("mode") ? h["mode"] : nlohmann::ordered_json(nullptr);
  const std::optional<int> recordedMode = mode.is_number_integer() ? std::optional<int>(mode.get<int>()) : std::nullopt;
  if (!given("--mode")) a.mode = recordedMode;
  else if (a.mode != recordedMode) return differs("--mode", recordedMode ? std::to_string(*recordedMode) : "none", std::to_string(*a.mode));
  // A header without a numeric dt falls back to this run's own value, so the comparison below
  // cannot differ and h["dt"] is not read in the message.
  const float dt = h.contains("dt") && h["dt"].is_number() ? static_cast<float>(h["dt"].get<double>()) : a.dt;
  if (!given("--dt")) a.dt = dt;
  else if (a.dt != dt) return differs("--dt", text(h["dt"]), nlohmann::json(ShortestDouble(a.dt)).dump());
  const std::string language = text(h.value("language", nlohmann::ordered_json("")));
  if (!given("--language")) a.language = language;
  else if (a.language != language) return differs("--language", language, a.language);
  // The pointers let the loop write into the arguments themselves. Lists are compared in order, so
  // the same preferences typed in another order count as a difference.
  for (auto [option, recorded, here] : {std::tuple{"--pref", list(h.value("prefs", nlohmann::ordered_json::array())), &a.prefs},
                                        std::tuple{"--setting", list(h.value("settings", nlohmann::ordered_json::array())), &a.settings}}) {
    const auto joined = [](const std::vector<std::string>& v) {
      std::string out;
      for (auto& e : v) out += (out.empty() ? "" : " ") + e;
      return out.empty() ? std::string("none") : out;
    };
    if (!given(option)) *here = recorded;
    else if (*here != recorded) return differs(option, joined(recorded), joined(*here));
  }
  return "";
}

// The script or the recording; nullopt (told on `err`) when it is broken.
std::optional<Script> ReadInput(const RunArgs& a, std::ostream& err) {
  try {
    // Stays empty when neither a script nor a recording was named, and the scene then plays
    // without input. The options exclude each other, so at most one of the two reads happens.
    Script script;
    if (!a.script.empty()) script = ReadScriptFile(a.script);
    if (!a.replay.empty()) script = ReadRecording(a.replay).steps;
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
  // These come before driver_ because members are built in this order and destroyed in reverse. A
  // file that cannot be opened ends the run before an engine exists, and when an exception unwinds
  // the Session the engine goes first, while the journal its listener writes to is still open.
  OutputFile journal_, dump_, record_;
  std::unique_ptr<HeadlessDriver> driver_;
  Progress progress_;
  Narrator narrator_;
  bool echo_ = false;  // off after the account: the scene's teardown goes to the journal file only
};

// The order matters: the listener comes first so that the warnings and the loading of the scene
// reach the journal, and replay mode and the recorder are set before the scene loads so that they
// cover its very first events.
void Session::Start(Script script, const std::vector<std::string>& warnings) {
  Engine& engine = driver_->engine();
  echo_ = !a_.quiet;
  // Only when something reads it: the listener turns every event into JSON.
  if (journal_.stream() || echo_)
    engine.journal().SetListener([this, journalOut = journal_.stream()](const nlohmann::ordered_json& e) {
      if (journalOut) *journalOut << SafeDump(e) << '\n';
      // echo_ is read at each event, which lets Finish silence the account later without replacing
      // the listener.
      if (echo_) PrintEvent(out_, e);
    });
  for (const auto& w : warnings) engine.Log(w);
  // A replay asks no server: what the network answered is in the recording.
  if (!a_.replay.empty()) engine.probes().SetReplaying(true);
  // Takes the language the device really reports, not the option, which may be empty. A replay on
  // a machine with another environment then still gets the recorded language.
  driver_->RecordTo(record_.stream(), HeaderOf(a_, engine.device().systemLanguage()));
  if (!a_.sceneFile.empty())
    driver_->LoadSceneFile(a_.sceneFile);
  else
    driver_->LoadScene(a_.scene);
  driver_->SetScript(std::move(script));
}

void Session::AfterFrame(double endSeconds) {
  Engine& engine = driver_->engine();
  // Checked after each frame so that a failed write stops the run there. The exception passes out
  // through the stepping and Play, which catches only ScriptFailure.
  journal_.Check();
  record_.Check();
  // The first test also keeps a zero interval away from the modulo. With an interval of 60, hashes
  // are printed at frame counts 60, 120 and so on.
  if (a_.hashEvery > 0 && engine.frameCount() % a_.hashEvery == 0) {
    // Sixteen hex digits for 64 bits, plus the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(driver_->StateHash()));
    out_ << "hash " << engine.frameCount() << ' ' << hex << '\n';
  }
  progress_.Frame(engine, endSeconds);
  if (a_.narrate) narrator_.Frame(engine);
}

// The frames, then the script's end; an `expect` that did not hold is exit 4.
int Session::Play() {
  // Used for the progress line alone; the stepping below works from the frames or seconds
  // directly. 600 frames at 1/60 show as 10 game seconds.
  const double end = a_.frames ? *a_.frames * static_cast<double>(a_.dt) : a_.seconds.value_or(10.0f);
  driver_->SetFrameListener([this, end] { AfterFrame(end); });
  int exitCode = kExitOk;
  try {
    if (a_.frames)
      driver_->StepFrames(*a_.frames, a_.dt);
    else
      driver_->StepSeconds(a_.seconds.value_or(10.0f), a_.dt);
    // A script with steps left over throws a plain std::runtime_error, which is not caught here:
    // it ends the run in DoRun without a dump or summary, unlike a failed `expect`.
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
  if (dump_.stream()) *dump_.stream() << SafeDump(driver_->Dump(), 2) << '\n';
  if (!a_.quiet) PrintSummary(out_, *driver_);
  echo_ = false;
  // A script failure takes precedence over the code the game quit with. It is read here because
  // the engine reference is dead after the reset below.
  if (exitCode == kExitOk && engine.quitCode()) exitCode = *engine.quitCode() == 0 ? kExitOk : *engine.quitCode();
  // The teardown still sends events to the journal, so the driver goes before the files close. A
  // failure to close throws and so replaces whatever exit code was reached.
  driver_.reset();
  journal_.Close();
  dump_.Close();
  record_.Close();
  return exitCode;
}
// Takes the arguments by value because TakeHeader rewrites them; the Session keeps a reference to
// this copy, which outlives it.
int DoRun(RunArgs a, std::ostream& out, std::ostream& err) {
  if (!a.replay.empty()) {
    try {
      const std::string difference = TakeHeader(a, ReadRecording(a.replay).header);
      if (!difference.empty()) {
        err << "--replay " << a.replay << ": " << difference << '\n';
        return kExitBadData;
      }
    } catch (const std::exception& e) {
      err << "bad script: " << e.what() << '\n';
      return kExitBadData;
    }
  }
  RunOptions options = OptionsOf(a);
  options.warn = [&err](const std::string& what) { err << "warning: " << what << '\n'; };
  if (a.verbose) options.note = [&err](const std::string& what) { err << what << '\n'; };
  if (a.sceneFile.empty()) RequireScene(options.assetsDir, a.scene);
  if (!KnownLanguage(options.assetsDir, a.language))
    err << "warning: no wordings for the language '" << a.language << "': the texts stay English\n";
  const std::vector<std::string> warnings = DataDirWarnings(options.dataDir);
  for (const auto& w : warnings) err << "warning: " << w << '\n';
  // Read before the Session is built, since opening the output files empties them. A recording can
  // thus be replayed and recorded under the same path.
  std::optional<Script> script = ReadInput(a, err);
  if (!script) return kExitBadData;
  try {
    Session session(a, options, out, err);
    session.Start(std::move(*script), warnings);
    return session.Finish(session.Play());
  } catch (...) {
    return ReportFailure(err);
  }
}

}  // namespace

// A language is known when it has a wordings file: "Russian" needs text/Russian.json. Empty counts
// as known, since the device then picks its own.
bool KnownLanguage(const std::filesystem::path& assets, const std::string& language) {
  std::error_code ec;
  return language.empty() || std::filesystem::is_regular_file(assets / "text" / (language + ".json"), ec);
}

RunCommand::RunCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and fills them while parsing, so this object must stay
  // in place until parsing is over.
  RunArgs& run = args_;
  command_ = app.add_subcommand("run", "Run a scene headlessly and report what happened");
  auto* runCmd = command_;
  auto* sceneOpt = runCmd->add_option("--scene", run.scene, "Scene name from the assets' scenes folder")->check(PlainName());
  auto* fileOpt = runCmd->add_option("--scene-file", run.sceneFile, "Any scene file")->check(CLI::ExistingFile);
  // One call forbids the pair in both directions. Check handles the case where neither is given.
  sceneOpt->excludes(fileOpt);
  auto* secondsOpt = runCmd->add_option("--seconds", run.seconds, "Game seconds to run (default 10)")->check(FiniteNumber(0, 86400));
  auto* framesOpt = runCmd->add_option("--frames", run.frames, "Frames to run")->check(WholeNumber(0, 100000000));
  secondsOpt->excludes(framesOpt);
  // The lower bound keeps dt above zero; with a zero step the clock would not advance and a run
  // counted in seconds would not end.
  runCmd->add_option("--dt", run.dt, "Frame time in seconds (default 1/60)")->check(FiniteNumber(0.0001, 1));
  runCmd->add_option("--seed", run.seed, "Random seed (default 1)")->check(Seed());
  runCmd->add_option("--data-dir", run.dataDir, "Persistent data directory (saves, preferences)");
  runCmd->add_option("--assets", run.assetsDir, "Assets directory (default: found as README.md describes)");
  runCmd->add_option("--language", run.language, "The device's system language, e.g. Russian")->check(PlainName());
  runCmd->add_option("--mode", run.mode, "GameMode before the scene starts: 0 ghost, 1 classic, 2 hard, 3 easy")->check(WholeNumber(0, 3));
  runCmd->add_option("--pref", run.prefs, "Integer preference KEY=INT, written to the data directory (repeatable)")->check(IntegerAssignment());
  runCmd->add_option("--setting", run.settings, "Setting KEY=VALUE (repeatable)")->check(SettingAssignment());
  auto* scriptOpt = runCmd->add_option("--script", run.script, "Timed input, one 'AT_SECONDS VERB ARGS' a line")->check(CLI::ExistingFile);
  runCmd->add_option("--journal", run.journal, "Write the event journal here (JSON Lines)");
  runCmd->add_option("--dump", run.dump, "Write the end state here (JSON)");
  runCmd->add_option("--record", run.record, "Write every input step with its frame here (JSON Lines)");
  auto* replayOpt = runCmd->add_option("--replay", run.replay, "Play back a --record file instead of a script")->check(CLI::ExistingFile);
  replayOpt->excludes(scriptOpt);
  runCmd->add_option("--hash-every", run.hashEvery, "Print 'hash FRAME HEX' of the state every N frames")->check(WholeNumber(1, 100000000));
  runCmd->add_flag("--quiet", run.quiet, "Print no account");
  runCmd->add_flag("--narrate", run.narrate, "Tell each step of the play on stderr, one line a step");
  runCmd->add_flag("--verbose", run.verbose, "Also tell on stderr how each scene was set up (its navmesh baked or built)");
}

bool RunCommand::parsed() const { return command_->parsed(); }

void RunCommand::Check() const {
  // Either option will do, so neither can be marked required by itself and the test has to wait
  // until parsing is done. It is skipped when another subcommand was chosen.
  if (parsed() && args_.scene.empty() && args_.sceneFile.empty()) throw CLI::RequiredError("--scene or --scene-file");
}

int RunCommand::Run(std::ostream& out, std::ostream& err) const {
  RunArgs a = args_;
  // Notes which options were typed, under names such as "--seed", the same spelling TakeHeader
  // looks up. The values alone cannot tell a typed default from an untouched one.
  for (const CLI::Option* option : command_->get_options())
    if (option->count() > 0) a.given.insert(option->get_name());
  return DoRun(std::move(a), out, err);
}

}  // namespace cw
