/*
 * Owns the worlds and the one active scene, and drives them a frame at a time. Frame runs its
 * phases in a fixed order; a scene asked for with LoadScene waits until the end of it, while
 * LoadSceneNow and LoadSceneFileNow swap the scene on the spot. A load checks the top level of the
 * file, unloads the old scene, builds the objects and then wakes them. Instantiation uses the same
 * builder, or a kept spare, inside the running scene. Without a scene, Frame returns at once and
 * Build gives null.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <set>

#include "platform/core/scene_builder.h"
#include "platform/device/device.h"
#include "platform/device/settings.h"
#include "platform/navigation/navigation_world.h"
#include "platform/net/probes.h"
#include "platform/physics/physics_world.h"
#include "platform/store/prefs.h"
#include "platform/store/save_store.h"
#include "platform/ui/input.h"

namespace cw {

namespace {
Engine* gCurrent = nullptr;
const std::set<std::string, std::less<>> kSceneKeys = {"name", "settings", "objects"};
}  // namespace

Engine* Engine::Current() { return gCurrent; }

Engine::Engine(const Registry& registry, EngineConfig config)
    : registry_(registry),
      config_(std::move(config)),
      resources_(config_.assetsDir / "resources"),
      random_(config_.seed),
      fixedDeltaTime_(config_.fixedDeltaTime) {
  journal_.SetClock([this] { return std::pair<std::int64_t, float>{frame_, time_}; });
  device_ = std::make_unique<Device>(journal_);
  device_->onQuit = [this](int code) { RequestQuit(code); };
  settings_ = std::make_unique<Settings>();
  saveStore_ = std::make_unique<SaveStore>(config_.dataDir / "saves");
  prefs_ = std::make_unique<Prefs>(config_.dataDir / "prefs.json");
  input_ = std::make_unique<Input>();
  physics_ = std::make_unique<PhysicsWorld>(*this);
  navigation_ = std::make_unique<NavigationWorld>(*this);
  probes_ = std::make_unique<Probes>();
  // Services::world throws for a type that was not provided, so a world that components look up
  // must be registered here.
  Provide(*input_);
  Provide(*physics_);
  Provide(*navigation_);
  // Engines can nest: the previous one is remembered, and the destructor puts it back if this one
  // is still current.
  previousCurrent_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // Unloading comes first, while the physics and navigation worlds still exist and Current() has
  // not yet been switched back.
  UnloadScene();
  if (gCurrent == this) gCurrent = previousCurrent_;
}

const std::string& Engine::activeSceneName() const {
  // The result is a reference, so the empty name used when there is no scene must outlive the
  // call.
  static const std::string kNone;
  return scene_ ? scene_->name() : kNone;
}

std::filesystem::path Engine::ScenePath(const std::string& name) const {
  return config_.assetsDir / "scenes" / (name + ".json");
}

// Only the name is kept: a second call in the same frame replaces the first, and a bad name throws
// from Frame, not from here.
void Engine::LoadScene(const std::string& name) { pendingScene_ = name; }

void Engine::LoadSceneNow(const std::string& name) {
  // Scene names are names, never paths.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    throw LoadError("no scene named '" + name + "'");
  auto file = ScenePath(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw LoadError("no scene named '" + name + "' (looked for " + file.string() + ")");
  LoadSceneFileNow(file);
}

void Engine::LoadSceneFileNow(const std::filesystem::path& file) {
  const std::string label = file.string();
  nlohmann::json doc = ReadJsonFile(file);
  if (!doc.is_object()) throw LoadError(label + ": a scene must be a JSON object");
  for (auto& [key, value] : doc.items())
    if (!kSceneKeys.count(key)) throw LoadError(label + ": key '" + key + "': unknown (expected name, settings, objects)");
  std::string name = file.stem().string();
  if (auto it = doc.find("name"); it != doc.end()) {
    if (!it->is_string()) throw LoadError(label + ": key 'name': expected a string");
    name = it->get<std::string>();
  }
  nlohmann::json settings = nlohmann::json::object();
  if (auto it = doc.find("settings"); it != doc.end()) {
    if (!it->is_object()) throw LoadError(label + ": key 'settings': expected an object");
    settings = *it;
  }
  // Starts from the configured step, not the last scene's, so one scene's override does not carry
  // into the next.
  float fixedDt = config_.fixedDeltaTime;
  if (auto it = settings.find("fixedDeltaTime"); it != settings.end()) {
    // Below a millisecond a frame would run thousands of physics steps.
    if (!it->is_number() || it->get<double>() < 0.001 || it->get<double>() > 1)
      throw LoadError(label + ": key 'settings.fixedDeltaTime': expected a number of seconds in [0.001, 1]");
    fixedDt = it->get<float>();
  }
  if (auto it = settings.find("gravity"); it != settings.end()) {
    try {
      // The parsed vector is dropped: this call only checks the value, which travels on unparsed
      // inside settings.
      ReadPlainValue<Vec3>(*it);
    } catch (const FieldError& e) { throw LoadError(label + ": key 'settings.gravity': " + e.what()); }
  }
  auto objects = doc.value("objects", nlohmann::json::array());
  if (!objects.is_array()) throw LoadError(label + ": key 'objects': expected an array of objects");

  // The checks above can throw with the old scene untouched. From here on it is gone, so a fault
  // in one of the objects leaves no scene at all.
  UnloadScene();
  fixedDeltaTime_ = fixedDt;
  accumulator_ = 0;

  auto next = std::make_unique<Scene>(*this, *this, registry_, name);
  next->SetSettings(settings);
  // Set before anything is built or woken, so that an Awake which instantiates reaches the new
  // scene.
  scene_ = std::move(next);
  ++sceneLoads_;
  try {
    SceneBuilder builder(*scene_, resources_);
    for (auto& desc : objects) builder.Build(desc, nullptr, label);
    builder.Finish();
    journal_.Record("scene", {{"name", name}});
    // Waking waits until the whole list is built and references are resolved, so an Awake can use
    // objects that come later in the file.
    for (GameObject* root : builder.roots()) root->Awaken();
    // A shipped scene's navmesh is baked beside it (SCENE.nav).
    navigation_->Build(*scene_, label, std::filesystem::path(file).replace_extension(".nav"));
    if (config_.note && !navigation_->meshSource().empty()) config_.note("navigation: " + navigation_->meshSource());
  } catch (...) {
    UnloadScene();
    throw;
  }
}

// The old scene's components unregister from physics and navigation before those worlds are reset.
void Engine::UnloadScene() {
  if (scene_) scene_->DestroyAll();
  scene_.reset();
  physics_->Reset();
  navigation_->Reset();
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  return scene_ ? scene_->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

const Template* Engine::LoadResource(std::string_view path) { return resources_.Load(path); }

GameObject* Engine::Instantiate(const Template& resource) { return Build(resource, std::nullopt); }

GameObject* Engine::Instantiate(const Template& resource, Vec3 position, Quat rotation) {
  return Build(resource, std::make_pair(position, rotation));
}

bool Engine::KeepInstances(const std::string& path, int count) {
  const Template* t = LoadResource(path);
  return t && scene_ && scene_->KeepSpares(*t, resources_, count);
}

// Placement is set before Awake, so an instance wakes (and plays its sound) where it belongs. A
// spare kept ready is the same instance a build makes.
GameObject* Engine::Build(const Template& resource, std::optional<std::pair<Vec3, Quat>> placement) {
  if (!scene_) return nullptr;
  // A spare skips building and Finish but shares the rest: placement, the journal entry, then
  // Awaken. Entries made during an Awake therefore follow the instantiate entry.
  GameObject* root = scene_->TakeSpare(resource);
  if (!root) {
    SceneBuilder builder(*scene_, resources_);
    builder.SetInstantiating();
    root = &builder.Build(resource.root, nullptr, resource.file.string());
    root->resourcePath_ = resource.path;
    if (placement) {
      root->transform().SetPosition(placement->first);
      root->transform().SetRotation(placement->second);
    }
    builder.Finish();
  } else if (placement) {
    root->transform().SetPosition(placement->first);
    root->transform().SetRotation(placement->second);
  }
  journal_.RecordFields("instantiate", {{"resource", resource.path}, {"name", root->name()}});
  root->Awaken();
  return root;
}

GameObject* Engine::Instantiate(std::string_view path) {
  const Template* t = LoadResource(path);
  if (!t) {
    Log("no resource '" + std::string(path) + "' to instantiate");
    return nullptr;
  }
  return Instantiate(*t);
}

void Engine::Destroy(GameObject* object) {
  // Null and objects that belong to another scene are ignored.
  if (object && scene_ && &object->scene() == scene_.get()) scene_->Destroy(*object);
}

// Compact: each text is kept once, so a line said again takes no heap.
void Engine::Log(std::string_view text) { journal_.RecordFields("log", {{"text", text}}); }

void Engine::RequestQuit(int code) {
  // The first request wins: code 3 followed by code 0 stays 3.
  if (!quitCode_) quitCode_ = code;
}

// --- The frame ---------------------------------------------------------------------------------

void Engine::RunStarts() {
  // Components created by a Start (marks, panels) start in the same phase.
  for (int pass = 0; pass < 64; ++pass) {
    // Each pass takes what the Starts of the pass before it queued. After 64 passes the rest waits
    // for the next frame, so components that keep creating each other cannot hang this one.
    const auto& pending = scene_->TakePendingStarts();
    if (pending.empty()) return;
    for (Component* c : pending) {
      // An earlier Start may have disabled it; it queues again when enabled.
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      // Called for types without a Start hook too; only the virtual call below is skipped for
      // them.
      scene_->Started(*c);
      if (c->type().hooks & kHookStart) c->Start();
    }
  }
}

void Engine::RunFixedSteps(float dt) {
  accumulator_ += dt;
  // A small tolerance keeps 0.02-s frames from losing a step to rounding.
  const float eps = fixedDeltaTime_ * 1e-4f;
  // With a step of 0.02 and a dt of 0.05, two steps run and about 0.01 stays for the next frame.
  while (accumulator_ + eps >= fixedDeltaTime_) {
    accumulator_ -= fixedDeltaTime_;
    // deltaTime_ holds the fixed step through FixedUpdate, the physics step and its events, then
    // goes back so that Update sees the frame's own time.
    const float frameDt = deltaTime_;
    deltaTime_ = fixedDeltaTime_;
    scene_->ForEachInPhase(Scene::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    physics_->Step(fixedDeltaTime_);
    physics_->DeliverEvents();
    deltaTime_ = frameDt;
  }
  // A step taken on the tolerance leaves a tiny negative remainder, such as 0.019999 - 0.02; it is
  // cleared rather than owed by the next frame.
  if (accumulator_ < 0) accumulator_ = 0;
}

void Engine::Frame(float dt) {
  if (!scene_) return;
  // 1. The clock: time_ already holds the start of this frame.
  deltaTime_ = dt;
  // 2. Start.
  RunStarts();
  // 3. Fixed steps and physics events.
  RunFixedSteps(dt);
  // 4. Input.
  input_->Route(*this);
  // 5. Update.
  scene_->ForEachInPhase(Scene::kUpdate, [](Component& c) { c.Update(); });
  // 6. Navigation agents.
  navigation_->Advance(dt);
  // 7. OnGUI.
  scene_->ForEachInPhase(Scene::kOnGUI, [](Component& c) { c.OnGUI(); });
  // 8. End of frame: destroys, then a requested scene load.
  scene_->FlushDestroyed();
  scene_->CompactPhases();
  ++frame_;
  // Summing in clock_ and copying to time_ keeps the float rounding of time_ out of the next sum.
  clock_ += dt;
  time_ = static_cast<float>(clock_);
  if (pendingScene_) {
    // The request is cleared before loading, so a load that throws is not tried again next frame,
    // and a LoadScene called from an Awake in the new scene is kept for the end of the next frame.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    LoadSceneNow(name);
  }
}

void Engine::WriteFrameState(ValueSink& out) const {
  // The array has no keys, so position alone gives each value its meaning: with no scene requested
  // a null still fills the slot, and with no quit requested a -1 does.
  out.BeginArray();
  out.Double(clock_);
  out.Float(accumulator_);
  out.Float(fixedDeltaTime_);
  out.Int(static_cast<std::int64_t>(random_.Fingerprint()));
  if (pendingScene_)
    out.String(*pendingScene_);
  else
    out.Null();
  out.Int(quitCode_.value_or(-1));
  out.EndArray();
}

}  // namespace cw
