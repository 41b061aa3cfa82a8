#pragma once
// One loaded scene: its objects in creation order, indexes for finds, and the component lists the
// frame walks. Destroys are queued and flushed at the end of the frame, never while walking.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace cw {

class Engine;
class Journal;
class Resources;
class Services;
struct Template;
struct InstanceSlot;
class BlockCache;

class Scene {
 public:
  // The engine is only handed on to game components; the platform's own reach the same engine through
  // its services, and the scene itself needs only the registry and the journal.
  Scene(Engine& engine, Services& services, const Registry& registry, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  Services& services() const { return services_; }
  const Registry& registry() const { return registry_; }
  // The scene file's "settings" object (physics, navigation); empty for built-in scenes.
  const nlohmann::json& settings() const { return settings_; }
  void SetSettings(nlohmann::json s) { settings_ = std::move(s); }

  // First active-in-hierarchy object of that name (or tag) in creation order; nullptr if none.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Includes inactive objects: for tools and references set in data, not for game code.
  GameObject* FindIncludingInactive(std::string_view name) const;
  std::vector<GameObject*> AllObjects() const;  // creation order
  // The same walks without building a list (hot paths: a tap's UI ray, the main camera).
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& [sequence, o] : objects_) f(*o);
  }
  // The first active object with the tag that `pred` accepts.
  template <class Pred>
  GameObject* FindWithTag(std::string_view tag, Pred&& pred) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (GameObject* o : it->second)
      if (o->activeInHierarchy() && pred(*o)) return o;
    return nullptr;
  }
  std::shared_ptr<GameObject> Share(const GameObject& object) const;

  // Marks the object and its children; they go at the end of the frame.
  void Destroy(GameObject& object);

  // Spare instances of a template kept out of the scene (no finds, no dump, no hash see them), so
  // instantiating it during play takes one instead of building it, and its destroy puts it back.
  // Only a template of one object whose components can be rewound (ComponentType::rewind) and
  // read again from plain data is kept; false for any other. Building the spares leaves the
  // scene as it was: the creation order, the epochs and the moved list are restored.
  bool KeepSpares(const Template& resource, Resources& resources, int count);
  // A spare made as the template builds it, in the scene with fresh creation numbers, not yet
  // awake; nullptr when none rests.
  GameObject* TakeSpare(const Template& resource);

  // Bumped on any change of any transform.
  std::uint64_t transformEpoch() const { return transformEpoch_; }
  // Bumped whenever an object changes parent.
  std::uint64_t hierarchyEpoch() const { return hierarchyEpoch_; }
  // Calls f(object) once for every live object whose transform, or an ancestor's, changed since the
  // last drain, in the order they changed, and forgets them. Physics resyncs only these.
  template <class F>
  void DrainMoved(F&& f) {
    draining_.swap(moved_);
    for (auto& weak : draining_)
      if (auto o = weak.lock()) {
        o->transform_.moved_ = false;
        f(*o);
      }
    draining_.clear();
  }

 private:
  friend class Engine;
  friend class SceneBuilder;
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend struct SceneTestAccess;
  friend struct InstanceSlot;

  // The frame's phases, each walking only the components whose type overrides its hook.
  enum Phase { kFixedUpdate, kUpdate, kOnGUI, kPhaseCount };
  struct ByExecutionOrder {
    bool operator()(const Component* a, const Component* b) const;
  };
  // A phase's components in execution order, then creation order: a flat array a walk steps
  // through. One that leaves is a hole (its key kept, so finds still bisect) until the frame's end
  // compacts the list; one that comes back before then fills its own hole.
  using PhaseKey = std::pair<int, std::uint64_t>;  // execution order, creation order
  struct PhaseList {
    std::vector<Component*> components;  // nullptr: left
    std::vector<PhaseKey> keys;
    std::size_t holes = 0;
    std::uint64_t version = 0;  // bumped when entries are added (the array may move)
    int walks = 0;              // walks of this list under way
    // Where entries were inserted while a walk was under way, in order: a walk that sees the
    // version move replays them to find its place again, so no step stores its position.
    std::vector<std::size_t> insertedAt;
  };
  struct ByCreation {
    bool operator()(const GameObject* a, const GameObject* b) const { return a->sequence() < b->sequence(); }
  };
  // Name or tag to its objects in creation order, so the first active one is the one a find returns.
  using ObjectIndex = std::unordered_map<std::string, std::set<GameObject*, ByCreation>>;

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void FlushDestroyed();
  void DestroyAll();  // unload: OnDisable and OnDestroy for every component
  // Calls f on each started, active and enabled component of the phase, in execution order, then
  // creation order. One that joins behind the walk's position is called in this walk, one that
  // leaves before its turn is not.
  // Only components that are active and enabled are in a list.
  template <class F>
  void ForEachInPhase(Phase phase, F&& f) {
    PhaseList& list = phases_[phase];
    WalkOf walk(list);
    std::uint64_t version = list.version;
    Component* const* at = list.components.data();
    Component* const* end = at + list.components.size();
    for (; at < end; ++at) {
      if (Component* c = *at) {
        f(*c);
        // Joined: the array may have moved and the entry being called moved on.
        if (list.version != version) [[unlikely]] {
          at = Rewalk(walk, at);
          end = list.components.data() + list.components.size();
          version = list.version;
        }
      }
    }
  }
  // A walk under way of one list: where its array was and the inserts it has accounted for.
  struct WalkOf {
    explicit WalkOf(PhaseList& l) : list(l), start(l.components.data()), seen(l.insertedAt.size()) { ++l.walks; }
    ~WalkOf() {
      if (--list.walks == 0) list.insertedAt.clear();
    }
    WalkOf(const WalkOf&) = delete;
    WalkOf& operator=(const WalkOf&) = delete;
    PhaseList& list;
    Component* const* start;  // the array as the walk last saw it
    std::size_t seen;
  };
  // The walk's place again after entries joined: where the entry just called (`at`) is now.
  static Component* const* Rewalk(WalkOf& walk, Component* const* at);
  // Components waiting for Start: active, enabled and not yet started, in execution order, then
  // creation order.
  const std::vector<Component*>& TakePendingStarts();  // valid until the next call

  void Register(Component& c);
  void Enabled(Component& c);   // became active and enabled
  void Disabled(Component& c);  // stopped being so, or goes
  void Started(Component& c);
  void CompactPhases();  // at the frame's end, never during a walk
  static std::size_t Seat(const PhaseList& list, const Component& c);
  void IndexName(GameObject& o);
  void UnindexName(GameObject& o);
  void IndexTag(GameObject& o);
  void UnindexTag(GameObject& o);
  void MarkDestroyed(GameObject& o);
  void Remove(GameObject& root);
  void Park(GameObject& o);  // a pooled object out of the objects and the indexes, its nodes kept
  static bool ReadTemplate(GameObject& o, const nlohmann::json& desc);

  Engine& engine_;
  Services& services_;
  const Registry& registry_;
  Journal& journal_;
  std::string name_;
  nlohmann::json settings_ = nlohmann::json::object();
  std::uint64_t nextSequence_ = 1;
  std::uint64_t transformEpoch_ = 1;
  std::uint64_t hierarchyEpoch_ = 1;
  // Two buffers swapped on each drain, so steady frames allocate nothing.
  std::vector<std::weak_ptr<GameObject>> moved_, draining_;
  // Before the objects, so the objects go first and hand pooled ones back to their slots.
  std::shared_ptr<BlockCache> blocks_;
  std::vector<std::unique_ptr<InstanceSlot>> slots_;
  InstanceSlot* building_ = nullptr;  // the slot whose spare is being built
  std::map<std::uint64_t, std::shared_ptr<GameObject>> objects_;  // by creation order
  ObjectIndex byName_;
  ObjectIndex byTag_;
  PhaseList phases_[kPhaseCount];
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> startsTaken_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<GameObject*> flushing_;
  std::vector<GameObject*> removing_;
};

template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(AddComponent(scene().registry().TypeOf<T>().name));
}

}  // namespace cw
