#pragma once
// Physics on Bullet. Placeholder surface the frame calls; the collider, body and character
// components register themselves with it.

#include "platform/physics/physics_types.h"

namespace cw {

class Engine;
class Scene;
class GameObject;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // A new, empty world for the next scene (repeatable runs need a fresh Bullet world).
  void Reset();
  // One fixed step: sync moved objects into Bullet, step it, collect contact events.
  void Step(float fixedDt);
  // Calls the trigger, collision and controller-hit hooks collected during the last step.
  void DeliverEvents();

  // Queries. Trigger volumes and the caster's own colliders (the object and its children) are
  // skipped. maxDistance may be any length.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, unsigned layerMask = kAllLayers,
               const GameObject* caster = nullptr);
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  unsigned layerMask = kAllLayers, const GameObject* caster = nullptr);
  Vec3 gravity() const;

 private:
  Engine& engine_;
};

}  // namespace cw
