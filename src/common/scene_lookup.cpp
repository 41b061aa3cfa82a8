/*
 * Small helpers that components use to find, create and switch scene objects. A failed lookup
 * writes a journal line naming the asking component and its object, then hands back nullptr, so
 * callers must test the result.
 */
#include "common/scene_lookup.h"

#include <string>

#include "platform/media.h"
#include "platform/physics.h"

namespace cw {

GameObject* FindOrLog(Component& who, std::string_view name) {
  GameObject* found = who.engine().Find(name);
  if (!found)
    who.engine().Log(who.typeName() + " on " + who.gameObject().name() + ": no scene object '" + std::string(name) + "'");
  return found;
}

GameObject* InstantiateOrLog(Component& who, const std::string& resource, Vec3 position, Quat rotation) {
  if (const Template* t = who.engine().LoadResource(resource)) return who.engine().Instantiate(*t, position, rotation);
  who.engine().Log(who.typeName() + " on " + who.gameObject().name() + ": no resource '" + resource + "'");
  return nullptr;
}

void SetRendererEnabled(Component& who, GameObject* object, bool enabled) {
  // A null object returns silently, so a result of FindOrLog can be passed straight in without a
  // second log line.
  if (!object) return;
  if (auto* renderer = object->GetComponent<MeshRenderer>())
    renderer->SetEnabled(enabled);
  else
    who.engine().Log(who.typeName() + " on " + who.gameObject().name() + ": '" + object->name() + "' has no MeshRenderer");
}

void HideOwnMesh(Component& who) {
  if (auto* renderer = who.gameObject().GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

// The collider's own object is tested first, then its body's: an untagged collider still counts
// when its Rigidbody's object bears the tag. Without a body only the first test applies.
bool BearsTag(const Collider& collider, std::string_view tag) {
  if (collider.gameObject().CompareTag(tag)) return true;
  const Rigidbody* body = collider.attachedRigidbody();
  return body && body->gameObject().CompareTag(tag);
}

}  // namespace cw
