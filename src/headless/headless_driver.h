#pragma once
// The headless front end: builds an engine over the game's registry, loads a scene, steps frames
// with a fixed dt, plays a timed script of input, and reports the journal and a dump of the end
// state. Tests, benchmarks, walkthroughs and the CLI all drive the game through it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless/fingers.h"
#include "headless/script.h"
#include "platform/engine/running_engine.h"

namespace cw {

class Autopilot;

struct RunOptions {
  std::filesystem::path assetsDir;  // empty: DefaultAssetsDir()
  std::filesystem::path dataDir;    // empty: DefaultDataDir()
  std::uint64_t seed = 1;
  std::string language;             // the device's system language; empty: from the environment
  std::optional<int> mode;          // GameMode before the scene starts
  std::vector<std::pair<std::string, int>> prefs;
  std::vector<std::pair<std::string, std::string>> settings;
  bool freshProcess = true;         // class-level fields back to process-start values
  const Registry* registry = nullptr;  // component types; empty: the game's
  // Told what a person at the command line should hear (a preference that could not be stored);
  // the journal gets it as a log line either way.
  std::function<void(const std::string&)> warn;
  // Told how each scene was set up, beside the journal (EngineConfig::note).
  std::function<void(const std::string&)> note;
};

std::filesystem::path DefaultAssetsDir();
// --data-dir, else $XDG_DATA_HOME/creakwood, else ~/.local/share/creakwood.
std::filesystem::path DefaultDataDir();

// A script step that did not hold (an `expect`), reported with exit code 4.
class ScriptFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};


class HeadlessDriver {
 public:
  explicit HeadlessDriver(RunOptions options = {});
  ~HeadlessDriver();

  RunningEngine& engine() { return *engine_; }
  // The options' preferences are stored just before the first scene loads, once the journal
  // and its listener are attached, so a failed write is seen.
  void LoadScene(const std::string& name) {
    ApplyPrefs();
    engine_->LoadSceneNow(name);
  }
  void LoadSceneFile(const std::filesystem::path& file) {
    ApplyPrefs();
    engine_->LoadSceneFileNow(file);
  }

  // A script with `probe` steps stands for the network: the probes ask no server from then on.
  void SetScript(Script script);
  // One frame: due script steps first (their input is routed in this frame), then Frame(dt).
  void Step(float dt);
  void StepFrames(int frames, float dt);
  void StepSeconds(float seconds, float dt);  // frames until the clock has advanced by `seconds`
  bool finished() const { return engine_->quitRequested(); }
  // Throws std::runtime_error naming the first script step the run ended before.
  void CheckScriptFinished() const;

  // Runs a script verb at once, as if it were due now. Throws ScriptFailure or std::runtime_error.
  void Execute(const ScriptStep& step);

  // Every executed step, one JSON line with its frame, for ReadRecording.
  // The header (when given) goes first; the probes' answers are recorded in the frames they came.
  void RecordTo(std::ostream* out, const nlohmann::ordered_json& header = nullptr);
  // Called after every frame; what it throws ends the stepping.
  void SetFrameListener(std::function<void()> f) { frameListener_ = std::move(f); }

  // The state block, the text slots, the class-level fields, the active scene and every object
  // with each component's fields (docs/scenes.md, The dump).
  nlohmann::ordered_json Dump();
  // The values of everything Dump shows and of what determinism needs besides (the clock, the
  // generator, answers the SDKs and the probes still owe, the fingers): equal on every machine.
  std::uint64_t StateHash();
  // The walk both use.
  void WriteState(ValueSink& out);

  // Hooks for verbs that need frames of their own (the autopilot): called before each frame.
  std::vector<std::function<bool(HeadlessDriver&, float dt)>>& perFrame() { return perFrame_; }

  // The verbs' handlers (see ScriptVerbs()).
  void Click(const ScriptStep& step);
  void Call(const ScriptStep& step);
  void Press(const ScriptStep& step);
  void Release(const ScriptStep& step);
  void Tap(const ScriptStep& step);
  void TapEach(const ScriptStep& step);
  void Touch(const ScriptStep& step);
  void Untouch(const ScriptStep& step);
  void Drag(const ScriptStep& step);
  void JoystickVerb(const ScriptStep& step);
  void WalkTo(const ScriptStep& step);
  void Expect(const ScriptStep& step);
  void Set(const ScriptStep& step);
  void Language(const ScriptStep& step);
  void Probe(const ScriptStep& step);

 private:
  bool Due(const ScriptStep& step) const;
  void ApplyPrefs();

  RunOptions options_;
  std::unique_ptr<RunningEngine> engine_;
  Fingers fingers_;
  std::optional<int> scriptFinger_;  // the finger of touch/drag/untouch
  bool prefsApplied_ = false;
  Script script_;
  std::size_t nextStep_ = 0;
  std::vector<std::function<bool(HeadlessDriver&, float dt)>> perFrame_;
  std::weak_ptr<Autopilot> walk_;  // the walk under way
  void WriteRecordLine(const std::string& verb, const std::vector<std::string>& args, int line);
  std::ostream* record_ = nullptr;
  std::function<void()> frameListener_;
};

// What RecordTo wrote: its header and the steps, due at their frames.
struct Recording {
  nlohmann::ordered_json header;
  Script steps;
};
// Throws std::runtime_error naming the line.
Recording ReadRecording(const std::filesystem::path& file);

}  // namespace cw
