/*
 * Parses the command line, runs the one chosen subcommand and turns the outcome into an exit code.
 * RunCli first registers the subcommands, with their options bound to local variables and command
 * objects, then parses, then dispatches on whichever was parsed. Bad arguments and help requests
 * return before a command starts. Exceptions from a command go through ReportFailure, and the
 * output is flushed last so that a write error can still change the code.
 */
#include "cli/cli.h"

#include "headless/cli_options.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "headless/headless_driver.h"
#include "headless/monkey.h"
#include "headless/run_command.h"
#include "platform/device/device.h"
#include "state/varibles_global_text.h"
#include "tools/scene_tools.h"
#include "window/play_command.h"

namespace cw {

namespace {
// Prints the text slots as a JSON object. The driver must exist before Fill, because the table
// reads its files through the engine's assets, and Fill must come before the slots are read. An
// unknown language only warns: the command still prints and returns kExitOk.
int DoTexts(std::string language, const std::string& assetsDir, std::ostream& out, std::ostream& err) {
  RunOptions options;
  options.assetsDir = AssetsFromOption(assetsDir);
  // Declared before the driver, so it is destroyed after it and outlasts the engine that uses the
  // directory.
  ScratchDir scratch("texts");
  options.dataDir = scratch.path();
  HeadlessDriver driver(options);  // the text table reads its files from the engine's assets
  // Like `run`: the device's language comes from the locale unless one is named.
  if (language.empty()) language = driver.engine().device().systemLanguage();
  if (!KnownLanguage(options.assetsDir, language))
    err << "warning: no wordings for the language '" << language << "': the texts stay English\n";
  VariblesGlobalText::Fill(language);
  nlohmann::ordered_json slots = nlohmann::ordered_json::object();
  for (const auto& name : VariblesGlobalText::SlotNames()) slots[name] = *VariblesGlobalText::Slot(name);
  out << slots.dump(2) << '\n';
  return kExitOk;
}
}  // namespace

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Creakwood: the headless game driver"};
  app.require_subcommand(1);

  RunCommand run(app);

  // CLI11 keeps references to these and fills them during parse, so they must stay alive until
  // then. An option left out leaves its variable empty, which DoTexts reads as "take the language
  // from the device".
  std::string language, textsAssets;
  auto* textsCmd = app.add_subcommand("texts", "Print the 63 text slots as filled for a language");
  textsCmd->add_option("--language", language, "Language name, e.g. German (default: from the locale, like run)")->check(PlainName());
  textsCmd->add_option("--assets", textsAssets, "Assets directory");
  PlayCommand play(app);
  SceneToolsCommands sceneTools(app);

  // The options write straight into these fields, so one that is not given keeps the default set
  // in MonkeyArgs.
  MonkeyArgs monkey;
  auto* monkeyCmd = app.add_subcommand("monkey", "Play random input and check the game's invariants after every frame");
  monkeyCmd->add_option("--scene", monkey.scene, "Scene name from the assets' scenes folder")->required()->check(PlainName());
  monkeyCmd->add_option("--seed", monkey.seed, "Random seed of the input (default 1)")->check(Seed());
  monkeyCmd->add_option("--seconds", monkey.seconds, "Game seconds to play (default 30)")->check(FiniteNumber(0, 86400));
  monkeyCmd->add_option("--data-dir", monkey.dataDir, "Persistent data directory (default: a fresh temporary one)");
  monkeyCmd->add_option("--assets", monkey.assetsDir, "Assets directory");

  // CLI11 would say only that a subcommand is required.
  if (argc > 1 && argv[1][0] != '-' && app.get_subcommands([&](CLI::App* c) { return c->get_name() == argv[1]; }).empty()) {
    // Reached when the first word is neither an option nor a registered name, such as "rnu". Words
    // starting with '-' are left to the parser, so --help still works.
    err << "unknown command '" << argv[1] << "' (commands: run, play, texts, monkey; see --help)\n";
    return kExitBadArguments;
  }
  try {
    app.parse(argc, argv);
    // Inside the same try as the parse, so a ParseError thrown here also ends as bad arguments.
    run.Check();
  } catch (const CLI::CallForHelp&) {
    // Help asked for after a subcommand shows that subcommand's help; otherwise the general one.
    out << (app.get_subcommands().empty() ? app.help() : app.get_subcommands().front()->help());
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    // app.exit prints the message and returns CLI11's own code; any nonzero one is folded into
    // kExitBadArguments.
    return app.exit(e, out, err) == 0 ? kExitOk : kExitBadArguments;
  }
  int code = kExitOk;
  try {
    if (run.parsed())
      code = run.Run(out, err);
    else if (monkeyCmd->parsed())
      code = RunMonkey(monkey, out, err);
    else if (play.parsed())
      code = play.Run(out, err);
    else if (sceneTools.parsed())
      code = sceneTools.Run(out, err);
    else
      code = DoTexts(language, textsAssets, out, err);
  } catch (...) {
    code = ReportFailure(err);
  }
  // Output nobody can read is a failed command, whichever command it was.
  if (!out.flush()) {
    err << "error: cannot write the output\n";
    // A command that already failed keeps its own code; only a success is turned into the write
    // error.
    if (code == kExitOk) code = kExitCannotWrite;
  }
  return code;
}

}  // namespace cw
