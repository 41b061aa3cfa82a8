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
  b.Custom("layer", [](T& c, const nlohmann::json& j, BuildContext& ctx) {
    int layer = 0;
    FieldCodec<int>::Read(j, layer, ctx);
    if (layer < 0 || layer > 31) throw FieldError("expected a layer number from 0 to 31");
    c.layer = layer;
  });
  return b;
}

// Sizes and masses below zero are data errors, not shapes.
template <class T>
auto NonNegative(float T::*member) {
  return [member](T& c, const nlohmann::json& j, BuildContext& ctx) {
    float v = 0;
    FieldCodec<float>::Read(j, v, ctx);
    if (!(v >= 0)) throw FieldError("expected a number >= 0");
    c.*member = v;
  };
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
      .Custom("mass", NonNegative(&Rigidbody::mass))
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag);
  auto controller = r.Add<CharacterController>("CharacterController");
  ColliderKeys(controller, false)
      .Field("radius", &CharacterController::radius, kCharacterSize)
      .Field("height", &CharacterController::height, kCharacterSize)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace cw
