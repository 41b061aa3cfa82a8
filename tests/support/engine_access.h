#pragma once
// Test-only reach into engine internals that game code may not use.

#include <string>

#include "platform/core/scene.h"

namespace cw {

struct SceneTestAccess {
  // A bare object with no template behind it.
  static GameObject& CreateObject(Scene& scene, std::string name, GameObject* parent = nullptr) {
    return scene.CreateObject(std::move(name), parent);
  }
};

}  // namespace cw
