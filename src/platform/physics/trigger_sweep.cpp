// Moves by game code are jumps: a car written 8 m further in one long frame would never overlap the
// 2 m finish between. Such a move sweeps the mover's convex shapes along it against the trigger
// volumes, and the step then reports each volume passed through as an enter and an exit.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"

namespace cw {

namespace {
// Every trigger volume the sweep meets, not only the first.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
  const Actor* mover = nullptr;
  std::vector<std::pair<const Actor*, int>> met;  // the volume, its compound child (or 0)

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    const Actor* other = ActorOf(proxy);
    return other && other != mover && other->kind == Actor::Kind::kTrigger && other->inBullet &&
           (!other->body || other->body != mover->body);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    met.emplace_back(ActorOf(result.m_hitCollisionObject), child);
    return m_closestHitFraction;  // keep going: all of them
  }
};

// Smallest half size of the shape's bounds: moves shorter than it leave no gap between where the
// shape was and where it is.
float HalfSize(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  return std::min({half.x(), half.y(), half.z()});
}
}  // namespace

void PhysicsWorld::Impl::SweepTriggers(const Actor& a, const btTransform& from, const btTransform& to) {
  if (!a.shape || !world) return;
  const float moved = (to.getOrigin() - from.getOrigin()).length();
  if (!(moved > HalfSize(*a.shape))) return;
  TriggerSweep sweep;
  sweep.mover = &a;
  sweep.m_collisionFilterGroup = a.group;
  sweep.m_collisionFilterMask = CollisionMaskOf(a.group) & kTriggerGroups;
  auto sweepShape = [&](const btCollisionShape& shape, const btTransform& local, Collider* collider) {
    if (!shape.isConvex() || !collider) return;
    sweep.met.clear();
    world->convexSweepTest(static_cast<const btConvexShape*>(&shape), from * local, to * local, sweep);
    for (auto [volume, child] : sweep.met)
      if (Collider* trigger = volume->ColliderAt(child)) passed.emplace_back(collider, trigger);
  };
  if (a.shape->isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(*a.shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      sweepShape(*compound.getChildShape(i), compound.getChildTransform(i), a.ColliderAt(i));
  } else {
    sweepShape(*a.shape, btTransform::getIdentity(), a.ColliderAt(0));
  }
}

void PhysicsWorld::Impl::PassedTriggerEvents() {
  auto& seen = passedKeys;
  seen.clear();
  for (auto [mover, trigger] : passed) {
    if (!mover->internal || !trigger->internal || !mover->internal->inWorld || !trigger->internal->inWorld) continue;
    if (&mover->gameObject() == &trigger->gameObject()) continue;
    const PairKey key = KeyOf(mover, trigger);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    // Inside at either end: the step's own contacts tell it.
    auto inside = [&key](const std::vector<ContactPair>& pairs) {
      return std::any_of(pairs.begin(), pairs.end(), [&key](const ContactPair& p) { return p.key == key; });
    };
    if (inside(touching) || inside(contacts)) continue;
    const bool moverFirst = std::get<1>(key) == mover->internal->id && std::get<0>(key) == mover->gameObject().sequence();
    Collider* first = moverFirst ? mover : trigger;
    Collider* second = moverFirst ? trigger : mover;
    fresh.push_back(PhysicsEvent{PhysicsEvent::Kind::kTriggerEnter, key, first, second});
    fresh.push_back(PhysicsEvent{PhysicsEvent::Kind::kTriggerExit, key, first, second});
  }
  passed.clear();
}

}  // namespace cw
