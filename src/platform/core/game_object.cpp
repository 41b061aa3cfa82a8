/*
 * Maintains the object tree with its places, active states and components. World places are
 * computed on demand by walking up the parents, while the active state is cached and pushed down.
 * A change of activity takes two passes, RefreshActive for the flags and then PropagateActive for
 * the callbacks, so callbacks start from settled flags. Moves, names and tags are reported to the
 * scene as they change.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace cw {

// --- Transform ---------------------------------------------------------------------------------

void Transform::Touched() {
  ++owner_.scene_.transformEpoch_;
  owner_.MarkMoved();
}

// Game code restates places every frame; only a new value moves anything.
void Transform::SetLocalPosition(Vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  Touched();
}
void Transform::SetLocalRotation(Quat q) {
  // Normalised before the comparison, so the stored value and the new one are compared at unit
  // length.
  q = glm::normalize(q);
  if (q == localRotation_) return;
  localRotation_ = q;
  Touched();
}
void Transform::SetLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  Touched();
}

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotation, then position: under an unrotated parent at x = 10 with scale 2, local x
  // = 3 lands at 16. Only this transform's own scale is applied to the point.
  return position() + rotation() * (localScale_ * local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 d = glm::inverse(rotation()) * (world - position());
  // Undoes TransformPoint in reverse, so 16 gives (16 - 10) / 2 = 3. An axis with scale 0 is
  // divided by 1, which avoids a division by zero but cannot recover the original coordinate.
  auto safe = [](float s) { return s == 0 ? 1.0f : s; };
  return {d.x / safe(localScale_.x), d.y / safe(localScale_.y), d.z / safe(localScale_.z)};
}

// --- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t sequence)
    : scene_(scene), name_(std::move(name)), sequence_(sequence), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  // Removed from the index while the old name is still in place, and added again under the new
  // one.
  scene_.UnindexName(*this);
  name_ = std::move(name);
  scene_.IndexName(*this);
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  scene_.UnindexTag(*this);
  tag_ = std::move(tag);
  scene_.IndexTag(*this);
}

// Children depend only on their own flag and their parent's cached one, so an unchanged value ends
// the walk.
void GameObject::RefreshActive() {
  const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& [key, child] : children_) child->RefreshActive();
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  // Under an inactive parent only the object's own flag changes, so no callbacks follow until the
  // parent becomes active.
  const bool was = activeInHierarchy();
  active_ = active;
  RefreshActive();
  if (was != activeInHierarchy()) PropagateActive(was);
}

// Delivers Awake/OnEnable or OnDisable down the part of the subtree whose state changed.
void GameObject::PropagateActive(bool wasActive) {
  if (!active_) {
    if (!wasActive) return;
  }
  const bool nowActive = activeInHierarchy();
  for (auto& c : components_) {
    if (nowActive) {
      if (!c->awoken_) {
        // Set before the call, so an Awake that switches the object off and on does not run a
        // second time.
        c->awoken_ = true;
        c->Awake();
      }
      // Asked again instead of using nowActive, because Awake may just have deactivated the
      // object.
      if (c->enabled_ && !c->enableNotified_ && activeInHierarchy()) c->NotifyEnable();
    } else if (c->enableNotified_) {
      c->NotifyDisable();
    }
  }
  // By key, so a child attached or detached by a callback on the way leaves the walk sound.
  for (auto it = children_.begin(); it != children_.end();) {
    const std::uint64_t key = it->first;
    // A child switched off by its own flag is inactive before and after, so its subtree has
    // nothing to be told.
    if (it->second->active_) it->second->PropagateActive(wasActive);
    it = children_.upper_bound(key);
  }
}

// Children are walked even below marked ones: a child created under a marked parent is not.
void GameObject::MarkMoved() {
  // The mark keeps an object from entering the scene's moved list again while it is still set.
  if (!transform_.moved_) {
    auto self = weak_from_this();
    if (self.expired()) return;  // not owned by a scene yet
    transform_.moved_ = true;
    scene_.moved_.push_back(std::move(self));
  }
  for (auto& [key, child] : children_) child->MarkMoved();
}

// Treats the object as inactive until now, which starts its lifecycle. Hooks already delivered are
// not repeated, thanks to awoken_ and enableNotified_.
void GameObject::Awaken() {
  if (activeInHierarchy()) PropagateActive(false);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // Walks up from the new parent: putting A under its grandchild C passes C and B, meets A and
  // stops.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const bool was = activeInHierarchy();
  // World values must be read before detaching, since they are computed through the old parent.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  if (parent_) parent_->DetachChild(*this);
  if (parent) parent->AttachChild(*this);
  RefreshActive();
  ++scene_.hierarchyEpoch_;
  // Position and rotation are kept, but the local scale is left as it is.
  if (keepWorld) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  // The setters skip an unchanged local value, yet a new parent can still move the object in the
  // world, so the move is reported regardless.
  transform_.Touched();
  if (was != activeInHierarchy()) PropagateActive(was);
}

void GameObject::AttachChild(GameObject& child) {
  child.parent_ = this;
  // Keys only grow, so children stay in the order they were attached and a child attached again
  // goes last.
  child.childKey_ = nextChildKey_++;
  children_.emplace_hint(children_.end(), child.childKey_, &child);
}

void GameObject::DetachChild(GameObject& child) {
  children_.erase(child.childKey_);
  child.parent_ = nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling. Inactive children
// count, but this object itself is not tested.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto& [key, child] : children_) {
    if (child->name_ == name) return child;
    if (auto* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->typeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  // The owner is set before Register, because the component's accessors go through it.
  c->object_ = this;
  components_.push_back(std::move(c));
  scene_.Register(*components_.back());
}

Component& GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = scene_.registry().Find(typeName);
  if (!type) throw std::logic_error("unknown component type: " + std::string(typeName));
  AttachComponent(scene_.registry().Create(*type));
  // Refers to the component itself, not to its slot in the vector, so it stays valid if Awake adds
  // more components.
  Component& c = *components_.back();
  if (activeInHierarchy()) {
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_) c.NotifyEnable();
  }
  return c;
}

}  // namespace cw
