#pragma once
// Scene objects: a name, a tag, an active flag, a place in a hierarchy, a transform and components.
// Objects are owned by their scene; keep an ObjectRef, not a raw pointer, across frames.

#include <cstdint>
#include <map>
#include <memory>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace cw {

class Scene;
struct InstanceSlot;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }

  Vec3 forward() const { return Forward(rotation()); }
  Vec3 right() const { return Right(rotation()); }
  Vec3 up() const { return Up(rotation()); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }

  Transform* parent() const;
  GameObject& gameObject() const { return owner_; }

 private:
  friend class GameObject;
  friend class Scene;
  // A real change (setters skip writes of the same value): marks this object and its subtree moved.
  void Touched();
  GameObject& owner_;
  bool moved_ = false;  // listed in the scene's moved objects
  Vec3 localPosition_{0};
  Quat localRotation_ = kIdentity;
  Vec3 localScale_{1};
};

// The children in attach order, as GameObject pointers. Written by hand because the browser's
// standard library has no std::views::values yet.
class GameObject;
class ChildView {
 public:
  using Map = std::map<std::uint64_t, GameObject*>;
  class iterator {
   public:
    using value_type = GameObject*;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(Map::const_iterator it) : it_(it) {}
    GameObject* operator*() const { return it_->second; }
    iterator& operator++() { ++it_; return *this; }
    iterator operator++(int) { iterator old = *this; ++it_; return old; }
    bool operator==(const iterator& other) const { return it_ == other.it_; }

   private:
    Map::const_iterator it_;
  };
  explicit ChildView(const Map& map) : map_(&map) {}
  iterator begin() const { return iterator{map_->begin()}; }
  iterator end() const { return iterator{map_->end()}; }
  bool empty() const { return map_->empty(); }
  GameObject* front() const { return map_->begin()->second; }
  std::size_t size() const { return map_->size(); }

 private:
  const Map* map_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Scene& scene, std::string name, std::uint64_t sequence);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // In the order they were attached. Detaching one is O(log n), so a parent losing many children
  // in one frame does not cost the square of their number.
  ChildView children() const { return ChildView{children_}; }
  // keepWorld = true keeps the world placement; false keeps the local values (UI layout).
  void SetParent(GameObject* parent, bool keepWorld = true);
  // First descendant (depth first, in child order) with that name, active or not.
  GameObject* FindChild(std::string_view name) const;

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Adds a registered component type; Awake/OnEnable run at once if the object is active.
  Component& AddComponent(std::string_view typeName);
  template <class T>
  T& AddComponent();

  Scene& scene() const { return scene_; }
  std::uint64_t sequence() const { return sequence_; }
  bool pendingDestroy() const { return pendingDestroy_; }
  // Delivers Awake and OnEnable through a freshly built tree, if it is active.
  void Awaken();
  // The resource path this object was instantiated from ("" for scene objects and inner objects).
  const std::string& resourcePath() const { return resourcePath_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class SceneBuilder;
  friend class Engine;
  void AttachComponent(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);
  void RefreshActive();
  void MarkMoved();

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInHierarchy_ = true;  // cached: own flag and every ancestor's
  bool pendingDestroy_ = false;
  std::uint64_t sequence_;
  std::string resourcePath_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  void AttachChild(GameObject& child);
  void DetachChild(GameObject& child);
  // Keyed by the attach order: erasing one keeps the order of the rest.
  std::map<std::uint64_t, GameObject*> children_;
  std::uint64_t nextChildKey_ = 0;
  std::uint64_t childKey_ = 0;  // this object's key among its parent's children
  std::vector<std::unique_ptr<Component>> components_;
  InstanceSlot* slot_ = nullptr;  // the pool that keeps this object between uses, if any
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (GameObject* child : children())
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace cw
