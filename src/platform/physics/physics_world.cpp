// The Bullet world behind PhysicsWorld: building actors from colliders and bodies, keeping them in
// step with the scene's transforms, and turning contact manifolds into trigger and collision
// events. Requirements: events in creation order, never delivered while Bullet iterates; no
// iteration over anything ordered by pointer values (runs must repeat bit for bit).

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/core/journal.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/physics/physics_internal.h"

namespace cw {

namespace {
bool FinitePlacement(Vec3 p, Quat q) {
  for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
    if (!std::isfinite(v)) return false;
  return true;
}

// One line per object, however many frames it stays broken.
void RefuseNonFinite(Services& services, const Actor& a) {
  static std::set<std::uint64_t> told;
  if (!a.object || !told.insert(a.object->sequence()).second) return;
  services.Log("physics: '" + a.object->name() + "' has a non-finite position or rotation; it keeps its last place");
}
}  // namespace

namespace {
// A new contact counts once the shapes really touch; it then lasts while the manifold keeps points
// (Bullet drops them past its breaking threshold), so resting contacts do not flicker.
constexpr float kTouchDistance = 0.001f;
}  // namespace

int CollisionMaskOf(int group) {
  constexpr int kBodies = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
  constexpr int kAgents = kGroupAgent | kGroupAgentTrigger;
  constexpr int kStatics = kGroupStatic | kGroupHeardStatic;
  switch (group) {
    case kGroupStatic: return kBodies;
    case kGroupHeardStatic: return kBodies | kAgents;
    case kGroupDynamic:
    case kGroupKinematic:
    case kGroupBodyTrigger: return kStatics | kBodies | kAgents | kGroupCharacter | kGroupTrigger;
    case kGroupCharacter: return kBodies | kAgents | kGroupTrigger;
    case kGroupTrigger: return kBodies | kAgents | kGroupCharacter;
    case kGroupAgent:
    case kGroupAgentTrigger: return kGroupHeardStatic | kBodies | kGroupCharacter | kGroupTrigger;
    default: return 0;
  }
}

namespace {
// Whether any component of the object has a contact hook; read when its collider is placed.
bool HearsContacts(const GameObject& o) {
  for (const auto& k : o.components())
    if (k->type().hooks & kHookContacts) return true;
  return false;
}
bool SteeredByNavigation(const GameObject& o) {
  for (const auto& k : o.components())
    if (k->type().steersObject) return true;
  return false;
}
}  // namespace

Vec3 WorldScale(const GameObject& object) {
  Vec3 s{1};
  for (const GameObject* o = &object; o; o = o->parent()) s *= o->transform().localScale();
  return s;
}

Collider* Actor::ColliderAt(int childIndex) const {
  if (kind != Kind::kBody) return colliders.empty() ? nullptr : colliders.front();
  if (plain) return children.front();
  return childIndex >= 0 && childIndex < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(childIndex)]
                                                                          : nullptr;
}

// --- StepWorld -----------------------------------------------------------------------------------

void StepWorld::updateAabbs() {
  // In the world's own order, as Bullet's walk goes: the broad phase's tree, and so the order of
  // contact pairs, depends on the order bounds are updated in.
  for (std::size_t i = 1; i < movers_.size(); ++i)
    for (std::size_t j = i; j > 0 && movers_[j - 1]->getWorldArrayIndex() > movers_[j]->getWorldArrayIndex(); --j)
      std::swap(movers_[j - 1], movers_[j]);
  for (btCollisionObject* o : movers_)
    if (getForceUpdateAllAabbs() || o->isActive()) updateSingleAabb(o);
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (btCollisionObject* o : movers_)
    if (btRigidBody* body = btRigidBody::upcast(o); body && body->getActivationState() != ISLAND_SLEEPING &&
                                                     body->isKinematicObject())
      body->saveKinematicState(timeStep);
}

// Islands group dynamic bodies for the solver and for sleeping. Statics and kinematic bodies never
// join one, so with no dynamic body there is nothing to group, and Bullet's two walks over every
// object to find that out are skipped; the empty union leaves the solver no island to visit.
void StepWorld::calculateSimulationIslands() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) {
      btDiscreteDynamicsWorld::calculateSimulationIslands();
      return;
    }
  getSimulationIslandManager()->initUnionFind(0);
}

// --- PhysicsWorld --------------------------------------------------------------------------------

bool BulletMemoryListsInstalled();  // bullet_memory.cpp
void TopUpBulletMemory();

PhysicsWorld::PhysicsWorld(Services& services) : services_(services), impl_(std::make_unique<Impl>(services)) {
  static_cast<void>(BulletMemoryListsInstalled());
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Reset() { impl_->Destroy(); }

void PhysicsWorld::Step(float fixedDt) {
  Impl& w = *impl_;
  if (!services_.hasScene()) return;
  // 1. Game code's moves and new colliders into Bullet.
  w.Prepare();
  // 2. One step of the size the frame already took.
  w.world->stepSimulation(fixedDt, 0);
  // 3. Bodies back to their transforms; then the contacts this step saw.
  w.WriteBackBodies();
  w.CollectContacts();
}

void PhysicsWorld::DeliverEvents() {
  Impl& w = *impl_;
  // Swapped out first: the hooks may move and query, which queues more for the next delivery.
  w.delivering.swap(w.events);
  w.deliveringHits.swap(w.hits);
  auto& events = w.delivering;
  auto& hits = w.deliveringHits;

  auto notify = [](Collider* c, auto&& call) {
    GameObject* objects[2] = {&c->gameObject(), nullptr};
    if (Rigidbody* body = c->attachedRigidbody(); body && &body->gameObject() != objects[0])
      objects[1] = &body->gameObject();
    for (GameObject* o : objects) {
      if (!o) continue;
      const auto& components = o->components();
      const std::size_t count = components.size();
      for (std::size_t i = 0; i < count && i < components.size(); ++i)
        if (Component* k = components[i].get(); k->isActiveAndEnabled()) call(*k);
    }
  };
  for (const PhysicsEvent& e : events) {
    if (!e.a || !e.b) continue;  // a side was destroyed by an earlier hook
    switch (e.kind) {
      case PhysicsEvent::Kind::kTriggerEnter:
        notify(e.a, [&](Component& k) { k.OnTriggerEnter(*e.b); });
        notify(e.b, [&](Component& k) { k.OnTriggerEnter(*e.a); });
        break;
      case PhysicsEvent::Kind::kTriggerExit:
        notify(e.a, [&](Component& k) { k.OnTriggerExit(*e.b); });
        notify(e.b, [&](Component& k) { k.OnTriggerExit(*e.a); });
        break;
      case PhysicsEvent::Kind::kCollisionEnter: {
        const Collision ofA{e.b, &e.b->gameObject(), e.point, e.normal, e.relativeVelocity};
        const Collision ofB{e.a, &e.a->gameObject(), e.point, -e.normal, -e.relativeVelocity};
        notify(e.a, [&](Component& k) { k.OnCollisionEnter(ofA); });
        notify(e.b, [&](Component& k) { k.OnCollisionEnter(ofB); });
        break;
      }
    }
  }
  std::sort(hits.begin(), hits.end(), [](const QueuedHit& x, const QueuedHit& y) {
    return std::pair(x.objectSequence, x.order) < std::pair(y.objectSequence, y.order);
  });
  for (const QueuedHit& h : hits) {
    if (!h.hit.controller) continue;
    GameObject& o = h.hit.controller->gameObject();
    const auto& components = o.components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i)
      if (Component* k = components[i].get(); k->isActiveAndEnabled()) k->OnControllerColliderHit(h.hit);
  }
  events.clear();
  hits.clear();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// --- Lifetime ------------------------------------------------------------------------------------

PhysicsWorld::Impl::~Impl() { Destroy(); }

namespace {
// The solver with room for a step's contacts made up front: its pools only ever grow, so the
// first pile-up in play (a catch camera falling among the boxes) would otherwise take heap.
class ReadySolver : public btSequentialImpulseConstraintSolver {
 public:
  explicit ReadySolver(int contacts) {
    m_tmpSolverBodyPool.reserve(contacts);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
  }
};
constexpr int kSolverContactsReserved = 256;
}  // namespace

void PhysicsWorld::Impl::Create() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<ReadySolver>(kSolverContactsReserved);
  world = std::make_unique<StepWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(gravity));
  // Statics are bounded when added and when moved, not every step.
  world->setForceUpdateAllAabbs(false);
  // Room for a ray walk's pending nodes (a tree's depth and one), so a ray takes no heap mid-game.
  rayStack.reserve(128);
  // Room for a capsule's hits of a move, so the first wall met in play takes no heap.
  for (auto& buffer : moveHits) buffer.reserve(kMoveHitsReserved);
  hits.reserve(kMoveHitsReserved);
  deliveringHits.reserve(kMoveHitsReserved);
  spareActors.reserve(kSpareActors);
  // The first contacts of a body in play (a catch camera falling) take no heap either.
  candidates.reserve(kContactsReserved);
  contacts.reserve(kContactsReserved);
  touching.reserve(kContactsReserved);
  fresh.reserve(kContactsReserved);
  events.reserve(kContactsReserved);
  delivering.reserve(kContactsReserved);
}

void PhysicsWorld::Impl::Destroy() {
  passed.clear();
  actors.ForEach([this](Actor& a) { RemoveFromBullet(a); });
  actors.Clear();
  spareActors.clear();
  placedBy.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  // Components normally left with their scene; anything still alive starts over.
  knownColliders.ForEach([](Collider& c) {
    delete c.internal;
    c.internal = nullptr;
  });
  knownBodies.ForEach([](Rigidbody& b) {
    delete b.internal;
    b.internal = nullptr;
  });
  knownColliders.Clear();
  knownBodies.Clear();
  colliders.Clear();
  bodies.Clear();
  contacts.clear();
  events.clear();
  hits.clear();
  dirty = false;
  roomMade = false;
  settingsRead = false;
  syncedEpoch = 0;
  syncedHierarchy = 0;
  nextId = 1;
  nextSerial = 1;
  nextHitOrder = 1;
  gravity = Vec3(0, -9.81f, 0);
}

void PhysicsWorld::Impl::Prepare(bool bodySettings) {
  if (!services.hasScene()) return;
  if (!world) Create();
  actors.Squeeze();
  colliders.Squeeze();
  bodies.Squeeze();
  knownColliders.Squeeze();
  knownBodies.Squeeze();
  if (!settingsRead) {
    settingsRead = true;
    const auto& settings = services.scene().settings();
    if (auto it = settings.find("gravity"); it != settings.end()) {
      if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
        gravity = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
      else
        services.Log("scene setting 'gravity' must be [x, y, z] in m/s^2; using (0, -9.81, 0)");
      world->setGravity(ToBt(gravity));
    }
  }
  if (bodySettings) CheckBodySettings();
  SyncFromTransforms();
  if (dirty) {
    dirty = false;
    PlacePending();
    // The scene's first placement is its load's last step: room is made now for what play adds
    // later (a catch camera's body), so that takes no heap.
    if (!roomMade) {
      roomMade = true;
      TopUpBulletMemory();
      for (std::size_t i = spareActors.size(); i < kReadyActors; ++i) {
        auto a = std::make_unique<Actor>();
        a->colliders.reserve(kReadyColliders);
        a->children.reserve(kReadyColliders);
        a->childShapes.reserve(kReadyColliders);
        spareActors.push_back(std::move(a));
      }
      colliders.Reserve(colliders.span() + kReadyActors);
      actors.Reserve(actors.span() + kReadyActors);
      bodies.Reserve(bodies.span() + kReadyActors);
      knownBodies.Reserve(knownBodies.span() + kReadyActors);
      knownColliders.Reserve(knownColliders.span() + kReadyActors);
    }
  }
}

// --- Registration --------------------------------------------------------------------------------

Collider::Internal& PhysicsWorld::Impl::StateOf(Collider& c) {
  if (!c.internal) {
    c.internal = new Collider::Internal;
    c.internal->world = this;
    c.internal->id = nextId++;
    c.internal->character = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.internal->standsAlone = c.internal->character || dynamic_cast<MeshCollider*>(&c) != nullptr;
    knownColliders.Add(&c);
  }
  return *c.internal;
}

Rigidbody::Internal& PhysicsWorld::Impl::StateOf(Rigidbody& b) {
  if (!b.internal) {
    b.internal = new Rigidbody::Internal;
    b.internal->world = this;
    knownBodies.Add(&b);
  }
  return *b.internal;
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
  auto& s = StateOf(c);
  if (s.inWorld) return;
  s.inWorld = true;
  s.actor = nullptr;
  colliders.Add(&c);
  dirty = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
  if (!c.internal || !c.internal->inWorld) return;
  c.internal->inWorld = false;
  colliders.Remove(&c);
  DetachFromActor(c);
  // Its contacts stay until the next step: back by then, it reports nothing new; still gone, the
  // pair is dropped without an exit.
}

void PhysicsWorld::Impl::ForgetCollider(Collider& c) {
  if (!c.internal) return;
  RemoveCollider(c);
  std::erase_if(contacts, [&](const ContactPair& p) { return p.a == &c || p.b == &c; });
  std::erase_if(passed, [&](const auto& p) { return p.first == &c || p.second == &c; });
  std::erase_if(events, [&](const PhysicsEvent& e) { return e.a == &c || e.b == &c; });
  auto hitOf = [&](const QueuedHit& h) { return h.hit.collider == &c || static_cast<Collider*>(h.hit.controller) == &c; };
  std::erase_if(hits, hitOf);
  // Mid-delivery: what is left of the batch skips it.
  for (PhysicsEvent& e : delivering)
    if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
  for (QueuedHit& h : deliveringHits)
    if (hitOf(h)) h.hit.controller = nullptr;
  knownColliders.Remove(&c);
  delete c.internal;
  c.internal = nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& b) {
  auto& s = StateOf(b);
  if (s.inWorld) return;
  s.inWorld = true;
  bodies.Add(&b);
  auto actor = NewActor();
  actor->kind = Actor::Kind::kBody;
  actor->object = &b.gameObject();
  actor->body = &b;
  actor->rebuild = true;
  s.actor = actor.get();
  actors.Add(std::move(actor));
  Track(*s.actor);
  // Colliders already in the world that now belong to this body move over to it; only its own
  // subtree can hold them.
  std::vector<GameObject*>& subtree = subtreeScratch;
  subtree.assign(1, &b.gameObject());
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (GameObject* child : subtree[i]->children()) subtree.push_back(child);
    for (auto& k : subtree[i]->components())
      if (auto* c = dynamic_cast<Collider*>(k.get());
          c && c->internal && c->internal->inWorld && c->internal->actor && OwnerBody(*c) == &b &&
          c->internal->actor->body != &b)
        DetachFromActor(*c);
  }
  dirty = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& b) {
  if (!b.internal || !b.internal->inWorld) return;
  b.internal->inWorld = false;
  bodies.Remove(&b);
  std::vector<Actor*>& gone = goneScratch;
  gone.clear();
  actors.ForEach([&](Actor& a) {
    if (a.body == &b) gone.push_back(&a);
  });
  for (Actor* a : gone) DestroyActor(a);
  gone.clear();
  b.internal->actor = nullptr;
  dirty = true;
}

void PhysicsWorld::Impl::ForgetBody(Rigidbody& b) {
  if (!b.internal) return;
  RemoveBody(b);
  knownBodies.Remove(&b);
  delete b.internal;
  b.internal = nullptr;
}

void PhysicsWorld::Impl::RebuildCollider(Collider& c) {
  if (!c.internal || !c.internal->inWorld) return;
  DetachFromActor(c);
  dirty = true;
}

void PhysicsWorld::Impl::DetachFromActor(Collider& c) {
  Actor* a = c.internal->actor;
  c.internal->actor = nullptr;
  if (!a) return;
  if (a->kind == Actor::Kind::kBody) {
    a->colliders.erase(std::remove(a->colliders.begin(), a->colliders.end(), &c), a->colliders.end());
    a->rebuild = true;
    dirty = true;
  } else {
    DestroyActor(a);
  }
}

void PhysicsWorld::Impl::DestroyActor(Actor* a) {
  RemoveFromBullet(*a);
  Untrack(*a);
  for (Collider* c : a->colliders)
    if (c->internal && c->internal->actor == a) {
      c->internal->actor = nullptr;
      if (c->internal->inWorld) dirty = true;  // placed again on its own
    }
  if (a->kind == Actor::Kind::kBody && a->body->internal && a->body->internal->actor == a) a->body->internal->actor = nullptr;
  std::unique_ptr<Actor> owned = actors.Release(a);
  if (!owned || spareActors.size() >= kSpareActors) return;
  // In the order its destructor would let them go; the lists keep their room.
  owned->motion.reset();
  owned->mesh.reset();
  owned->childShapes.clear();
  owned->shape.reset();
  owned->bullet.reset();
  spareActors.push_back(std::move(owned));
}

std::unique_ptr<Actor> PhysicsWorld::Impl::NewActor() {
  if (spareActors.empty()) return std::make_unique<Actor>();
  std::unique_ptr<Actor> a = std::move(spareActors.back());
  spareActors.pop_back();
  // As a new one, but for the room of its lists.
  std::vector<Collider*> colliders = std::move(a->colliders), children = std::move(a->children);
  std::vector<std::unique_ptr<btCollisionShape>> childShapes = std::move(a->childShapes);
  *a = Actor{};
  colliders.clear();
  children.clear();
  a->colliders = std::move(colliders);
  a->children = std::move(children);
  a->childShapes = std::move(childShapes);
  return a;
}

// --- Building ------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::Impl::OwnerBody(const Collider& c) const {
  // Meshes are static only; a capsule is its own kinematic thing.
  if (c.internal ? c.internal->standsAlone
                 : dynamic_cast<const CharacterController*>(&c) || dynamic_cast<const MeshCollider*>(&c))
    return nullptr;
  Rigidbody* b = c.attachedRigidbody();
  return b && b->internal && b->internal->inWorld && b->internal->actor ? b : nullptr;
}

void PhysicsWorld::Impl::PlacePending() {
  for (std::size_t i = 0; i < colliders.span(); ++i)
    if (Collider* c = colliders[i]; c && !c->internal->actor) PlaceCollider(*c);
  for (std::size_t i = 0; i < actors.span(); ++i)
    if (Actor* a = actors[i].get(); a && a->kind == Actor::Kind::kBody && a->rebuild) BuildBody(*a);
}

void PhysicsWorld::Impl::PlaceCollider(Collider& c) {
  Rigidbody* body = OwnerBody(c);
  if (body && !c.internal->character && !c.isTrigger) {
    Actor* owner = body->internal->actor;
    owner->colliders.push_back(&c);
    owner->rebuild = true;
    c.internal->actor = owner;
    return;
  }
  auto actor = NewActor();
  actor->object = &c.gameObject();
  actor->colliders.push_back(&c);
  if (c.internal->character) {
    actor->kind = Actor::Kind::kCharacter;
  } else if (c.isTrigger) {
    actor->kind = Actor::Kind::kTrigger;
    actor->body = body;
  } else {
    actor->kind = Actor::Kind::kStatic;
  }
  Actor& placed = *actor;
  c.internal->actor = &placed;
  actors.Add(std::move(actor));
  Track(placed);
  BuildSingle(placed);
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(Collider& c, Vec3 scale, Actor& owner) {
  const Vec3 s = glm::abs(scale);
  const float tiny = 1e-4f;
  if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
    const float r = cc->worldRadius();
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, cc->worldHeight() - 2 * r));
  }
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    const Vec3 half = glm::max(glm::abs(box->size) * 0.5f * s, Vec3(tiny));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
  }
  if (auto* sphere = dynamic_cast<SphereCollider*>(&c))
    return std::make_unique<btSphereShape>(std::max(tiny, std::abs(sphere->radius) * std::max({s.x, s.y, s.z})));
  if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
    const float r = std::max(tiny, std::abs(capsule->radius) * std::max(s.x, s.z));
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, std::abs(capsule->height) * s.y - 2 * r));
  }
  if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    const auto& v = mesh->vertices;
    const auto& t = mesh->triangles;
    const bool valid = !t.empty() && t.size() % 3 == 0 &&
                       std::all_of(t.begin(), t.end(), [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < v.size(); });
    if (!valid) {
      services.Log("MeshCollider on '" + c.gameObject().name() +
                 "': needs triangles as index triples into vertices; the collider is left out");
      return nullptr;
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < t.size(); i += 3)
      triangles->addTriangle(ToBt(v[static_cast<std::size_t>(t[i])] * scale), ToBt(v[static_cast<std::size_t>(t[i + 1])] * scale),
                             ToBt(v[static_cast<std::size_t>(t[i + 2])] * scale));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    owner.mesh = std::move(triangles);
    return shape;
  }
  return nullptr;
}

void PhysicsWorld::Impl::BuildSingle(Actor& a) {
  Collider& c = *a.colliders.front();
  a.placedScale = WorldScale(*a.object);
  a.shape = MakeShape(c, a.placedScale, a);
  if (!a.shape) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(a.shape.get());
  object->setUserPointer(&a);
  int flags = object->getCollisionFlags();
  switch (a.kind) {
    case Actor::Kind::kStatic:
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      a.group = HearsContacts(*a.object) ? kGroupHeardStatic : kGroupStatic;
      // Asleep, as Bullet keeps static bodies: no bounds update or contacts with sleepers each step.
      object->setActivationState(ISLAND_SLEEPING);
      break;
    case Actor::Kind::kTrigger:
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE |
               (a.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
      a.group = !a.body                                ? kGroupTrigger
                : SteeredByNavigation(a.body->gameObject()) ? kGroupAgentTrigger
                                                            : kGroupBodyTrigger;
      break;
    case Actor::Kind::kCharacter:
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      a.group = kGroupCharacter;
      break;
    case Actor::Kind::kBody: break;
  }
  object->setCollisionFlags(flags);
  if (a.kind != Actor::Kind::kStatic) object->setActivationState(DISABLE_DEACTIVATION);
  PlacementOf(a, a.placedPosition, a.placedRotation);
  if (!FinitePlacement(a.placedPosition, a.placedRotation)) {
    RefuseNonFinite(services, a);
    a.placedPosition = Vec3(0);  // until a finite place comes in
    a.placedRotation = kIdentity;
  }
  object->setWorldTransform(btTransform(ToBt(a.placedRotation), ToBt(a.placedPosition)));
  a.bullet = std::move(object);
  AddToBullet(a);
}

void PhysicsWorld::Impl::BuildBody(Actor& a) {
  Rigidbody& rb = *a.body;
  auto& state = *rb.internal;
  Vec3 linear = state.pendingVelocity, angular = state.pendingAngular;
  if (btRigidBody* old = a.rigidBody(); old && !a.kinematic) {
    linear = ToVec(old->getLinearVelocity());
    angular = ToVec(old->getAngularVelocity());
  }
  RemoveFromBullet(a);
  a.bullet.reset();
  a.motion.reset();
  a.shape.reset();
  a.childShapes.clear();
  a.children.clear();

  // 1. The compound of its colliders, placed relative to the body's origin.
  Vec3 bodyPos = a.object->transform().position();
  Quat bodyRot = a.object->transform().rotation();
  if (!FinitePlacement(bodyPos, bodyRot)) {
    RefuseNonFinite(services, a);
    bodyPos = Vec3(0);  // until a finite place comes in
    bodyRot = kIdentity;
  }
  const Quat toLocal = glm::inverse(bodyRot);
  auto compound = std::make_unique<btCompoundShape>();
  for (Collider* c : a.colliders) {
    auto child = MakeShape(*c, WorldScale(c->gameObject()), a);
    if (!child) continue;
    const Vec3 at = c->transform().TransformPoint(c->center);
    const btTransform local(ToBt(toLocal * c->transform().rotation()), ToBt(toLocal * (at - bodyPos)));
    compound->addChildShape(local, child.get());
    a.childShapes.push_back(std::move(child));
    a.children.push_back(c);
  }
  // A body without colliders still moves; it just touches nothing.
  if (a.children.empty()) a.childShapes.push_back(std::make_unique<btSphereShape>(0.05f));
  a.kinematic = rb.isKinematic;
  a.plain = a.kinematic && a.children.size() == 1;
  a.offset = a.plain ? compound->getChildTransform(0) : btTransform::getIdentity();
  btCollisionShape* shape = a.children.empty() ? a.childShapes.back().get() : compound.get();
  if (a.plain) {
    compound->removeChildShapeByIndex(0);
    a.shape = std::move(a.childShapes.front());
    a.childShapes.clear();
    shape = a.shape.get();
  } else if (!a.children.empty()) {
    a.shape = std::move(compound);
  }

  // 2. Mass, kinematic switch, gravity, damping.
  const float mass = a.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!a.kinematic) shape->calculateLocalInertia(mass, inertia);
  const btTransform placed = a.BulletPose(btTransform(ToBt(bodyRot), ToBt(bodyPos)));
  a.motion = std::make_unique<btDefaultMotionState>(placed);
  btRigidBody::btRigidBodyConstructionInfo info(mass, a.motion.get(), shape, inertia);
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(&a);
  auto damping = [](float drag) { return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f); };
  body->setDamping(damping(rb.drag), damping(rb.angularDrag));
  if (a.kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (!a.kinematic && !a.children.empty()) {
    // Small, fast bodies (dropped items) must not tunnel through thin floors.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = (hi - lo) * 0.5f;
    const float r = std::min({ext.x(), ext.y(), ext.z()});
    body->setCcdMotionThreshold(r * 0.5f);
    body->setCcdSweptSphereRadius(r * 0.4f);
  }
  a.agent = a.kinematic && SteeredByNavigation(*a.object);
  a.group = a.agent ? kGroupAgent : a.kinematic ? kGroupKinematic : kGroupDynamic;
  a.bullet = std::move(body);
  a.placedPosition = bodyPos;
  a.placedRotation = bodyRot;
  a.placedScale = WorldScale(*a.object);
  AddToBullet(a);
  btRigidBody* added = a.rigidBody();
  if (!rb.useGravity) added->setGravity(btVector3(0, 0, 0));
  if (!a.kinematic) {
    added->setLinearVelocity(ToBt(linear));
    added->setAngularVelocity(ToBt(angular));
  }
  state.pendingVelocity = state.pendingAngular = Vec3(0);
  state.appliedMass = rb.mass;
  state.appliedKinematic = rb.isKinematic;
  state.appliedGravity = rb.useGravity;
  state.appliedDrag = rb.drag;
  state.appliedAngularDrag = rb.angularDrag;
  a.rebuild = false;
}

void PhysicsWorld::Impl::CheckBodySettings() {
  bodies.ForEach([this](Rigidbody& b) {
    const auto& s = *b.internal;
    if (!s.actor || s.actor->rebuild) return;
    if (s.appliedMass != b.mass || s.appliedKinematic != b.isKinematic || s.appliedGravity != b.useGravity ||
        s.appliedDrag != b.drag || s.appliedAngularDrag != b.angularDrag) {
      s.actor->rebuild = true;
      dirty = true;
    }
  });
}

void PhysicsWorld::Impl::AddToBullet(Actor& a) {
  if (!a.bullet || a.inBullet || !world) return;
  const bool empty = a.kind == Actor::Kind::kBody && a.children.empty();
  const int mask = empty ? 0 : CollisionMaskOf(a.group);
  if (auto* body = a.rigidBody()) {
    world->addRigidBody(body, a.group, mask);
  } else {
    world->addCollisionObject(a.bullet.get(), a.group, mask);
    // With the contact margin, as a step would bound it; statics are not bounded again unless moved.
    world->updateSingleAabb(a.bullet.get());
  }
  if (a.kind != Actor::Kind::kStatic) world->AddMover(a.bullet.get());
  a.inBullet = true;
  Changed(a, a.bullet->getWorldTransform());
}

void PhysicsWorld::Impl::Changed(const Actor& a, const btTransform& t, const btTransform* also) {
  Change& c = changes[revision % kChangeLog];
  ++revision;
  c.revision = revision;
  c.actor = &a;
  const btCollisionShape* shape = a.bullet ? a.bullet->getCollisionShape() : nullptr;
  if (!shape) {  // bounds unknown: everywhere
    c.lo.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    c.hi.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    return;
  }
  shape->getAabb(t, c.lo, c.hi);
  if (also) {
    btVector3 lo, hi;
    shape->getAabb(*also, lo, hi);
    c.lo.setMin(lo);
    c.hi.setMax(hi);
  }
}

bool PhysicsWorld::Impl::ChangedNear(std::uint64_t since, const Actor* self, const btVector3& lo, const btVector3& hi) const {
  if (since > revision) return true;
  if (revision - since > kChangeLog) return true;
  for (std::uint64_t r = since + 1; r <= revision; ++r) {
    const Change& c = changes[(r - 1) % kChangeLog];
    if (c.actor != self && TestAabbAgainstAabb2(lo, hi, c.lo, c.hi)) return true;
  }
  return false;
}

void PhysicsWorld::Impl::RemoveFromBullet(Actor& a) {
  if (!a.inBullet || !world) return;
  if (a.kind != Actor::Kind::kStatic) world->RemoveMover(a.bullet.get());
  Changed(a, a.bullet->getWorldTransform());
  if (auto* body = a.rigidBody())
    world->removeRigidBody(body);
  else
    world->removeCollisionObject(a.bullet.get());
  a.inBullet = false;
}

// --- Transforms ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::PlacementOf(const Actor& a, Vec3& position, Quat& rotation) const {
  if (a.kind == Actor::Kind::kBody) {
    position = a.object->transform().position();
    rotation = a.object->transform().rotation();
  } else if (a.kind == Actor::Kind::kCharacter) {
    position = static_cast<const CharacterController*>(a.colliders.front())->worldCenter();
    rotation = kIdentity;
  } else {
    const Collider& c = *a.colliders.front();
    position = c.transform().TransformPoint(c.center);
    rotation = c.transform().rotation();
  }
}

void PhysicsWorld::Impl::Track(Actor& a) {
  a.serial = nextSerial++;
  Actor*& head = placedBy[a.object];
  a.nextOnObject = head;
  head = &a;
}

void PhysicsWorld::Impl::Untrack(Actor& a) {
  auto it = placedBy.find(a.object);
  if (it == placedBy.end()) return;
  for (Actor** link = &it->second; *link; link = &(*link)->nextOnObject)
    if (*link == &a) {
      *link = a.nextOnObject;
      break;
    }
  a.nextOnObject = nullptr;
}

// Colliders re-parented onto or off a body are placed again.
void PhysicsWorld::Impl::ResolveOwners() {
  colliders.ForEach([this](Collider& c) {
    Actor* a = c.internal->actor;
    if (!a || a->kind == Actor::Kind::kCharacter) return;
    if (OwnerBody(c) != a->body) {
      DetachFromActor(c);
      dirty = true;
    }
  });
}

void PhysicsWorld::Impl::SyncFromTransforms() {
  Scene& scene = services.scene();
  if (syncedHierarchy != scene.hierarchyEpoch()) {
    syncedHierarchy = scene.hierarchyEpoch();
    ResolveOwners();
  }
  if (syncedEpoch == scene.transformEpoch()) return;
  syncedEpoch = scene.transformEpoch();
  // 1. The actors of the objects that moved, in creation order as a full walk would visit them.
  scene.DrainMoved([this](GameObject& o) {
    auto it = placedBy.find(&o);
    if (it == placedBy.end()) return;
    for (Actor* a = it->second; a; a = a->nextOnObject)
      if (!a->queued) {
        a->queued = true;
        resync.push_back(a);
      }
  });
  if (resync.empty()) return;
  std::sort(resync.begin(), resync.end(), [](const Actor* x, const Actor* y) { return x->serial < y->serial; });
  // 2. Scale changes rebuild; moves by game code move (dynamic bodies: teleport).
  for (Actor* a : resync) {
    a->queued = false;
    if (!a->bullet || a->rebuild) continue;
    if (WorldScale(*a->object) != a->placedScale) {
      rescaled.push_back(a);
      continue;
    }
    Vec3 p;
    Quat r;
    PlacementOf(*a, p, r);
    if (p != a->placedPosition || r != a->placedRotation) MoveActor(*a, p, r);
  }
  resync.clear();
  for (Actor* a : rescaled) {
    if (a->kind == Actor::Kind::kBody)
      a->rebuild = true;
    else
      DestroyActor(a);
    dirty = true;
  }
  rescaled.clear();
}

void PhysicsWorld::Impl::MoveActor(Actor& a, Vec3 position, Quat rotation) {
  // A NaN poisons Bullet's broad phase for everyone: the actor keeps its last good place.
  if (!FinitePlacement(position, rotation)) {
    RefuseNonFinite(services, a);
    return;
  }
  const btTransform t = a.BulletPose(btTransform(ToBt(rotation), ToBt(position)));
  const btTransform was = a.bullet->getWorldTransform();
  Changed(a, t, &was);
  if (a.inBullet && a.kind != Actor::Kind::kTrigger)
    SweepTriggers(a, a.BulletPose(btTransform(ToBt(a.placedRotation), ToBt(a.placedPosition))), t);
  // Sleepers both where it leaves (a shelf pulled from under a crate) and where it arrives.
  const bool wakes = a.inBullet && (a.kind != Actor::Kind::kBody || a.kinematic) && a.kind != Actor::Kind::kTrigger;
  if (wakes) WakeBodiesNear(*a.bullet);
  a.bullet->setWorldTransform(t);
  if (btRigidBody* body = a.rigidBody()) {
    a.motion->setWorldTransform(t);
    // A kinematic body keeps its previous pose as the interpolation start, so Bullet derives the
    // velocity it pushes dynamic bodies with; a dynamic one is teleported.
    if (!a.kinematic) {
      body->setInterpolationWorldTransform(t);
      body->activate(true);
    }
  }
  if (a.inBullet) world->updateSingleAabb(a.bullet.get());
  if (wakes) WakeBodiesNear(*a.bullet);
  a.placedPosition = position;
  a.placedRotation = rotation;
}

// Wakes the sleeping dynamic bodies whose bounds meet the moved one's, padded. The few sleepers
// are tested straight from the list of movers, each as the broad phase's tree search would meet
// it (its leaf's volume, then its own bounds), not by a search of the whole tree.
void PhysicsWorld::Impl::WakeBodiesNear(const btCollisionObject& moved) {
  const auto& movers = world->getNonStaticRigidBodies();
  bool anyAsleep = false;
  for (int i = 0; i < movers.size() && !anyAsleep; ++i)
    anyAsleep = !movers[i]->isStaticOrKinematicObject() && !movers[i]->isActive();
  if (!anyAsleep) return;
  btVector3 lo, hi;
  moved.getCollisionShape()->getAabb(moved.getWorldTransform(), lo, hi);
  const btVector3 margin(0.5f, 0.5f, 0.5f);
  lo -= margin;
  hi += margin;
  const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
  for (int i = 0; i < movers.size(); ++i) {
    btRigidBody* body = movers[i];
    if (body->isStaticOrKinematicObject() || body->isActive()) continue;
    const auto* proxy = static_cast<const btDbvtProxy*>(body->getBroadphaseHandle());
    if (!proxy || !proxy->leaf || !Intersect(proxy->leaf->volume, bounds)) continue;
    const Actor* a = ActorOf(body);
    if (!a || a->rigidBody() != body || a->kinematic || !a->inBullet) continue;
    btVector3 blo, bhi;
    body->getAabb(blo, bhi);
    if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) body->activate(true);
  }
}

void PhysicsWorld::Impl::WriteBackBodies() {
  // Triggers carried by the bodies follow them at the next sync: their objects are marked moved.
  bodies.ForEach([this](Rigidbody& rb) {
    Actor* a = rb.internal->actor;
    btRigidBody* body = a ? a->rigidBody() : nullptr;
    if (!body || a->kinematic || !a->inBullet || !body->isActive()) return;
    const btTransform& t = body->getWorldTransform();
    const btTransform was(ToBt(a->placedRotation), ToBt(a->placedPosition));
    Changed(*a, t, &was);
    Transform& tr = a->object->transform();
    tr.SetPosition(ToVec(t.getOrigin()));
    tr.SetRotation(ToQuat(t.getRotation()));
    a->placedPosition = tr.position();
    a->placedRotation = tr.rotation();
  });
}

// --- Contacts and events -------------------------------------------------------------------------

PairKey PhysicsWorld::Impl::KeyOf(Collider* a, Collider* b) const {
  auto ka = std::pair(a->gameObject().sequence(), a->internal->id);
  auto kb = std::pair(b->gameObject().sequence(), b->internal->id);
  if (kb < ka) std::swap(ka, kb);
  return {ka.first, ka.second, kb.first, kb.second};
}

namespace {
Vec3 VelocityOf(const Actor& a) {
  if (const btRigidBody* body = a.rigidBody()) return ToVec(body->getLinearVelocity());
  auto* carried = a.kind == Actor::Kind::kTrigger && a.body ? PhysicsWorld::Impl::StateIf(*a.body) : nullptr;
  if (carried && carried->actor)
    if (const btRigidBody* carrier = carried->actor->rigidBody()) return ToVec(carrier->getLinearVelocity());
  if (a.kind == Actor::Kind::kCharacter) return static_cast<const CharacterController*>(a.colliders.front())->velocity();
  return Vec3(0);
}
}  // namespace

namespace {
const ContactPair* FindPair(const std::vector<ContactPair>& sorted, const PairKey& key) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key, [](const ContactPair& p, const PairKey& k) { return p.key < k; });
  return it != sorted.end() && it->key == key ? &*it : nullptr;
}
}  // namespace

void PhysicsWorld::Impl::CollectContacts() {
  // 1. Every manifold point that starts or continues a contact.
  candidates.clear();
  const int manifolds = dispatcher->getNumManifolds();
  int order = 0;
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    auto* a0 = static_cast<Actor*>(m->getBody0()->getUserPointer());
    auto* a1 = static_cast<Actor*>(m->getBody1()->getUserPointer());
    if (!a0 || !a1) continue;
    if (a0->body && a0->body == a1->body) continue;  // a body and the trigger it carries
    const bool trigger = a0->kind == Actor::Kind::kTrigger || a1->kind == Actor::Kind::kTrigger;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = a0->ColliderAt(pt.m_index0);
      Collider* c1 = a1->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || &c0->gameObject() == &c1->gameObject()) continue;
      const PairKey key = KeyOf(c0, c1);
      const bool known = FindPair(contacts, key) != nullptr;
      const float d = pt.getDistance();
      if (!known && !(trigger ? d < 0 : d <= kTouchDistance)) continue;
      const bool swapped = std::get<1>(key) != c0->internal->id;
      candidates.push_back(ContactCandidate{key, order++, known, swapped, swapped ? c1 : c0, swapped ? c0 : c1, a0, a1, &pt});
    }
  }
  // 2. One per pair, the first point met; new pairs are events.
  std::sort(candidates.begin(), candidates.end(), [](const ContactCandidate& x, const ContactCandidate& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  touching.clear();
  fresh.clear();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const ContactCandidate& c = candidates[i];
    if (i > 0 && candidates[i - 1].key == c.key) continue;
    const bool trigger = c.a0->kind == Actor::Kind::kTrigger || c.a1->kind == Actor::Kind::kTrigger;
    touching.push_back(ContactPair{c.key, c.a, c.b, trigger});
    if (c.known) continue;
    PhysicsEvent e{trigger ? PhysicsEvent::Kind::kTriggerEnter : PhysicsEvent::Kind::kCollisionEnter, c.key, c.a, c.b};
    const float sign = c.swapped ? -1.0f : 1.0f;
    e.point = ToVec(c.point->getPositionWorldOnB());
    e.normal = ToVec(c.point->m_normalWorldOnB) * sign;
    e.relativeVelocity = (VelocityOf(*c.a0) - VelocityOf(*c.a1)) * sign;
    fresh.push_back(e);
  }
  // 3. Volumes passed through on the way: in and out within this step.
  PassedTriggerEvents();
  // 4. Trigger pairs no longer touching, both still in the world, exit.
  for (const ContactPair& pair : contacts)
    if (pair.trigger && !FindPair(touching, pair.key) && pair.a->internal->inWorld && pair.b->internal->inWorld)
      fresh.push_back(PhysicsEvent{PhysicsEvent::Kind::kTriggerExit, pair.key, pair.a, pair.b});
  contacts.swap(touching);
  // Stable: a volume passed through enters before it exits. A step's few events sort in place by
  // insertion; std::stable_sort takes a buffer from the heap every time.
  auto byKey = [](const PhysicsEvent& x, const PhysicsEvent& y) { return x.key < y.key; };
  if (fresh.size() > 32) {
    std::stable_sort(fresh.begin(), fresh.end(), byKey);
  } else {
    for (std::size_t i = 1; i < fresh.size(); ++i)
      for (std::size_t j = i; j > 0 && byKey(fresh[j], fresh[j - 1]); --j) std::swap(fresh[j], fresh[j - 1]);
  }
  events.insert(events.end(), fresh.begin(), fresh.end());
}

}  // namespace cw
