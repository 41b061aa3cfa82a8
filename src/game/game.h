#pragma once
// The game's side of the engine: every component type it defines, and the one call that puts
// every class-level field back to its process-start value.

namespace cw {
class Registry;

// The engine's types and the game's, ready for scenes to name.
const Registry& GameRegistry();
void RegisterGameComponents(Registry& registry);
// Class-level fields of every game class back to their process-start values (a fresh process).
void ResetClassFields();
}  // namespace cw
