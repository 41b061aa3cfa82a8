#pragma once
// The headless front end: builds an engine over the game's registry, loads a scene, steps frames
// with a fixed dt, plays a timed script of input, and reports the journal and a dump of the end
// state. Tests, benchmarks, walkthroughs and the CLI all drive the game through it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "platform/engine/engine.h"

namespace cw {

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
};

std::filesystem::path DefaultAssetsDir();
// --data-dir, else $XDG_DATA_HOME/creakwood, else ~/.local/share/creakwood.
std::filesystem::path DefaultDataDir();

// A script step that did not hold (an `expect`), reported with exit code 4.
class ScriptFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FixedJoystick;

class HeadlessDriver {
 public:
  explicit HeadlessDriver(RunOptions options = {});
  ~HeadlessDriver();

  Engine& engine() { return *engine_; }
  void LoadScene(const std::string& name) { engine_->LoadSceneNow(name); }
  void LoadSceneFile(const std::filesystem::path& file) { engine_->LoadSceneFileNow(file); }

  void SetScript(Script script) { script_ = std::move(script); nextStep_ = 0; }
  // One frame: due script steps first (their input is routed in this frame), then Frame(dt).
  void Step(float dt);
  void StepFrames(int frames, float dt);
  void StepSeconds(float seconds, float dt);  // frames until the clock has advanced by `seconds`
  bool finished() const { return engine_->quitRequested(); }

  // Runs a script verb at once, as if it were due now. Throws ScriptFailure or std::runtime_error.
  void Execute(const ScriptStep& step);

  // The state block, the text slots, the active scene and every object.
  nlohmann::ordered_json Dump();

  // Hooks for verbs that need frames of their own (the autopilot): called before each frame.
  std::vector<std::function<bool(HeadlessDriver&, float dt)>>& perFrame() { return perFrame_; }

 private:
  FixedJoystick& Joystick(Engine& e);
  void MoveFinger();
  void StartAutopilot(const std::string& target, int line);

  RunOptions options_;
  std::optional<Vec2> finger_;
  Vec2 dragPerFrame_{0};
  std::unique_ptr<Engine> engine_;
  Script script_;
  std::size_t nextStep_ = 0;
  std::vector<std::function<bool(HeadlessDriver&, float dt)>> perFrame_;
};

}  // namespace cw
