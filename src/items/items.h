#pragma once
// The items subsystem's component types: the pick-ups, the energy drink and the stun pistol.
// Items keep no class-level fields of their own.

namespace cw {

class Registry;

void RegisterItemsComponents(Registry& r);

}  // namespace cw
