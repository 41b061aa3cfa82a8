#pragma once
// The world subsystem's component types: doors, the code lock, breakables and repairs, the escape
// vehicles, and the zones and hint triggers of the play scenes.

namespace cw {

class Registry;

void RegisterWorldComponents(Registry& r);
// The world classes keep no class-level fields; here so the game resets every subsystem alike.
void ResetWorldClassFields();

}  // namespace cw
