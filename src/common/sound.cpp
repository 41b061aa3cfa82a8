#include "common/sound.h"

namespace cw {

GameObject* PlaySound(Engine& engine, const std::string& path) { return engine.Instantiate(path); }

GameObject* PlaySound(Engine& engine, const std::string& path, Vec3 position) {
  const Template* sound = engine.LoadResource(path);
  if (!sound) {
    engine.Log("no resource '" + path + "' to instantiate");  // as the unplaced one says
    return nullptr;
  }
  return engine.Instantiate(*sound, position, kIdentity);
}

}  // namespace cw
