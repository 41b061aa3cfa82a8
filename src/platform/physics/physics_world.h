#pragma once
// Physics on Bullet. The frame calls Reset, Step and DeliverEvents (its own: private); the collider, body and
// character components register themselves with it from OnEnable/OnDisable.
//
// Events (delivered by DeliverEvents right after the step that saw them, sorted by the objects'
// creation order, to every active, enabled component of the collider's object and, when the
// collider belongs to a body on a parent object, of the body's object too):
//   OnTriggerEnter/Exit   a trigger and another collider began/stopped overlapping (real contact, not
//                         bounding boxes), when at least one side is a body or a character capsule.
//   OnCollisionEnter      two solid colliders began touching, when at least one side is a body
//                         (dynamic or kinematic). Character capsules get OnControllerColliderHit
//                         instead, on their own object only, one per surface touched by a Move.
// A collider that is disabled or deactivated leaves the world without an exit; if it comes back
// while still overlapping it reports enter again, unless it came back before the next step.

#include <memory>

#include "platform/physics/physics_types.h"

namespace cw {

class Services;
class Scene;
class GameObject;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Services& services);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Queries. Trigger volumes and the caster's own colliders (the object and its children) are
  // skipped. maxDistance may be any length.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, unsigned layerMask = kAllLayers,
               const GameObject* caster = nullptr, AgentBodies agents = AgentBodies::kMeet);
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  unsigned layerMask = kAllLayers, const GameObject* caster = nullptr);
  Vec3 gravity() const;

  // Engine-internal state (Bullet); only the physics components use it.
  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Engine;
  friend struct WorldFrame;
  // The frame's (Engine, WorldFrame): a new, empty world for the next scene (repeatable runs need
  // a fresh Bullet world).
  void Reset();
  // One fixed step: sync moved objects into Bullet, step it, collect contact events.
  void Step(float fixedDt);
  // Calls the trigger, collision and controller-hit hooks collected during the last step.
  void DeliverEvents();

  Impl& impl() { return *impl_; }
  Services& services_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
