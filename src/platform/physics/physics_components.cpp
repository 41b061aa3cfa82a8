// The physics component types the scenes may name, with their keys (docs/scenes.md, Physics).

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace cw {

namespace {

// Shapes up to 10 km (a trigger as big as a chapter is 200 m); centres within the world's extent.
constexpr Bounds kShapeSize{0, 10000};
constexpr Bounds kCentre{-100000, 100000};
// A character is person-sized: its sweeps and the ground probe scale with it.
constexpr Bounds kCharacterSize{0, 100};

template <class T>
TypeBuilder<T>& ColliderKeys(TypeBuilder<T>& b, bool withTrigger = true) {
  if (withTrigger) b.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  b.Field("center", static_cast<Vec3 T::*>(&Collider::center), kCentre);
  b.Field("navigation", static_cast<bool T::*>(&Collider::navigation));
  b.Field("layer", static_cast<int T::*>(&Collider::layer), [](int layer) {
    if (layer < 0 || layer > 31) throw FieldError("expected a layer number from 0 to 31");
  });
  return b;
}

// Sizes and masses below zero are data errors, not shapes.
void NonNegative(float v) {
  if (!(v >= 0)) throw FieldError("expected a number >= 0");
}

}  // namespace

void RegisterPhysicsComponents(Registry& r) {
  auto box = r.Add<BoxCollider>("BoxCollider");
  ColliderKeys(box).Field("size", &BoxCollider::size, kShapeSize);
  auto sphere = r.Add<SphereCollider>("SphereCollider");
  ColliderKeys(sphere).Field("radius", &SphereCollider::radius, kShapeSize);
  auto capsule = r.Add<CapsuleCollider>("CapsuleCollider");
  ColliderKeys(capsule)
      .Field("radius", &CapsuleCollider::radius, kShapeSize)
      .Field("height", &CapsuleCollider::height, kShapeSize);
  auto mesh = r.Add<MeshCollider>("MeshCollider");
  ColliderKeys(mesh).Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
  r.Add<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass, NonNegative)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .State("velocity", [](const Rigidbody& b) { return b.velocity(); })
      .State("angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); });
  auto controller = r.Add<CharacterController>("CharacterController");
  ColliderKeys(controller, false)
      .Field("radius", &CharacterController::radius, kCharacterSize)
      .Field("height", &CharacterController::height, kCharacterSize)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("skinWidth", &CharacterController::skinWidth)
      .State("isGrounded", [](const CharacterController& c) { return c.isGrounded(); })
      .State("velocity", [](const CharacterController& c) { return c.velocity(); })
      .State("collisionFlags", [](const CharacterController& c) { return c.collisionFlags(); });
}

}  // namespace cw
