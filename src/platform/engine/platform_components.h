#pragma once

namespace cw {
class Registry;
// Registers the engine's own component types (UI, media, physics, navigation).
void RegisterPlatformComponents(Registry& registry);
}  // namespace cw
