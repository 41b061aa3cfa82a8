#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/journal.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/scene_builder.h"
#include "platform/core/services.h"

namespace cw {

// Blocks of one size for the owners' control blocks of pooled objects. A pooled object gets a new
// owner at each use, so every reference to its last use reads as gone, and the block the last
// owner leaves serves the next.
class BlockCache {
 public:
  static constexpr std::size_t kSize = 64;
  ~BlockCache() {
    for (void* p : free_) ::operator delete(p);
  }
  void Reserve(std::size_t blocks) {
    free_.reserve(free_.size() + blocks);
    for (std::size_t i = 0; i < blocks; ++i) free_.push_back(::operator new(kSize));
  }
  void* Take(std::size_t n) {
    if (n > kSize) return ::operator new(n);
    if (free_.empty()) return ::operator new(kSize);
    void* p = free_.back();
    free_.pop_back();
    return p;
  }
  void Give(void* p, std::size_t n) {
    if (n <= kSize && free_.size() < free_.capacity()) free_.push_back(p);
    else ::operator delete(p);
  }

 private:
  std::vector<void*> free_;
};

namespace {
template <class T>
struct CachedAllocator {
  using value_type = T;
  explicit CachedAllocator(std::shared_ptr<BlockCache> c) : cache(std::move(c)) {}
  template <class U>
  CachedAllocator(const CachedAllocator<U>& other) : cache(other.cache) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(cache->Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { cache->Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const CachedAllocator<U>& other) const { return cache == other.cache; }
  std::shared_ptr<BlockCache> cache;
};
}  // namespace

// One pooled instance: the object, owned here while it rests, and the map and index nodes it
// leaves the scene with, so coming back takes no heap.
struct InstanceSlot {
  using ObjectNode = decltype(Scene::objects_)::node_type;
  using IndexNode = Scene::ObjectIndex::mapped_type::node_type;
  const Template* source = nullptr;
  GameObject* object = nullptr;
  bool resting = false;  // out of the scene and owned by no pointer: ready
  ObjectNode node;
  IndexNode name, tag;
  ~InstanceSlot() {
    if (resting) delete object;
  }
  // The last owner lets go: the object rests here instead of being deleted.
  struct Rest {
    InstanceSlot* slot;
    void operator()(GameObject*) const noexcept { slot->resting = true; }
  };
  std::shared_ptr<GameObject> Own(const std::shared_ptr<BlockCache>& blocks) {
    return std::shared_ptr<GameObject>(object, Rest{this}, CachedAllocator<GameObject>(blocks));
  }
};

Scene::Scene(Engine& engine, Services& services, const Registry& registry, std::string name)
    : engine_(engine), services_(services), registry_(registry), journal_(services.journal()), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  const std::uint64_t sequence = nextSequence_++;
  std::shared_ptr<GameObject> object;
  if (InstanceSlot* slot = building_) {
    building_ = nullptr;
    slot->object = new GameObject(*this, std::move(name), sequence);
    slot->object->slot_ = slot;
    object = slot->Own(blocks_);
  } else {
    object = std::make_shared<GameObject>(*this, std::move(name), sequence);
  }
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

const std::vector<Component*>& Scene::TakePendingStarts() {
  std::vector<Component*>& out = startsTaken_;
  out.clear();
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

// The two queues swap, so a steady frame's destroys take no heap.
void Scene::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    flushing_.swap(destroyQueue_);
    for (GameObject* root : flushing_)
      if (auto keep = Share(*root)) Remove(*root);
    flushing_.clear();
  }
}

void Scene::Remove(GameObject& root) {
  // Children first out of the indexes, parents last; OnDisable/OnDestroy see the tree intact.
  std::vector<GameObject*> subtree;
  subtree.swap(removing_);
  subtree.assign(1, &root);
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
  journal_.RecordFields("destroy", {{"name", root.name_}});
  if (root.parent_) root.parent_->DetachChild(root);
  for (GameObject* o : subtree) {
    if (o->slot_) continue;
    UnindexName(*o);
    UnindexTag(*o);
  }
  for (GameObject* o : subtree) {
    if (o->slot_) Park(*o);
    else objects_.erase(o->sequence_);
  }
  subtree.clear();
  removing_.swap(subtree);
}

// --- Pooled instances ----------------------------------------------------------------------------

void Scene::Park(GameObject& o) {
  InstanceSlot& slot = *o.slot_;
  slot.node = objects_.extract(o.sequence_);
  // The index entries stay, empty, for the next use.
  slot.name = byName_[o.name_].extract(&o);
  slot.tag = byTag_[o.tag_].extract(&o);
  slot.node.mapped().reset();  // rests once the last owner lets go
}

namespace {
const std::set<std::string, std::less<>> kPooledKeys = {"name", "tag", "active", "position", "rotation", "scale", "components"};

bool Poolable(const nlohmann::json& desc, const Registry& registry) {
  if (!desc.is_object()) return false;
  for (auto& [key, value] : desc.items())
    if (!kPooledKeys.count(key)) return false;
  auto components = desc.find("components");
  if (components == desc.end()) return true;
  if (!components->is_array()) return false;
  for (auto& c : *components) {
    auto type = c.is_object() ? c.find("type") : c.end();
    if (type == c.end() || !type->is_string()) return false;
    const ComponentType* t = registry.Find(type->get_ref<const std::string&>());
    if (!t || !t->rewind) return false;
  }
  return true;
}

// Every text of the template, so the journal records the instance's name, resource and clip
// without taking heap.
void KeepTexts(Journal& journal, const nlohmann::json& j) {
  if (j.is_string()) journal.Keep(j.get_ref<const std::string&>());
  if (j.is_structured())
    for (auto& [key, value] : j.items()) KeepTexts(journal, value);
}
}  // namespace

// As the builder makes it: the object's own keys, then each component rewound and its fields read
// again in the data's order. Transforms are set through the setters, as a build sets them. False
// when a field needs more than plain data (an object reference).
bool Scene::ReadTemplate(GameObject& o, const nlohmann::json& desc) {
  o.transform_.localPosition_ = Vec3(0);
  o.transform_.localRotation_ = kIdentity;
  o.transform_.localScale_ = Vec3(1);
  try {
    for (const char* key : {"position", "rotation", "scale"}) {
      auto it = desc.find(key);
      if (it == desc.end()) continue;
      const Vec3 v = ReadPlainValue<Vec3>(*it);
      if (key[0] == 'p') o.transform().SetLocalPosition(v);
      else if (key[0] == 'r') o.transform().SetLocalEulerAngles(v);
      else o.transform().SetLocalScale(v);
    }
    auto components = desc.find("components");
    if (components == desc.end()) return true;
    std::size_t i = 0;
    for (auto& cd : *components) {
      Component& c = *o.components_[i++];
      c.type_->rewind(c);
      c.enabled_ = true;
      for (auto& [key, value] : cd.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          c.enabled_ = value.get<bool>();
          continue;
        }
        auto field = c.type_->fields.find(key);
        if (field == c.type_->fields.end()) return false;
        field->second.set(c, value, PlainValueContext());
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool Scene::KeepSpares(const Template& resource, Resources& resources, int count) {
  if (!Poolable(resource.root, registry_)) return false;
  int have = 0;
  for (auto& slot : slots_)
    if (slot->source == &resource) ++have;
  if (have >= count) return true;
  if (!blocks_) blocks_ = std::make_shared<BlockCache>();
  const std::uint64_t sequence = nextSequence_, transformEpoch = transformEpoch_, hierarchyEpoch = hierarchyEpoch_;
  const std::size_t moved = moved_.size();
  bool kept = true;
  for (; have < count && kept; ++have) {
    auto slot = std::make_unique<InstanceSlot>();
    slot->source = &resource;
    building_ = slot.get();
    try {
      SceneBuilder builder(*this, resources);
      builder.SetInstantiating();
      GameObject& built = builder.Build(resource.root, nullptr, resource.file.string());
      builder.Finish();
      built.resourcePath_ = resource.path;
      kept = ReadTemplate(built, resource.root);
    } catch (...) {
      kept = false;
    }
    building_ = nullptr;
    if (slot->object) Park(*slot->object);  // a spare that failed goes with its slot
    if (kept) slots_.push_back(std::move(slot));
  }
  // The spares were never part of the scene.
  nextSequence_ = sequence;
  transformEpoch_ = transformEpoch;
  hierarchyEpoch_ = hierarchyEpoch;
  while (moved_.size() > moved) moved_.pop_back();
  if (!kept) return false;
  // Two blocks a spare: a new owner is made before the last use's block is let go.
  blocks_->Reserve(2 * static_cast<std::size_t>(count));
  journal_.Keep("instantiate");
  journal_.Keep("destroy");
  journal_.Keep(resource.path);
  KeepTexts(journal_, resource.root);
  return true;
}

GameObject* Scene::TakeSpare(const Template& resource) {
  InstanceSlot* slot = nullptr;
  for (auto& s : slots_)
    if (s->source == &resource && s->resting) {
      slot = s.get();
      break;
    }
  if (!slot) return nullptr;
  GameObject& o = *slot->object;
  const nlohmann::json& desc = resource.root;
  // Creation numbers as a build hands them out: the object's, then its components' in order.
  o.sequence_ = nextSequence_++;
  for (auto& c : o.components_) {
    c->sequence_ = nextSequence_++;
    c->awoken_ = c->started_ = c->enableNotified_ = c->startQueued_ = false;
  }
  auto name = desc.find("name");
  if (name == desc.end()) o.name_ = "GameObject";
  else if (o.name_ != name->get_ref<const std::string&>()) o.name_ = name->get_ref<const std::string&>();
  static const std::string kUntagged = "Untagged";
  auto tag = desc.find("tag");
  const std::string& wantTag = tag == desc.end() ? kUntagged : tag->get_ref<const std::string&>();
  if (o.tag_ != wantTag) o.tag_ = wantTag;
  auto active = desc.find("active");
  o.active_ = active == desc.end() || active->get<bool>();
  o.activeInHierarchy_ = o.active_;
  o.pendingDestroy_ = false;
  o.parent_ = nullptr;
  o.children_.clear();
  o.nextChildKey_ = 0;
  o.childKey_ = 0;
  o.transform_.moved_ = false;
  slot->resting = false;
  slot->node.key() = o.sequence_;
  slot->node.mapped() = slot->Own(blocks_);
  objects_.insert(objects_.end(), std::move(slot->node));
  byName_[o.name_].insert(std::move(slot->name));
  byTag_[o.tag_].insert(std::move(slot->tag));
  ReadTemplate(o, desc);  // read once already when the spare was made
  return &o;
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
