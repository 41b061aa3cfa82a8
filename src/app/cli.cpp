/*
 * Turns the command line into one of three jobs: running a scene, printing the text slots, or
 * handing over to PlayCommand. RunCli declares the options, parses once and maps help requests and
 * parse errors to exit codes. The run options land in a RunArgs, which DoRun turns into RunOptions
 * for a HeadlessDriver. DoRun then attaches the journal, loads the scene, steps it and writes the
 * results, with messages about failures going to err.
 */
#include "app/cli.h"

#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/account.h"
#include "app/headless_driver.h"
#include "app/play_command.h"
#include "platform/core/resources.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
struct RunArgs {
  std::string scene = "Policy";  // the application opens on the consent screen
  std::string sceneFile;
  // Left empty when not given, so DoRun can tell an omitted option from a chosen value; frames,
  // when present, decides the length.
  std::optional<float> seconds;
  std::optional<int> frames;
  float dt = 1.0f / 60.0f;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string assetsDir;
  std::string language;
  std::optional<int> mode;
  std::vector<std::string> prefs;
  std::vector<std::string> settings;
  std::string script;
  std::string journal;
  std::string dump;
  bool quiet = false;
};

// Splits at the first equals sign, so a=b=c gives key a and value b=c. The value may be empty, the
// key may not.
std::pair<std::string, std::string> SplitAssignment(const std::string& text, const char* what) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) throw CLI::ValidationError(what, "expected KEY=VALUE, got '" + text + "'");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

int DoRun(const RunArgs& a, std::ostream& out, std::ostream& err) {
  RunOptions options;
  options.assetsDir = a.assetsDir;
  options.dataDir = a.dataDir;
  options.seed = a.seed;
  options.language = a.language;
  options.mode = a.mode;
  for (auto& p : a.prefs) {
    auto [key, value] = SplitAssignment(p, "--pref");
    int v = 0;
    try {
      std::size_t used = 0;
      v = std::stoi(value, &used);
      // stoi stops at the first character it cannot use: 12x yields 12 with used at 2, short of
      // the size 3, and is refused like text with no number.
      if (used != value.size()) throw std::invalid_argument(value);
    } catch (const std::exception&) {
      err << "--pref " << p << ": the value must be an integer\n";
      return kExitBadArguments;
    }
    options.prefs.emplace_back(key, v);
  }
  for (auto& s : a.settings) options.settings.push_back(SplitAssignment(s, "--setting"));

  Script script;
  // Read before the driver exists, so a malformed script ends the run before a scene loads.
  if (!a.script.empty()) {
    try {
      script = ReadScriptFile(a.script);
    } catch (const std::exception& e) {
      err << "bad script: " << e.what() << '\n';
      return kExitBadData;
    }
  }

  try {
    HeadlessDriver driver(options);
    Engine& engine = driver.engine();
    // The journal file and the listener are attached before the scene loads, so events recorded
    // during the load reach them too.
    if (!a.journal.empty()) engine.journal().OpenFile(a.journal);
    if (!a.quiet) engine.journal().SetListener([&out](const nlohmann::ordered_json& e) { PrintEvent(out, e); });
    if (!a.sceneFile.empty())
      driver.LoadSceneFile(a.sceneFile);
    else
      driver.LoadScene(a.scene);
    driver.SetScript(std::move(script));
    int exitCode = kExitOk;
    // A failed expectation only sets the exit code, so the dump and summary below still come out.
    // Other exceptions skip both and end in the outer handlers.
    try {
      if (a.frames)
        driver.StepFrames(*a.frames, a.dt);
      else
        driver.StepSeconds(a.seconds.value_or(10.0f), a.dt);
    } catch (const ScriptFailure& e) {
      err << "script failed: " << e.what() << '\n';
      exitCode = kExitScriptFailed;
    }
    if (!a.dump.empty()) {
      std::ofstream dump(a.dump, std::ios::binary | std::ios::trunc);
      if (!dump) {
        err << "cannot write the dump file " << a.dump << '\n';
        return kExitBadArguments;
      }
      dump << driver.Dump().dump(2) << '\n';
    }
    if (!a.quiet) PrintSummary(out, driver);
    // The game's own quit code counts only when the script held; a nonzero one is passed on
    // unchanged.
    if (exitCode == kExitOk && engine.quitCode()) exitCode = *engine.quitCode() == 0 ? kExitOk : *engine.quitCode();
    return exitCode;
  } catch (const LoadError& e) {
    err << "bad data: " << e.what() << '\n';
    return kExitBadData;
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
    return kExitBadData;
  }
}

int DoTexts(const std::string& language, const std::string& assetsDir, std::ostream& out, std::ostream& err) {
  try {
    RunOptions options;
    options.assetsDir = assetsDir;
    // A directory of its own keeps this command away from the default one, where a normal run
    // stores its data.
    options.dataDir = std::filesystem::temp_directory_path() / "creakwood-texts";
    HeadlessDriver driver(options);  // the text table reads its files from the engine's assets
    VariblesGlobalText::Fill(language);
    nlohmann::ordered_json slots = nlohmann::ordered_json::object();
    for (const auto& name : VariblesGlobalText::SlotNames()) slots[name] = *VariblesGlobalText::Slot(name);
    out << slots.dump(2) << '\n';
    return kExitOk;
  } catch (const std::exception& e) {
    err << "bad data: " << e.what() << '\n';
    return kExitBadData;
  }
}
}  // namespace

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Creakwood: the headless game driver"};
  // Exactly one subcommand must be given, which is why the last return can assume texts.
  app.require_subcommand(1);

  RunArgs run;
  auto* runCmd = app.add_subcommand("run", "Run a scene headlessly and report what happened");
  auto* sceneOpt = runCmd->add_option("--scene", run.scene, "Scene name from assets/scenes");
  auto* fileOpt = runCmd->add_option("--scene-file", run.sceneFile, "Any scene file")->check(CLI::ExistingFile);
  // scene keeps its default when only --scene-file is given; DoRun looks at sceneFile first, so
  // the default is then ignored.
  sceneOpt->excludes(fileOpt);
  auto* secondsOpt = runCmd->add_option("--seconds", run.seconds, "Game seconds to run (default 10)")->check(CLI::Range(0.0f, 86400.0f));
  auto* framesOpt = runCmd->add_option("--frames", run.frames, "Frames to run")->check(CLI::Range(0, 100000000));
  secondsOpt->excludes(framesOpt);
  runCmd->add_option("--dt", run.dt, "Frame time in seconds (default 1/60)")->check(CLI::Range(0.0001f, 1.0f));
  runCmd->add_option("--seed", run.seed, "Random seed");
  runCmd->add_option("--data-dir", run.dataDir, "Persistent data directory (saves, preferences)");
  runCmd->add_option("--assets", run.assetsDir, "Assets directory (default: found as README.md describes)");
  runCmd->add_option("--language", run.language, "The device's system language, e.g. Russian");
  runCmd->add_option("--mode", run.mode, "GameMode before the scene starts: 0 ghost, 1 classic, 2 hard, 3 easy")->check(CLI::Range(0, 3));
  runCmd->add_option("--pref", run.prefs, "Integer preference KEY=INT (repeatable)");
  runCmd->add_option("--setting", run.settings, "Setting KEY=VALUE (repeatable)");
  runCmd->add_option("--script", run.script, "Timed input, one 'AT_SECONDS VERB ARGS' a line")->check(CLI::ExistingFile);
  runCmd->add_option("--journal", run.journal, "Write the event journal here (JSON Lines)");
  runCmd->add_option("--dump", run.dump, "Write the end state here (JSON)");
  runCmd->add_flag("--quiet", run.quiet, "Print no account");

  std::string language = "English", textsAssets;
  auto* textsCmd = app.add_subcommand("texts", "Print the 63 text slots as filled for a language");
  textsCmd->add_option("--language", language, "Language name, e.g. German");
  textsCmd->add_option("--assets", textsAssets, "Assets directory");
  PlayCommand play(app);

  try {
    app.parse(argc, argv);
    // Only an explicitly empty --scene gets here, since the default is not empty. The error is a
    // ParseError and is handled below.
    if (runCmd->parsed() && run.scene.empty() && run.sceneFile.empty())
      throw CLI::RequiredError("--scene or --scene-file");
  } catch (const CLI::CallForHelp&) {
    // A help request is itself a ParseError in CLI11, so it has to be caught before the general
    // handler. After run --help the parsed subcommand's help is printed instead of the top-level
    // one.
    out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the message and returns its own code, which is folded here into 0 or 2.
    return app.exit(e, out, err) == 0 ? kExitOk : kExitBadArguments;
  }
  if (runCmd->parsed()) return DoRun(run, out, err);
  if (play.parsed()) return play.Run(out, err);
  return DoTexts(language, textsAssets, out, err);
}

}  // namespace cw
