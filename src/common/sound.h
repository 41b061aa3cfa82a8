#pragma once
// One-shot sounds: a sound template ("Sound/...", "sound/...", "soundHuman/...") is created once and
// plays by itself, then removes itself. Where a Part gives a place, the sound is created there.

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace cw {

// nullptr when there is no such template; the game goes on silently.
GameObject* PlaySound(Engine& engine, std::string_view path);
GameObject* PlaySound(Engine& engine, std::string_view path, Vec3 position);

}  // namespace cw
