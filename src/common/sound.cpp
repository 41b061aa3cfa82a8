/*
 * Creates sound objects from template paths; the placed form looks the template up first, so a
 * missing path is logged and yields nullptr.
 */
#include "common/sound.h"

namespace cw {

GameObject* PlaySound(Engine& engine, std::string_view path) { return engine.Instantiate(path); }

GameObject* PlaySound(Engine& engine, std::string_view path, Vec3 position) {
  const Template* sound = engine.LoadResource(path);
  if (!sound) {
    engine.Log("no resource '" + std::string(path) + "' to instantiate");  // as the unplaced one says
    return nullptr;
  }
  return engine.Instantiate(*sound, position, kIdentity);
}

}  // namespace cw
