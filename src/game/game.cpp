/*
 * Gathers the subsystems' registration and reset functions behind single calls, and builds the one
 * registry that holds the platform's types and the game's.
 */
#include "game/game.h"

#include "enemies/enemies.h"
#include "items/items.h"
#include "platform/engine.h"
#include "player/player.h"
#include "sequences/sequences.h"
#include "services/services.h"
#include "state/state.h"
#include "ui/ui.h"
#include "world/world.h"

namespace cw {

// Each subsystem registers its own types and resets its own class-level fields (where it has any).
void RegisterGameComponents(Registry& registry) {
  RegisterStateComponents(registry);
  RegisterItemsComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterEnemiesComponents(registry);
  RegisterWorldComponents(registry);
  RegisterSequencesComponents(registry);
  RegisterUiComponents(registry);
  RegisterServicesComponents(registry);
}

const Registry& GameRegistry() {
  // Built on the first call and shared by reference afterwards; being const, it takes no further
  // types.
  static const Registry registry = [] {
    Registry r;
    RegisterPlatformComponents(r);
    RegisterGameComponents(r);
    return r;
  }();
  return registry;
}

// Five of the eight subsystems registered above are called here. One that gains class-level fields
// needs its reset added, or their values carry over into the next run in the same process.
void ResetClassFields() {
  ResetStateClassFields();
  ResetEnemiesClassFields();
  ResetWorldClassFields();
  ResetSequencesClassFields();
  ResetServicesClassFields();
}

}  // namespace cw
