#pragma once
// One-shot sounds: a sound template ("Sound/...", "sound/...", "soundHuman/...") is created once and
// plays by itself, then removes itself. Where a Part gives a place, the sound is created there.

#include <string>

#include "platform/engine.h"

namespace cw {

// nullptr when there is no such template; the game goes on silently.
GameObject* PlaySound(Engine& engine, const std::string& path);
GameObject* PlaySound(Engine& engine, const std::string& path, Vec3 position);

}  // namespace cw
