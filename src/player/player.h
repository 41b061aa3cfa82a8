#pragma once
// The player subsystem's component types: movement and look, the on-screen controls and the held
// item. The player keeps no class-level fields of its own.

namespace cw {

class Registry;

void RegisterPlayerComponents(Registry& r);

}  // namespace cw
