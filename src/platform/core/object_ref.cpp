/*
 * Takes a weak reference from the object's own scene; null stays empty.
 */
#include "platform/core/object_ref.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace cw {

ObjectRef::ObjectRef(GameObject* object) {
  if (object) object_ = object->scene().Share(*object);
}

}  // namespace cw
