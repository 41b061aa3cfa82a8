#pragma once
// Finding a component the way the game finds objects: by the object's name, at the moment it is
// needed. Inactive objects are not found.

#include <string_view>

#include "platform/engine.h"

namespace cw {

// nullptr when no active object has that name or it has no such component.
template <class T>
T* FindComponent(Engine& engine, std::string_view objectName) {
  GameObject* object = engine.Find(objectName);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace cw
