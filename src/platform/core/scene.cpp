#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/journal.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"

namespace cw {

Scene::Scene(Engine& engine, Services& services, const Registry& registry, std::string name)
    : engine_(engine), services_(services), registry_(registry), journal_(services.journal()), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  const std::uint64_t sequence = nextSequence_++;
  auto object = std::make_shared<GameObject>(*this, std::move(name), sequence);
  GameObject& o = *object;
  objects_.emplace_hint(objects_.end(), sequence, std::move(object));
  IndexName(o);
  IndexTag(o);
  if (parent) {
    parent->AttachChild(o);
    o.RefreshActive();
  }
  return o;
}

template <class Index>
static GameObject* FirstActive(const Index& index, std::string_view key) {
  auto it = index.find(std::string(key));
  if (it == index.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* Scene::Find(std::string_view name) const { return FirstActive(byName_, name); }
GameObject* Scene::FindWithTag(std::string_view tag) const { return FirstActive(byTag_, tag); }

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return out;
  for (GameObject* o : it->second)
    if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() || it->second.empty() ? nullptr : *it->second.begin();
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& [sequence, o] : objects_) out.push_back(o.get());
  return out;
}

std::shared_ptr<GameObject> Scene::Share(const GameObject& object) const {
  return const_cast<GameObject&>(object).weak_from_this().lock();
}

template <class Index>
static void EraseFrom(Index& index, const std::string& key, GameObject& o) {
  auto it = index.find(key);
  if (it == index.end()) return;
  it->second.erase(&o);
  if (it->second.empty()) index.erase(it);
}

void Scene::IndexName(GameObject& o) { byName_[o.name_].insert(&o); }
void Scene::UnindexName(GameObject& o) { EraseFrom(byName_, o.name_, o); }
void Scene::IndexTag(GameObject& o) { byTag_[o.tag_].insert(&o); }
void Scene::UnindexTag(GameObject& o) { EraseFrom(byTag_, o.tag_, o); }

bool Scene::ByExecutionOrder::operator()(const Component* a, const Component* b) const {
  const int oa = a->type_ ? a->type_->executionOrder : 0;
  const int ob = b->type_ ? b->type_->executionOrder : 0;
  return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

namespace {
unsigned HooksOf(const Component& c) { return c.type().hooks; }
constexpr unsigned kPhaseHook[] = {kHookFixedUpdate, kHookUpdate, kHookOnGUI};
}  // namespace

void Scene::Register(Component& c) { c.sequence_ = nextSequence_++; }

// Where the component's key belongs in a list: the first entry not before it.
std::size_t Scene::Seat(const PhaseList& list, const Component& c) {
  const PhaseKey key(c.type_ ? c.type_->executionOrder : 0, c.sequence_);
  return static_cast<std::size_t>(std::lower_bound(list.keys.begin(), list.keys.end(), key) - list.keys.begin());
}

void Scene::Enabled(Component& c) {
  if (c.started_) {
    const PhaseKey key(c.type_ ? c.type_->executionOrder : 0, c.sequence_);
    for (int p = 0; p < kPhaseCount; ++p) {
      if (!(HooksOf(c) & kPhaseHook[p])) continue;
      PhaseList& list = phases_[p];
      // The common case, a component newer than all: at the end.
      if (list.keys.empty() || list.keys.back() < key) {
        // Behind every walk's place, so no walk's place moves.
        list.components.push_back(&c);
        list.keys.push_back(key);
        ++list.version;
        continue;
      }
      const std::size_t at = Seat(list, c);
      if (at < list.keys.size() && list.keys[at] == key) {
        if (!list.components[at]) {
          list.components[at] = &c;
          --list.holes;
        }
        continue;
      }
      list.components.insert(list.components.begin() + static_cast<std::ptrdiff_t>(at), &c);
      list.keys.insert(list.keys.begin() + static_cast<std::ptrdiff_t>(at), key);
      ++list.version;
      if (list.walks) list.insertedAt.push_back(at);
    }
  } else if (!c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
  }
}

// An insert at or before the entry being called moves that entry one on.
Component* const* Scene::Rewalk(WalkOf& walk, Component* const* at) {
  PhaseList& list = walk.list;
  auto i = static_cast<std::size_t>(at - walk.start);
  for (; walk.seen < list.insertedAt.size(); ++walk.seen)
    if (list.insertedAt[walk.seen] <= i) ++i;
  walk.start = list.components.data();
  return walk.start + i;
}

void Scene::Disabled(Component& c) {
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(HooksOf(c) & kPhaseHook[p])) continue;
    PhaseList& list = phases_[p];
    const std::size_t at = Seat(list, c);
    if (at < list.components.size() && list.components[at] == &c) {
      list.components[at] = nullptr;
      ++list.holes;
    }
  }
}

void Scene::CompactPhases() {
  for (PhaseList& list : phases_) {
    if (!list.holes) continue;
    std::size_t n = 0;
    for (std::size_t i = 0; i < list.components.size(); ++i)
      if (list.components[i]) {
        list.components[n] = list.components[i];
        list.keys[n++] = list.keys[i];
      }
    list.components.resize(n);
    list.keys.resize(n);
    list.holes = 0;
    ++list.version;
  }
}

void Scene::Started(Component& c) {
  c.started_ = true;
  if (c.enableNotified_) Enabled(c);
}

std::vector<Component*> Scene::TakePendingStarts() {
  std::vector<Component*> out;
  for (Component* c : pendingStarts_) {
    c->startQueued_ = false;
    if (!c->started_ && c->enableNotified_ && !c->object_->pendingDestroy_) out.push_back(c);
  }
  pendingStarts_.clear();
  std::sort(out.begin(), out.end(), ByExecutionOrder{});
  return out;
}

void Scene::MarkDestroyed(GameObject& o) {
  o.pendingDestroy_ = true;
  for (auto& [key, child] : o.children_) MarkDestroyed(*child);
}

void Scene::Destroy(GameObject& object) {
  if (object.pendingDestroy_) return;
  MarkDestroyed(object);
  destroyQueue_.push_back(&object);
}

void Scene::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* root : queue)
      if (auto keep = Share(*root)) Remove(*root);
  }
}

void Scene::Remove(GameObject& root) {
  // Children first out of the indexes, parents last; OnDisable/OnDestroy see the tree intact.
  std::vector<GameObject*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (auto& [key, child] : subtree[i]->children_) subtree.push_back(child);
  for (GameObject* o : subtree)
    for (auto& c : o->components_) {
      if (c->enableNotified_) c->NotifyDisable();
      c->OnDestroy();
      Disabled(*c);
      if (c->startQueued_)
        pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c.get()), pendingStarts_.end());
    }
  journal_.Record("destroy", {{"name", root.name_}});
  if (root.parent_) root.parent_->DetachChild(root);
  for (GameObject* o : subtree) {
    UnindexName(*o);
    UnindexTag(*o);
  }
  for (GameObject* o : subtree) objects_.erase(o->sequence_);
}

void Scene::DestroyAll() {
  for (auto& [sequence, o] : objects_)
    for (auto& c : o->components_) {
      if (c->enableNotified_) c->NotifyDisable();
      c->OnDestroy();
    }
  for (auto& list : phases_) list = {};
  pendingStarts_.clear();
  byName_.clear();
  byTag_.clear();
  destroyQueue_.clear();
  for (auto& [sequence, o] : objects_) o->children_.clear(), o->parent_ = nullptr;
  objects_.clear();
}

}  // namespace cw
