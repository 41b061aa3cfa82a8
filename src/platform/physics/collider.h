#pragma once
// Colliders (box, sphere, capsule, static triangle mesh; any may be a trigger), rigid bodies and
// the character capsule. Scene keys are documented in docs/scenes.md.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"

namespace cw {

class Rigidbody;

class Collider : public Component {
 public:
  ~Collider() override;
  bool isTrigger = false;
  Vec3 center{0};
  int layer = 0;
  // Static geometry the navmesh is built from.
  bool navigation = false;

  // The body this collider belongs to (on its object or a parent), if any.
  Rigidbody* attachedRigidbody() const;
  // World-space triangles of the shape, for the navmesh (boxes and meshes; others approximate).
  virtual void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  // Rebuilds the shape after game code changed its fields (size, radius, isTrigger...); shapes are
  // otherwise read when the collider enters the world.
  void Refresh();

 private:
  friend struct PhysicsWorld::Impl;
  friend class CharacterController;
  struct Internal;  // Bullet state, owned by the physics world
  Internal* internal = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1};
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

// Along the local Y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

// Static only: vertices in local space, three indices a triangle.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
};

enum class ForceMode { kForce, kImpulse, kVelocityChange, kAcceleration };

// A body moved by the simulation, or (isKinematic) by its transform. Its colliders are the ones on
// its object and on children without a body of their own; its origin is its centre of mass.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0;
  float angularDrag = 0.05f;

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 v);
  void SetKinematic(bool kinematic);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::kForce);
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::kForce);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::kForce);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld::Impl;
  struct Internal;
  Internal* internal = nullptr;
};

// The player's capsule, always upright. Its centre is the object's position plus `center` (local,
// scaled; (0, 0, 0) in the scenes, so the object's origin is the capsule's middle and its feet are
// height / 2 below). Moves by collide-and-slide with convex sweeps, steps up `stepOffset`, treats
// slopes up to `slopeLimit` (degrees) as ground. Dynamic bodies bump into it but never push it; the
// game pushes them. A height below 2 x radius makes it a sphere.
class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  float slopeLimit = 45;
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;

  // Moves by `motion` (world units); returns CollisionFlags bits; hits go to OnControllerColliderHit
  // after the move (delivered by the physics world in a stable order).
  int Move(Vec3 motion);
  bool isGrounded() const;
  // The normal of the ground the last move ended on (straight up when not on the ground).
  Vec3 groundNormal() const;
  Vec3 velocity() const;  // of the last move
  int collisionFlags() const;
  void SetHeight(float h);
  void SetRadius(float r);
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  // The capsule in world space, with the object's scale applied.
  Vec3 worldCenter() const;
  float worldRadius() const;
  float worldHeight() const;  // never below 2 x worldRadius()

 private:
  // The collide-and-slide itself: where a move from `start` ends, its flags and what it touched.
  // `recover`: first pushed out of what it overlaps; `clear`: it glided, and overlaps nothing there.
  Vec3 Slide(Vec3 start, Vec3 motion, bool recover, int& flags, std::vector<ControllerColliderHit>& hits, Vec3& ground,
             bool& clear);
  bool grounded_ = false;
  Vec3 groundNormal_{0, 1, 0};
  int flags_ = kCollidedNone;
  Vec3 velocity_{0};
};

}  // namespace cw
