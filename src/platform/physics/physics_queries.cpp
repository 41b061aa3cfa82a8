// Ray and sphere casts for the game, and the sweeps and contact tests the character capsule moves by.

#include <algorithm>
#include <cmath>

#include "platform/core/journal.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/physics/physics_internal.h"

namespace cw {

namespace {

bool Solid(const Actor* a) {
  return a && a->kind != Actor::Kind::kTrigger && !(a->kind == Actor::Kind::kBody && a->children.empty());
}

bool OwnedBy(const GameObject& object, const GameObject* caster) {
  if (!caster) return false;
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == caster) return true;
  return false;
}

// What the game's queries accept: solid colliders on the mask's layers, not the caster's own.
struct QueryFilter {
  unsigned layerMask = kAllLayers;
  const GameObject* caster = nullptr;
  bool passAgents = false;
  bool Accepts(const Collider* c) const {
    return c && !c->isTrigger && (layerMask & (1u << (static_cast<unsigned>(c->layer) & 31u))) &&
           !OwnedBy(c->gameObject(), caster);
  }
  // In the broad phase, before any narrow-phase work: a cast starting inside its caster would
  // otherwise run GJK against the caster's own capsule every time.
  bool MayAccept(const Actor* a) const {
    if (!Solid(a) || (passAgents && a->agent)) return false;
    for (const Collider* c : a->kind == Actor::Kind::kBody ? a->children : a->colliders)
      if (Accepts(c)) return true;
    return false;
  }
};

// Whether the object's own shape bounds come within a hair of the box. Bullet reports sweeps and
// contacts only at (near) touching distance, so what stays further away can be left out before the
// narrow phase without changing any answer.
constexpr float kNearTolerance = 0.005f;
bool Near(const btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  btVector3 olo, ohi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), olo, ohi);
  const btVector3 pad(kNearTolerance, kNearTolerance, kNearTolerance);
  return TestAabbAgainstAabb2(lo - pad, hi + pad, olo, ohi);
}

int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Where along the segment (0 at `from`, 1 at `to`) it enters the box; above 1 when it misses.
float EntryFraction(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    const float d = to[i] - from[i];
    if (std::abs(d) < 1e-12f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return 2;
      continue;
    }
    float t0 = (lo[i] - from[i]) / d, t1 = (hi[i] - from[i]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return 2;
  }
  return enter;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, QueryFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  // What the ray only reaches beyond the closest hit so far cannot be closer: its shape lies
  // inside its broad-phase bounds, so its hit would be at or past where the ray enters them (with
  // a margin for rounding; the bounds are padded by Bullet's contact threshold besides).
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!filter.MayAccept(ActorOf(proxy))) return false;
    return m_closestHitFraction >= 1 ||
           EntryFraction(m_rayFromWorld, m_rayToWorld, proxy->m_aabbMin, proxy->m_aabbMax) <= m_closestHitFraction + 1e-4f;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = ActorOf(r.m_collisionObject)->ColliderAt(ChildIndexOf(r.m_localShapeInfo));
    if (!filter.Accepts(c)) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  QueryFilter filter;
  Collider* collider = nullptr;
};

// Where a ray enters a box, in the box's frame (a slab test); false when it misses or starts inside.
bool RayIntoBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& at, float& fraction,
                btVector3& normal) {
  const btTransform inverse = at.inverse();
  const btVector3 a = inverse * from, d = inverse * to - a;
  const btVector3 half = box.getHalfExtentsWithMargin();
  float enter = -1, leave = 1;
  int axis = -1;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-12f) {
      if (a[k] < -half[k] || a[k] > half[k]) return false;
      continue;
    }
    float t0 = (-half[k] - a[k]) / d[k], t1 = (half[k] - a[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = k;
    }
    leave = std::min(leave, t1);
  }
  if (axis < 0 || enter < 0 || enter > leave || enter > 1) return false;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  fraction = enter;
  normal = at.getBasis() * n;
  return true;
}

// The closest hit along a segment. It walks Bullet's broad-phase trees (the moving set and the
// fixed one) nearest node first and leaves every node the segment enters only beyond the closest
// hit so far: a ray that meets a wall stops looking there, however long it was asked to be. Boxes
// (every wall, floor and prop) are met by their faces, exactly; anything else by Bullet's ray test
// of that one object. Bullet's own walk goes in tree order over everything the whole segment
// crosses and casts a convex shape for a ray against each box, several times the cost.
struct ClosestRay {
  ClosestRay(const btCollisionWorld& world, std::vector<RayStackEntry>& stack, const btVector3& from, const btVector3& to,
             QueryFilter filter)
      : world(world), stack(stack), from(from), to(to), closest(from, to, filter) {
    const btVector3 d = to - from;
    // A large finite inverse where the segment runs along a plane of the axis: 0 times it stays 0.
    for (int k = 0; k < 3; ++k) inverse[k] = d[k] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[k];
  }
  // Where the segment enters the box, as a fraction of it; false when it misses the box or enters
  // it only past `limit`. The three slabs at once, in Bullet's vector type.
  bool Enters(const btDbvtVolume& box, float limit, float& enter) const {
    const btVector3 a = (box.Mins() - from) * inverse, b = (box.Maxs() - from) * inverse;
    btVector3 near = a, far = a;
    near.setMin(b);
    far.setMax(b);
    enter = std::max(std::max(near.x(), near.y()), std::max(near.z(), 0.0f));
    return enter <= std::min(std::min(far.x(), far.y()), std::min(far.z(), limit));
  }
  // Nothing inside a node's bounds can be hit before the segment enters them; the margin covers
  // rounding in the closest hit of a shape Bullet tests.
  float Limit() const { return closest.m_closestHitFraction + 1e-4f; }
  void Cast(const btDbvtBroadphase& broadphase) {
    stack.clear();
    for (const btDbvt& set : broadphase.m_sets) Push(set.m_root);
    while (!stack.empty()) {
      const RayStackEntry e = stack.back();
      stack.pop_back();
      if (e.enter > Limit()) continue;
      if (e.node->isinternal()) {
        // The farther child goes under the nearer, so the nearer is walked first.
        float a, b;
        const btDbvtNode* n0 = e.node->childs[0];
        const btDbvtNode* n1 = e.node->childs[1];
        const bool in0 = Enters(n0->volume, Limit(), a);
        const bool in1 = Enters(n1->volume, Limit(), b);
        if (in0 && in1 && b < a) {
          std::swap(n0, n1);
          std::swap(a, b);
        }
        if (in1) stack.push_back({n1, b});
        if (in0) stack.push_back({n0, a});
        continue;
      }
      Visit(static_cast<btBroadphaseProxy*>(e.node->data));
      if (closest.m_closestHitFraction == 0) return;
    }
  }
  void Push(const btDbvtNode* root) {
    float enter;
    if (root && Enters(root->volume, Limit(), enter)) {
      // Of the two roots, the nearer is walked first.
      if (!stack.empty() && stack.back().enter < enter) {
        stack.insert(stack.end() - 1, {root, enter});
        return;
      }
      stack.push_back({root, enter});
    }
  }
  void Visit(btBroadphaseProxy* proxy) {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!closest.needsCollision(proxy)) return;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
      world.rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), o, shape,
                          o->getWorldTransform(), closest);
      return;
    }
    const Actor* a = ActorOf(o);
    Collider* c = a->ColliderAt(-1);
    float fraction;
    btVector3 normal;
    if (!closest.filter.Accepts(c) ||
        !RayIntoBox(from, to, *static_cast<const btBoxShape*>(shape), o->getWorldTransform(), fraction, normal) ||
        fraction >= closest.m_closestHitFraction)
      return;
    closest.m_closestHitFraction = fraction;
    closest.m_collisionObject = o;
    closest.m_hitNormalWorld = normal;
    closest.m_hitPointWorld = from.lerp(to, fraction);
    closest.collider = c;
  }
  const btCollisionWorld& world;
  std::vector<RayStackEntry>& stack;
  btVector3 from, to, inverse;
  RayCallback closest;
};

// Sweeps ignore what they start inside of and surfaces they move away from or along, so a shape
// resting on a floor can slide over it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, QueryFilter f, const Actor* self)
      : ClosestConvexResultCallback(from, to), filter(f), self(self), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Actor* a = ActorOf(proxy);
    return a != self && filter.MayAccept(a) && (!bounded || Near(proxy, lo, hi));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c = ActorOf(r.m_hitCollisionObject)->ColliderAt(ChildIndexOf(r.m_localShapeInfo));
    if (!filter.Accepts(c)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
    if (r.m_hitFraction <= 0 && skipStartOverlaps) return m_closestHitFraction;
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  QueryFilter filter;
  const Actor* self;
  btVector3 direction;
  bool skipStartOverlaps = true;
  Collider* collider = nullptr;
  // The swept shape's own bounds: the broad phase's are padded by the contact threshold, so a
  // floor just under a capsule sliding over it would otherwise cost a full time-of-impact search.
  bool bounded = false;
  btVector3 lo, hi;
};

}  // namespace

float PhysicsWorld::Impl::ReachFrom(Vec3 origin) const {
  btVector3 lo, hi;
  broadphase->getBroadphaseAabb(lo, hi);
  float far = 0;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    far = std::max(far, Distance(origin, corner));
  }
  return far + 1;
}

namespace {
// Both queries' callbacks keep the closest hit the same way; this turns it into the game's RaycastHit.
template <class Callback>
bool FillHit(const Callback& cb, float length, RaycastHit& hit) {
  if (!cb.hasHit() || !cb.collider) return false;
  hit.point = ToVec(cb.m_hitPointWorld);
  hit.normal = Normalized(ToVec(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = cb.collider;
  hit.gameObject = &cb.collider->gameObject();
  hit.tag = hit.gameObject->tag();
  return true;
}
}  // namespace

namespace {
// A NaN handed to Bullet poisons its broadphase; it is refused here, where the game calls in.
bool FiniteQuery(Services& services, const char* what, Vec3 origin, Vec3 direction) {
  if ((std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z)) && (std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z))) return true;
  services.Log(std::string(what) + ": a non-finite origin or direction was refused");
  return false;
}
}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, unsigned layerMask,
                           const GameObject* caster, AgentBodies agents) {
  if (!FiniteQuery(services_, "Raycast", origin, direction)) return false;
  Impl& w = *impl_;
  w.Prepare(false);
  if (!w.world || w.actors.empty() || !(maxDistance > 0) || !(glm::length(direction) > 1e-12f)) return false;
  const Vec3 dir = glm::normalize(direction);
  // Past the world's bounds nothing can be hit; a shorter ray keeps the hit point precise.
  const float length = std::min(maxDistance, w.ReachFrom(origin));
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  ClosestRay cb(*w.world, w.rayStack, from, to, QueryFilter{layerMask, caster, agents == AgentBodies::kPass});
  cb.Cast(*w.broadphase);
  return FillHit(cb.closest, length, hit);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              unsigned layerMask, const GameObject* caster) {
  if (!FiniteQuery(services_, "SphereCast", origin, direction)) return false;
  Impl& w = *impl_;
  w.Prepare(false);
  if (!w.world || w.actors.empty() || !(maxDistance > 0) || !(radius > 0) || !(glm::length(direction) > 1e-12f))
    return false;
  const Vec3 dir = glm::normalize(direction);
  const float length = std::min(maxDistance, w.ReachFrom(origin) + radius);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  btSphereShape sphere(radius);
  SweepCallback cb(from, to, QueryFilter{layerMask, caster}, nullptr);
  w.world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), cb);
  return FillHit(cb, length, hit);
}

// --- Capsule support -----------------------------------------------------------------------------

bool PhysicsWorld::Impl::SweepCapsule(CharacterController& cc, Vec3 from, Vec3 to, SweepHit& hit) {
  Actor* self = cc.internal ? cc.internal->actor : nullptr;
  if (!self || !self->shape || glm::length(to - from) < 1e-7f) return false;
  const btVector3 f = ToBt(from), t = ToBt(to);
  // Colliders the capsule's own object carries (the sight target) never stop it.
  SweepCallback cb(f, t, QueryFilter{kAllLayers, &cc.gameObject()}, self);
  cb.skipStartOverlaps = false;
  const btConvexShape* shape = static_cast<const btConvexShape*>(self->shape.get());
  btVector3 lo2, hi2;
  shape->getAabb(btTransform(btQuaternion::getIdentity(), f), cb.lo, cb.hi);
  shape->getAabb(btTransform(btQuaternion::getIdentity(), t), lo2, hi2);
  cb.lo.setMin(lo2);
  cb.hi.setMax(hi2);
  cb.bounded = true;
  world->convexSweepTest(static_cast<btConvexShape*>(self->shape.get()), btTransform(btQuaternion::getIdentity(), f),
                         btTransform(btQuaternion::getIdentity(), t), cb);
  if (!cb.hasHit() || !cb.collider) return false;
  hit.fraction = cb.m_closestHitFraction;
  hit.point = ToVec(cb.m_hitPointWorld);
  hit.normal = Normalized(ToVec(cb.m_hitNormalWorld));
  hit.collider = cb.collider;
  return true;
}

bool PhysicsWorld::Impl::GroundRay(CharacterController& cc, Vec3 from, float length, SweepHit& hit) {
  const btVector3 f = ToBt(from), t = ToBt(from - Vec3(0, length, 0));
  ClosestRay cb(*world, rayStack, f, t, QueryFilter{kAllLayers, &cc.gameObject()});
  cb.Cast(*broadphase);
  if (!cb.closest.hasHit() || !cb.closest.collider) return false;
  hit.fraction = cb.closest.m_closestHitFraction;
  hit.point = ToVec(cb.closest.m_hitPointWorld);
  hit.normal = Normalized(ToVec(cb.closest.m_hitNormalWorld));
  hit.collider = cb.closest.collider;
  return true;
}

namespace {
// The way a kinematic body is going on the floor plan, from its pose since the last step or, once
// stepped, the velocity Bullet derived from it; zero when it stands still.
btVector3 HeadingOf(const btCollisionObject* o) {
  const btRigidBody* body = btRigidBody::upcast(o);
  if (!body || !body->isKinematicObject()) return btVector3(0, 0, 0);
  btVector3 way = o->getWorldTransform().getOrigin() - body->getInterpolationWorldTransform().getOrigin();
  way.setY(0);
  if (way.length2() < 1e-12f) {
    way = body->getLinearVelocity();
    way.setY(0);
  }
  return way.length2() < 1e-12f ? btVector3(0, 0, 0) : way.normalized();
}

// Penetrations of the capsule into static geometry and kinematic bodies; dynamic bodies never
// push it (that is how a crate would shove the player through a wall). A kinematic body walking
// through it pushes it aside only, never along its way: overlapped anew every frame, it would
// otherwise carry a standing player ahead of it as far as it walks.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  PenetrationCallback(const btCollisionObject* self, const GameObject* owner) : self(self), owner(owner) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Actor* a = ActorOf(proxy);
    if (!Solid(a) || a->bullet.get() == self) return false;
    if (a->object && OwnedBy(*a->object, owner)) return false;
    return !(a->kind == Actor::Kind::kBody && !a->kinematic) && Near(proxy, lo, hi);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const float d = cp.getDistance();
    if (d >= 0) return 0;
    const bool selfFirst = w0->getCollisionObject() == self;
    const btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 out = n * -d;
    const btVector3 way = HeadingOf((selfFirst ? w1 : w0)->getCollisionObject());
    out -= way * out.dot(way);
    push += ToVec(out);
    deepest = std::max(deepest, static_cast<float>(out.length()));
    return 0;
  }
  const btCollisionObject* self;
  const GameObject* owner;  // the capsule's object: what it carries never pushes it
  btVector3 lo, hi;         // the capsule's own bounds where it is tested
  Vec3 push{0};
  float deepest = 0;
};
}  // namespace

Vec3 PhysicsWorld::Impl::RecoverFromPenetration(CharacterController& cc, Vec3 centre) {
  Actor* self = cc.internal ? cc.internal->actor : nullptr;
  if (!self || !self->bullet) return centre;
  btCollisionObject* object = self->bullet.get();
  for (int i = 0; i < 4; ++i) {
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    PenetrationCallback cb(object, &cc.gameObject());
    object->getCollisionShape()->getAabb(object->getWorldTransform(), cb.lo, cb.hi);
    world->contactTest(object, cb);
    if (cb.deepest < 1e-4f) break;
    // Several contacts can push the same way; never move further than the deepest one asks.
    const float len = glm::length(cb.push);
    centre += len > cb.deepest ? cb.push * (cb.deepest / len) : cb.push;
  }
  object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(self->placedPosition)));
  return centre;
}

void PhysicsWorld::Impl::PlaceCharacter(CharacterController& cc) {
  Actor* a = cc.internal ? cc.internal->actor : nullptr;
  if (!a || !a->bullet) return;
  Vec3 p;
  Quat r;
  PlacementOf(*a, p, r);
  if (p != a->placedPosition || r != a->placedRotation) MoveActor(*a, p, r);
}

void PhysicsWorld::Impl::QueueHit(const ControllerColliderHit& hit) {
  hits.push_back(QueuedHit{hit.controller->gameObject().sequence(), nextHitOrder++, hit});
}

}  // namespace cw
