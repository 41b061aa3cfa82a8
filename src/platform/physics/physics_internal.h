#pragma once
// Bullet-side state shared by the physics world, the colliders, the bodies and the capsule.
// Nothing outside src/platform/physics/ includes this: game code never sees a Bullet type.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstddef>
#include <utility>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace cw {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// A list kept in registration order whose entries know their place in it, so removing one is a
// constant-time hole that walks skip. Holes are squeezed out (between steps, never while a walk is
// on) once they are half the list: tearing a scene of a million colliders down stays linear.
// `Slot(entry)` is the entry's own index field.
template <class P, auto Slot>
class SlotList {
 public:
  void Add(P p) {
    Slot(*p) = items_.size();
    items_.push_back(std::move(p));
  }
  void Remove(const decltype(&*std::declval<P&>()) p) {
    const std::size_t slot = Slot(*p);
    if (slot >= items_.size() || &*items_[slot] != p) return;
    Slot(*p) = SIZE_MAX;
    items_[slot] = nullptr;  // for an owning pointer, the entry goes here
    ++holes_;
  }
  // Removes the entry and hands it over: an owning pointer is not destroyed.
  P Release(const decltype(&*std::declval<P&>()) p) {
    const std::size_t slot = Slot(*p);
    if (slot >= items_.size() || &*items_[slot] != p) return P{};
    Slot(*p) = SIZE_MAX;
    P out = std::move(items_[slot]);
    items_[slot] = nullptr;
    ++holes_;
    return out;
  }
  void Reserve(std::size_t n) { items_.reserve(n); }
  // Also when little room is left, so entries added later take the room of ones gone instead of
  // growing the list (a body switched off and on again, catch after catch).
  void Squeeze() {
    constexpr std::size_t kRoom = 8;
    if (holes_ == 0 || (holes_ * 2 <= items_.size() && items_.capacity() - items_.size() >= kRoom)) return;
    std::size_t n = 0;
    for (auto& p : items_)
      if (p) {
        Slot(*p) = n;
        items_[n++] = std::move(p);
      }
    items_.resize(n);
    holes_ = 0;
  }
  void Clear() {
    items_.clear();
    holes_ = 0;
  }
  // Entries by index, holes included (nullptr); new entries may be added during an index walk.
  std::size_t span() const { return items_.size(); }
  P& operator[](std::size_t i) { return items_[i]; }
  bool empty() const { return items_.size() == holes_; }
  template <class F>
  void ForEach(F&& f) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i]) f(*items_[i]);
  }

 private:
  std::vector<P> items_;
  std::size_t holes_ = 0;
};

// Our collision groups (not the scene layers, which only filter queries): who may touch whom.
// A navigation agent's body is kept off the navmesh's walls by its crowd and touches nothing in
// physics that no one hears: it pairs with doors and zones (statics whose object has a contact
// hook), bodies, the player and trigger volumes, never with the floor, plain walls and props or
// another agent. Those pairs cost most of a pursuer's physics and came and went as she walked.
enum CollisionGroup : int {
  kGroupStatic = 1,         // colliders without a body, on objects that hear no contacts
  kGroupDynamic = 2,        // non-kinematic bodies
  kGroupKinematic = 4,      // kinematic bodies (held items, the catch camera)
  kGroupCharacter = 8,      // character capsules
  kGroupTrigger = 16,       // trigger volumes without a body
  kGroupBodyTrigger = 32,   // trigger volumes carried by a body
  kGroupHeardStatic = 64,   // colliders without a body, on objects that hear contacts (doors)
  kGroupAgent = 128,        // kinematic bodies of objects steered by navigation (pursuers)
  kGroupAgentTrigger = 256, // trigger volumes carried by such a body
};
inline constexpr int kTriggerGroups = kGroupTrigger | kGroupBodyTrigger | kGroupAgentTrigger;
int CollisionMaskOf(int group);

// The product of the local scales up the parent chain (rotation ignored, as a lossy scale).
Vec3 WorldScale(const GameObject& object);

// One thing in the Bullet world: a body (compound of its colliders), or one collider on its own.
struct Actor {
  enum class Kind { kStatic, kTrigger, kBody, kCharacter };
  Kind kind = Kind::kStatic;
  GameObject* object = nullptr;       // whose transform places it
  Rigidbody* body = nullptr;          // kBody; for a trigger, the body that carries it
  std::vector<Collider*> colliders;   // kBody: its colliders; else the one collider
  std::vector<Collider*> children;    // kBody: compound child index -> collider
  std::unique_ptr<btCollisionObject> bullet;  // a btRigidBody for kBody
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::unique_ptr<btMotionState> motion;
  int group = 0;
  bool agent = false;  // kBody: a navigation agent's kinematic body (kGroupAgent)
  // kBody: a kinematic body of one collider is that collider's shape itself, not a compound of
  // one: Bullet's compound pairs allocate as they appear and cost a child walk each step. Its
  // Bullet pose is then the object's pose times the collider's place on the body (`offset`).
  bool plain = false;
  btTransform offset = btTransform::getIdentity();
  bool inBullet = false;
  bool rebuild = false;  // kBody: membership or settings changed
  // Where it was last put (synced from or written to the transform), to spot moves by game code.
  Vec3 placedPosition{0};
  Quat placedRotation = kIdentity;
  Vec3 placedScale{1};
  bool kinematic = false;
  std::uint64_t serial = 0;        // creation order: moved actors resync in this order
  Actor* nextOnObject = nullptr;   // the next actor placed by the same object
  bool queued = false;             // waiting in this sync's list
  std::size_t slot = SIZE_MAX;     // place in the world's actor list

  Collider* ColliderAt(int childIndex) const;
  // Where Bullet holds it for the object's pose.
  btTransform BulletPose(const btTransform& objectPose) const { return plain ? objectPose * offset : objectPose; }
  btRigidBody* rigidBody() const { return kind == Kind::kBody ? static_cast<btRigidBody*>(bullet.get()) : nullptr; }
};

// A capsule's last move. While nothing it could meet has changed (the world's revision) and it is
// asked the same from the same place, the answer is the same: a player standing still costs no
// sweeps.
// A move's hits rarely reach this many; buffers of hits are made this big up front.
inline constexpr std::size_t kMoveHitsReserved = 16;
// Contacts, candidates and events of a step: room made up front.
inline constexpr std::size_t kContactsReserved = 64;

struct MoveMemo {
  std::uint64_t revision = 0, hierarchy = 0;
  Vec3 start{0}, motion{0}, center{0}, scale{1};
  float radius = 0, height = 0, slopeLimit = 0, stepOffset = 0;
  bool grounded = false;
  Vec3 end{0};
  int flags = 0;
  std::vector<ControllerColliderHit> hits = [] {
    std::vector<ControllerColliderHit> v;
    v.reserve(kMoveHitsReserved);
    return v;
  }();
  bool valid = false;
  Vec3 ground{0, 1, 0};  // the normal of what it stood on at the end
  // It ended where a clear sweep took it: while nothing near changes it overlaps nothing there.
  bool clear = false;
  // Everything the move's sweeps and tests could have met lies inside these bounds: changes of the
  // world elsewhere (a granny walking in another room) leave the answer as it was.
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
};

struct Collider::Internal {
  PhysicsWorld::Impl* world = nullptr;
  std::uint64_t id = 0;  // registration order, for stable event order
  bool inWorld = false;
  bool character = false;  // a CharacterController (known once, not looked up per step)
  bool standsAlone = false;  // never part of a body: the capsule, triangle meshes
  Actor* actor = nullptr;
  std::unique_ptr<MoveMemo> memo;  // character capsules only
  std::size_t slot = SIZE_MAX, knownSlot = SIZE_MAX;  // places in the world's lists
};

struct Rigidbody::Internal {
  PhysicsWorld::Impl* world = nullptr;
  bool inWorld = false;
  Actor* actor = nullptr;
  // What the Bullet body was last built with; a change rebuilds it.
  float appliedMass = -1;
  bool appliedKinematic = false, appliedGravity = true;
  float appliedDrag = -1, appliedAngularDrag = -1;
  // Velocity set before the body exists in Bullet.
  Vec3 pendingVelocity{0}, pendingAngular{0};
  std::size_t slot = SIZE_MAX, knownSlot = SIZE_MAX;  // places in the world's lists
};

// Two colliders touching, keyed so that iteration follows creation order.
using PairKey = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t>;

struct ContactPair {
  PairKey key;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
};

// A manifold point that may start or continue a contact, before one per pair is kept.
struct ContactCandidate {
  PairKey key;
  int order;  // manifold walk order: the first point of a pair wins
  bool known;
  bool swapped;
  Collider* a;
  Collider* b;
  const Actor* a0;
  const Actor* a1;
  const btManifoldPoint* point;
};

struct PhysicsEvent {
  enum class Kind { kTriggerEnter, kTriggerExit, kCollisionEnter };
  Kind kind;
  PairKey key;
  Collider* a;
  Collider* b;
  Vec3 point{0}, normal{0}, relativeVelocity{0};  // normal points from b towards a
};

struct QueuedHit {
  std::uint64_t objectSequence;
  std::uint64_t order;
  ControllerColliderHit hit;
};

// What a capsule sweep ran into.
struct SweepHit {
  float fraction = 1;
  Vec3 point{0}, normal{0};
  Collider* collider = nullptr;
};

// Bullet's world without its walks over every object each step that only ever act on moving ones
// (bounds of active objects, kinematic state, simulation islands): with hundreds of static props
// those walks were most of a step. Statics are bounded when added and when moved instead.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void AddMover(btCollisionObject* o) { movers_.push_back(o); }
  void RemoveMover(btCollisionObject* o) { std::erase(movers_, o); }
  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;
  void calculateSimulationIslands() override;

 private:
  std::vector<btCollisionObject*> movers_;  // everything but sleeping statics
};

// A broad-phase tree node a ray walk has still to visit, with where the ray enters its bounds.
struct RayStackEntry {
  const btDbvtNode* node;
  float enter;
};

struct PhysicsWorld::Impl {
  explicit Impl(Services& s) : services(s) {}
  ~Impl();

  // World lifetime.
  void Create();
  void Destroy();
  // Before a step or a query: build what was added, resync what game code moved. A ray or sphere
  // cast leaves out the walk over every body's settings (mass, kinematic switch, gravity, drag):
  // none of them changes what a cast meets, and with a sight ray for each of many pursuers that
  // walk made the frame grow with the square of their count. The next step or move applies them.
  void Prepare(bool bodySettings = true);

  // Registration from the components.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ForgetCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void ForgetBody(Rigidbody& b);
  Collider::Internal& StateOf(Collider& c);
  Rigidbody::Internal& StateOf(Rigidbody& b);
  // The state if there is one yet, for helpers outside the world.
  static Rigidbody::Internal* StateIf(const Rigidbody& b) { return b.internal; }
  void RebuildCollider(Collider& c);  // shape fields changed

  // Building.
  Rigidbody* OwnerBody(const Collider& c) const;
  void PlacePending();
  void PlaceCollider(Collider& c);
  void BuildSingle(Actor& a);
  void BuildBody(Actor& a);
  std::unique_ptr<btCollisionShape> MakeShape(Collider& c, Vec3 scale, Actor& owner);
  void AddToBullet(Actor& a);
  void RemoveFromBullet(Actor& a);
  void DestroyActor(Actor* a);
  void DetachFromActor(Collider& c);
  void CheckBodySettings();

  // Transforms.
  void ResolveOwners();
  void SyncFromTransforms();
  void Track(Actor& a);
  void Untrack(Actor& a);
  void PlacementOf(const Actor& a, Vec3& position, Quat& rotation) const;
  void MoveActor(Actor& a, Vec3 position, Quat rotation);
  void WakeBodiesNear(const btCollisionObject& moved);
  void WriteBackBodies();

  // Contacts and events.
  PairKey KeyOf(Collider* a, Collider* b) const;
  void CollectContacts();
  // A move by game code longer than the mover's own size sweeps its shape along the way: the
  // trigger volumes it passed through without touching at either end still see it enter and leave.
  void SweepTriggers(const Actor& a, const btTransform& from, const btTransform& to);
  void PassedTriggerEvents();

  // Capsule support.
  bool SweepCapsule(CharacterController& cc, Vec3 from, Vec3 to, SweepHit& hit);
  // A ray straight down from `from` that skips the capsule's own object; fraction is of `length`.
  bool GroundRay(CharacterController& cc, Vec3 from, float length, SweepHit& hit);
  Vec3 RecoverFromPenetration(CharacterController& cc, Vec3 centre);
  void PlaceCharacter(CharacterController& cc);
  void QueueHit(const ControllerColliderHit& hit);
  float ReachFrom(Vec3 origin) const;

  Services& services;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::vector<RayStackEntry> rayStack;  // the ray walk's nodes to visit, kept between casts
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<StepWorld> world;

  static std::size_t& ActorSlot(Actor& a) { return a.slot; }
  static std::size_t& ColliderSlot(Collider& c) { return c.internal->slot; }
  static std::size_t& KnownColliderSlot(Collider& c) { return c.internal->knownSlot; }
  static std::size_t& BodySlot(Rigidbody& b) { return b.internal->slot; }
  static std::size_t& KnownBodySlot(Rigidbody& b) { return b.internal->knownSlot; }
  SlotList<std::unique_ptr<Actor>, ActorSlot> actors;  // creation order
  SlotList<Collider*, ColliderSlot> colliders;         // in the world, registration order
  SlotList<Rigidbody*, BodySlot> bodies;               // in the world, registration order
  SlotList<Collider*, KnownColliderSlot> knownColliders;  // every collider holding state from this world
  SlotList<Rigidbody*, KnownBodySlot> knownBodies;
  // Which actors an object places, so a moved object resyncs only its own. An object's entry stays
  // when its last actor goes (until the world is reset), so one that comes back takes no heap.
  std::unordered_map<const GameObject*, Actor*> placedBy;
  // Actors that went, kept with their lists' room for the next (a body switched off and on).
  std::vector<std::unique_ptr<Actor>> spareActors;
  static constexpr std::size_t kSpareActors = 64;
  // Made ready after the scene's first placement, with room for this many colliders each.
  static constexpr std::size_t kReadyActors = 4, kReadyColliders = 4;
  bool roomMade = false;
  std::unique_ptr<Actor> NewActor();
  // Scratch lists of AddBody and RemoveBody.
  std::vector<GameObject*> subtreeScratch;
  std::vector<Actor*> goneScratch;
  bool dirty = false;
  bool settingsRead = false;
  std::uint64_t syncedEpoch = 0;
  std::uint64_t syncedHierarchy = 0;
  std::uint64_t nextId = 1;
  std::uint64_t nextSerial = 1;
  std::uint64_t nextHitOrder = 1;
  // Bumped by anything that can change what a query or a sweep finds: objects added, removed or
  // moved, bodies moved by a step. Each bump logs the bounds it touched, the last kChangeLog of them.
  std::uint64_t revision = 1;
  struct Change {
    std::uint64_t revision;
    const Actor* actor;
    btVector3 lo, hi;
  };
  static constexpr std::size_t kChangeLog = 64;
  Change changes[kChangeLog] = {};
  // Bumps the revision for a change to the actor's bounds at `t` (and at `also`, where it was).
  void Changed(const Actor& a, const btTransform& t, const btTransform* also = nullptr);
  // Whether anything but `self` changed within the bounds since `since`; true when the log has
  // already forgotten some of those changes.
  bool ChangedNear(std::uint64_t since, const Actor* self, const btVector3& lo, const btVector3& hi) const;
  Vec3 gravity{0, -9.81f, 0};

  std::vector<ContactPair> contacts;  // sorted by key
  std::vector<std::pair<Collider*, Collider*>> passed;  // mover, trigger: swept through since the last step
  std::vector<PhysicsEvent> events;
  std::vector<QueuedHit> hits;

  // Buffers kept from step to step so a steady frame allocates nothing.
  std::vector<Actor*> resync, rescaled;
  std::vector<ContactCandidate> candidates;
  std::vector<ContactPair> touching;
  std::vector<PhysicsEvent> fresh, delivering;
  std::vector<QueuedHit> deliveringHits;
  std::vector<ControllerColliderHit> moveHits[2];
  std::vector<PairKey> passedKeys;
};

inline Actor* ActorOf(const btCollisionObject* o) { return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr; }
inline Actor* ActorOf(const btBroadphaseProxy* proxy) {
  return ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

}  // namespace cw
