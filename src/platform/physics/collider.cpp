// Colliders and rigid bodies: registration with the world, the body's force and velocity surface,
// and the world-space triangles the navmesh is built from.

#include "platform/physics/collider.h"

#include <array>
#include <cmath>

#include "platform/core/journal.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/physics/physics_internal.h"

namespace cw {

// --- Collider ------------------------------------------------------------------------------------

Collider::~Collider() {
  // The state belongs to the world, so the collider asks it to let go; without state there is
  // nothing to undo.
  if (internal) internal->world->ForgetCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { services().world<PhysicsWorld>().impl().AddCollider(*this); }
void Collider::OnDisable() { services().world<PhysicsWorld>().impl().RemoveCollider(*this); }

void Collider::Refresh() {
  // Without state no shape has been built, and the changed fields are read when the collider
  // enters the world.
  if (internal) internal->world->RebuildCollider(*this);
}

namespace {

// A box in `t`'s space, wound so that cross(v1 - v0, v2 - v0) points out of the shape.
void AppendBox(const Transform& t, Vec3 centre, Vec3 half, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  // Indices start after the vertices already in the list, so many colliders can append to the same
  // pair.
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z.
    const Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    vertices.push_back(t.TransformPoint(centre + corner));
  }
  const Vec3 middle = t.TransformPoint(centre);
  // Corners go round the rim of each face, so the first and third are opposite and the face splits
  // along that diagonal.
  static constexpr std::array<std::array<int, 4>, 6> kFaces{{
      {0, 2, 6, 4}, {1, 5, 7, 3},  // -x, +x
      {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
      {0, 1, 3, 2}, {4, 6, 7, 5},  // -z, +z
  }};
  for (const auto& f : kFaces) {
    int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
    const auto at = [&](int i) { return vertices[static_cast<std::size_t>(i)]; };
    const Vec3 n = glm::cross(at(q[1]) - at(q[0]), at(q[2]) - at(q[0]));
    const Vec3 faceMiddle = (at(q[0]) + at(q[2])) * 0.5f;
    // The table's order need not face outwards, and a mirroring scale flips it, so each face is
    // tested. With half extents of 1 and no transform, face -x has edges (0, 2, 0) and (0, 2, 2),
    // whose cross product (4, 0, 0) points inwards; swapping the second and fourth corners
    // reverses the winding and keeps the diagonal.
    if (glm::dot(n, faceMiddle - middle) < 0) std::swap(q[1], q[3]);
    indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  }
}

}  // namespace

void BoxCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  AppendBox(transform(), center, glm::abs(size) * 0.5f, vertices, indices);
}

void SphereCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  AppendBox(transform(), center, Vec3(std::abs(radius)), vertices, indices);
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  const float r = std::abs(radius);
  // The box is never lower than the sphere the capsule shrinks to: radius 0.5 with height 0.6
  // gives a half height of 0.5, not 0.3.
  AppendBox(transform(), center, Vec3(r, std::max(std::abs(height) * 0.5f, r), r), vertices, indices);
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& outVertices, std::vector<int>& outIndices) const {
  const int base = static_cast<int>(outVertices.size());
  for (const Vec3& v : vertices) outVertices.push_back(transform().TransformPoint(center + v));
  const int count = static_cast<int>(vertices.size());
  // An incomplete triple at the end is ignored: seven indices make two triangles.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // Indices are checked against this mesh's own vertices, before base is added; otherwise a bad
    // one could point into another collider's.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    outIndices.insert(outIndices.end(), {base + a, base + b, base + c});
  }
}

// The player's capsule is not navigation geometry.
void CharacterController::AppendWorldTriangles(std::vector<Vec3>&, std::vector<int>&) const {}

// --- Rigidbody -----------------------------------------------------------------------------------

namespace {
// The Bullet body, built now if it was waiting; nullptr while the body is out of the world.
btRigidBody* BulletBody(const Rigidbody& rb) {
  auto* state = PhysicsWorld::Impl::StateIf(rb);
  if (!state || !state->inWorld) return nullptr;
  // Preparing can create or replace the actor, so it is read again from the state below.
  if (!state->actor || state->actor->rebuild || !state->actor->bullet) state->world->Prepare();
  return state->actor ? state->actor->rigidBody() : nullptr;
}

btRigidBody* MovableBody(const Rigidbody& rb) {
  if (rb.isKinematic) return nullptr;
  btRigidBody* body = BulletBody(rb);
  // This also rules out Bullet's static bodies, whose inverse mass is zero: the force methods
  // divide by it.
  if (body && body->isStaticOrKinematicObject()) return nullptr;
  // Bullet does not integrate a sleeping body, so a push would not move it until it woke.
  if (body) body->activate(true);
  return body;
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (internal) internal->world->ForgetBody(*this);
}

void Rigidbody::OnEnable() { services().world<PhysicsWorld>().impl().AddBody(*this); }
void Rigidbody::OnDisable() { services().world<PhysicsWorld>().impl().RemoveBody(*this); }

Vec3 Rigidbody::velocity() const {
  // Even a read may build the waiting body; out of the world, the answer is the stored velocity.
  if (btRigidBody* body = BulletBody(*this)) return ToVec(body->getLinearVelocity());
  return internal ? internal->pendingVelocity : Vec3(0);
}

// A kinematic body ignores this, since its transform moves it. Out of the world the value is
// stored, and velocity() returns it.
void Rigidbody::SetVelocity(Vec3 v) {
  if (btRigidBody* body = MovableBody(*this))
    body->setLinearVelocity(ToBt(v));
  else if (internal && !isKinematic)
    internal->pendingVelocity = v;
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* body = BulletBody(*this)) return ToVec(body->getAngularVelocity());
  return internal ? internal->pendingAngular : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 v) {
  if (btRigidBody* body = MovableBody(*this))
    body->setAngularVelocity(ToBt(v));
  else if (internal && !isKinematic)
    internal->pendingAngular = v;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (internal && internal->actor) {
    // The Bullet body is left as it is here; the flag makes the next BulletBody call prepare the
    // world before using it.
    internal->actor->rebuild = true;
    internal->world->dirty = true;
  }
}

// Unlike a velocity, a force is not stored: while the body is out of the world or kinematic it is
// dropped.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* body = MovableBody(*this);
  if (!body) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::kForce: body->applyCentralForce(f); break;
    // Dividing by the inverse mass multiplies by the mass: at mass 4, an asked 3 becomes a force
    // of 12, which Bullet turns back into 3.
    case ForceMode::kAcceleration: body->applyCentralForce(f / body->getInvMass()); break;
    case ForceMode::kImpulse: body->applyCentralImpulse(f); break;
    case ForceMode::kVelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f); break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  btRigidBody* body = MovableBody(*this);
  if (!body) return;
  const btVector3 f = ToBt(force);
  // Bullet wants the point relative to the centre of mass, in world axes. A force (0, 0, 10) with
  // arm (2, 0, 0) adds the torque (0, -20, 0).
  const btVector3 arm = ToBt(position) - body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::kForce: body->applyForce(f, arm); break;
    case ForceMode::kAcceleration: body->applyForce(f / body->getInvMass(), arm); break;
    case ForceMode::kImpulse: body->applyImpulse(f, arm); break;
    // An impulse scaled by the mass changes the centre's velocity by f and still gives the spin
    // the arm causes, which setting the linear velocity would not.
    case ForceMode::kVelocityChange: body->applyImpulse(f / body->getInvMass(), arm); break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* body = MovableBody(*this);
  if (!body) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::kForce: body->applyTorque(t); break;
    // Resistance to turning depends on the axis, so the full world inertia tensor takes the place
    // of the mass here.
    case ForceMode::kAcceleration: body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::kImpulse: body->applyTorqueImpulse(t); break;
    case ForceMode::kVelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t); break;
  }
}

}  // namespace cw
