// The physics component types the scenes may name, with their keys (docs/scenes.md, Physics).

#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace cw {

namespace {

template <class T>
TypeBuilder<T>& ColliderKeys(TypeBuilder<T>& b, bool withTrigger = true) {
  if (withTrigger) b.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  b.Field("center", static_cast<Vec3 T::*>(&Collider::center));
  b.Field("navigation", static_cast<bool T::*>(&Collider::navigation));
  b.Custom("layer", [](T& c, const nlohmann::json& j, BuildContext& ctx) {
    int layer = 0;
    FieldCodec<int>::Read(j, layer, ctx);
    if (layer < 0 || layer > 31) throw FieldError("expected a layer number from 0 to 31");
    c.layer = layer;
  });
  return b;
}

}  // namespace

void RegisterPhysicsComponents(Registry& r) {
  auto box = r.Add<BoxCollider>("BoxCollider");
  ColliderKeys(box).Field("size", &BoxCollider::size);
  auto sphere = r.Add<SphereCollider>("SphereCollider");
  ColliderKeys(sphere).Field("radius", &SphereCollider::radius);
  auto capsule = r.Add<CapsuleCollider>("CapsuleCollider");
  ColliderKeys(capsule).Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
  auto mesh = r.Add<MeshCollider>("MeshCollider");
  ColliderKeys(mesh).Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
  r.Add<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag);
  auto controller = r.Add<CharacterController>("CharacterController");
  ColliderKeys(controller, false)
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace cw
