#pragma once
// The engine surface the game sees: the clock, the active scene and finds, instantiation from
// resource paths, deferred destroy and scene loads, randomness, and the services around the frame.
// One frame is Frame(dt). The frame's own calls (Frame, the immediate scene loads) are the
// engine's: what drives a frame from outside (the headless driver, tests, benchmarks) holds a
// RunningEngine (platform/engine/running_engine.h), which game code cannot include.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/journal.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"

namespace cw {

class Device;
class Settings;
class SaveStore;
class Prefs;
class Input;
class PhysicsWorld;
class NavigationWorld;
class Probes;

struct EngineConfig {
  std::filesystem::path assetsDir;  // holds scenes/, resources/, text/
  std::filesystem::path dataDir;    // persistent data: saves and preferences
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
  // Told how each scene was set up where that is no part of the game's journal because it may
  // differ between builds and machines (the navmesh baked or built); may be empty.
  std::function<void(const std::string&)> note;
};

// The services the lower areas see are this engine's own; `final` on each keeps calls through an
// Engine direct.
class Engine : public Services {
 public:
  Engine(const Registry& registry, EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running game, for the few class-level operations that need one (saving).
  static Engine* Current();

  // --- Frame -----------------------------------------------------------------------------------
  float time() const final { return time_; }            // game clock at the start of this frame
  float deltaTime() const final { return deltaTime_; }  // this frame's time; the fixed step inside FixedUpdate
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  std::int64_t frameCount() const { return frame_; }
  // The clock, the fixed-step accumulator, the generator and what waits for the end of the frame:
  // what a replay must match beyond the objects, for the state hash.
  void WriteFrameState(ValueSink& out) const;

  // --- Scenes ----------------------------------------------------------------------------------
  // The game's way: replaced at the end of this frame, the last request wins.
  void LoadScene(const std::string& name);
  Scene& scene() final { return *scene_; }
  bool hasScene() const final { return scene_ != nullptr; }
  // Counts the scenes loaded: a drawing back end tells a new scene from the last by it.
  std::int64_t sceneLoads() const { return sceneLoads_; }
  const std::string& activeSceneName() const;
  std::filesystem::path ScenePath(const std::string& name) const;

  // --- Objects ---------------------------------------------------------------------------------
  GameObject* Find(std::string_view name) const { return scene_ ? scene_->Find(name) : nullptr; }
  GameObject* FindWithTag(std::string_view tag) const { return scene_ ? scene_->FindWithTag(tag) : nullptr; }
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Loads a template by resource path ("UI/infobox"); nullptr if there is none. Cached.
  const Template* LoadResource(std::string_view path);
  GameObject* Instantiate(const Template& resource);
  GameObject* Instantiate(const Template& resource, Vec3 position, Quat rotation);
  GameObject* Instantiate(std::string_view path);  // LoadResource + Instantiate; nullptr if missing
  // Keeps `count` instances of a template ready out of the scene (Scene::KeepSpares), so that
  // instantiating it during play takes no heap; its destroy puts the instance back. Loads the
  // template (LoadError when it is broken); false when there is none or it cannot be pooled, and it
  // then builds at each instantiation as before.
  bool KeepInstances(const std::string& path, int count);
  void Destroy(GameObject* object) final;
  const Registry& registry() const { return registry_; }

  // --- Services --------------------------------------------------------------------------------
  Random& random() { return random_; }
  Journal& journal() final { return journal_; }
  void Log(std::string_view text) final;
  Device& device() { return *device_; }
  Settings& settings() { return *settings_; }
  SaveStore& saveStore() { return *saveStore_; }
  Prefs& prefs() { return *prefs_; }
  Input& input() { return *input_; }
  PhysicsWorld& physics() { return *physics_; }
  NavigationWorld& navigation() { return *navigation_; }
  Probes& probes() { return *probes_; }
  const EngineConfig& config() const { return config_; }
  Resources& resources() { return resources_; }

  // Quit requested by the game (the device's quit); the driver stops after this frame.
  bool quitRequested() const { return quitCode_.has_value(); }
  std::optional<int> quitCode() const { return quitCode_; }
  void RequestQuit(int code);

 protected:
  // The frame's own calls, opened by RunningEngine.
  void Frame(float dt);
  // Loads at once (the driver's first scene); throws LoadError on bad data.
  void LoadSceneNow(const std::string& name);
  void LoadSceneFileNow(const std::filesystem::path& file);

 private:
  GameObject* Build(const Template& resource, std::optional<std::pair<Vec3, Quat>> placement);
  void UnloadScene();
  void RunStarts();
  void RunFixedSteps(float dt);

  const Registry& registry_;
  EngineConfig config_;
  Resources resources_;
  Journal journal_;
  Random random_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<SaveStore> saveStore_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<NavigationWorld> navigation_;
  std::unique_ptr<Probes> probes_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingScene_;
  std::optional<int> quitCode_;
  std::int64_t sceneLoads_ = 0;
  double clock_ = 0;  // summed in double so long runs keep whole frames exact
  float time_ = 0;
  float deltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float accumulator_ = 0;
  std::int64_t frame_ = 0;
  Engine* previousCurrent_ = nullptr;
};

}  // namespace cw

