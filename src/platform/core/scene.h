#pragma once
// One loaded scene: its objects in creation order, indexes for finds, and the component lists the
// frame walks. Destroys are queued and flushed at the end of the frame, never while walking.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"

namespace cw {

class Engine;
class Registry;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  // The scene file's "settings" object (physics, navigation); empty for built-in scenes.
  const nlohmann::json& settings() const { return settings_; }
  void SetSettings(nlohmann::json s) { settings_ = std::move(s); }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // First active-in-hierarchy object of that name (or tag) in creation order; nullptr if none.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Includes inactive objects: for tools and references set in data, not for game code.
  GameObject* FindIncludingInactive(std::string_view name) const;
  std::vector<GameObject*> AllObjects() const;  // creation order
  std::vector<GameObject*> RootObjects() const;
  std::shared_ptr<GameObject> Share(const GameObject& object) const;

  // Marks the object and its children; they go at the end of the frame.
  void Destroy(GameObject& object);
  void FlushDestroyed();
  void DestroyAll();  // unload: OnDestroy for every component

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

  // Frame phases walk these in execution order, then creation order.
  template <class F>
  void ForEachComponent(F&& f) {
    // Components added during the walk wait for the next phase.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i)
      if (Component* c = components_[i]) f(*c);
  }
  std::vector<Component*> PendingStarts() const;

 private:
  friend class GameObject;
  friend class Transform;
  void Register(Component& c);
  void Unregister(Component& c);
  void IndexName(GameObject& o);
  void UnindexName(GameObject& o);
  void IndexTag(GameObject& o);
  void UnindexTag(GameObject& o);
  void MarkDestroyed(GameObject& o);

  Engine& engine_;
  std::string name_;
  nlohmann::json settings_ = nlohmann::json::object();
  std::uint64_t nextSequence_ = 1;
  std::uint64_t transformEpoch_ = 1;
  std::uint64_t hierarchyEpoch_ = 1;
  // Two buffers swapped on each drain, so steady frames allocate nothing.
  std::vector<std::weak_ptr<GameObject>> moved_, draining_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
  std::vector<Component*> components_;  // execution order, then creation order; null once removed
  std::vector<GameObject*> destroyQueue_;
  bool componentsDirty_ = false;
};

}  // namespace cw
