#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/journal.h"
#include "platform/core/registry.h"

namespace cw {

Scene::Scene(Engine& engine, const Registry& registry, Journal& journal, std::string name)
    : engine_(engine), registry_(registry), journal_(journal), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name), nextSequence_++);
  GameObject& o = *object;
  objects_.push_back(std::move(object));
  IndexName(o);
  IndexTag(o);
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  return o;
}

static GameObject* FirstActive(const std::unordered_map<std::string, std::vector<GameObject*>>& index,
                               std::string_view key) {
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
  return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->parent_) out.push_back(o.get());
  return out;
}

std::shared_ptr<GameObject> Scene::Share(const GameObject& object) const {
  return const_cast<GameObject&>(object).weak_from_this().lock();
}

// Indexes keep creation order, so the first active entry is the one a find returns.
static void InsertOrdered(std::vector<GameObject*>& list, GameObject& o) {
  auto pos = std::upper_bound(list.begin(), list.end(), &o,
                              [](const GameObject* a, const GameObject* b) { return a->sequence() < b->sequence(); });
  list.insert(pos, &o);
}

static void EraseFrom(std::unordered_map<std::string, std::vector<GameObject*>>& index, const std::string& key,
                      GameObject& o) {
  auto it = index.find(key);
  if (it == index.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &o), list.end());
  if (list.empty()) index.erase(it);
}

void Scene::IndexName(GameObject& o) { InsertOrdered(byName_[o.name_], o); }
void Scene::UnindexName(GameObject& o) { EraseFrom(byName_, o.name_, o); }
void Scene::IndexTag(GameObject& o) { InsertOrdered(byTag_[o.tag_], o); }
void Scene::UnindexTag(GameObject& o) { EraseFrom(byTag_, o.tag_, o); }

void Scene::Register(Component& c) {
  c.sequence_ = nextSequence_++;
  const int order = c.type_ ? c.type_->executionOrder : 0;
  auto orderOf = [](const Component* x) { return x->type_ ? x->type_->executionOrder : 0; };
  std::size_t pos = components_.size();
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i] && orderOf(components_[i]) > order) {
      pos = i;
      break;
    }
  components_.insert(components_.begin() + static_cast<std::ptrdiff_t>(pos), &c);
}

void Scene::Unregister(Component& c) {
  auto it = std::find(components_.begin(), components_.end(), &c);
  if (it != components_.end()) {
    *it = nullptr;
    componentsDirty_ = true;
  }
}

std::vector<Component*> Scene::PendingStarts() const {
  std::vector<Component*> out;
  for (Component* c : components_)
    if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled() && !c->object_->pendingDestroy_) out.push_back(c);
  return out;
}

void Scene::MarkDestroyed(GameObject& o) {
  o.pendingDestroy_ = true;
  for (GameObject* child : o.children_) MarkDestroyed(*child);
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
    for (GameObject* root : queue) {
      auto keep = Share(*root);
      if (!keep) continue;
      // Children first out of the indexes, parents last; OnDisable/OnDestroy see the tree intact.
      std::vector<GameObject*> subtree{root};
      for (std::size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* child : subtree[i]->children_) subtree.push_back(child);
      for (GameObject* o : subtree)
        for (auto& c : o->components_) {
          if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
          }
          c->OnDestroy();
          Unregister(*c);
        }
      journal_.Record("destroy", {{"name", root->name_}});
      if (root->parent_) {
        auto& siblings = root->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
        root->parent_ = nullptr;
      }
      for (GameObject* o : subtree) {
        UnindexName(*o);
        UnindexTag(*o);
        o->removing_ = true;
      }
      objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                    [](const std::shared_ptr<GameObject>& p) { return p->removing_; }),
                     objects_.end());
    }
  }
  if (componentsDirty_) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    componentsDirty_ = false;
  }
}

void Scene::DestroyAll() {
  for (auto& o : objects_)
    for (auto& c : o->components_) {
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
      }
      c->OnDestroy();
    }
  components_.clear();
  byName_.clear();
  byTag_.clear();
  destroyQueue_.clear();
  for (auto& o : objects_) o->children_.clear(), o->parent_ = nullptr;
  objects_.clear();
}

}  // namespace cw
