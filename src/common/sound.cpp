#include "common/sound.h"

namespace cw {

GameObject* PlaySound(Engine& engine, const std::string& path) { return engine.Instantiate(path); }

GameObject* PlaySound(Engine& engine, const std::string& path, Vec3 position) {
  const Template* sound = engine.LoadResource(path);
  return sound ? engine.Instantiate(*sound, position, kIdentity) : nullptr;
}

}  // namespace cw
