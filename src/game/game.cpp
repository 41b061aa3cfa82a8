#include "game/game.h"

#include "platform/core/platform_components.h"
#include "platform/engine.h"

namespace cw {

// Each subsystem registers its own types and resets its own class-level fields.
void RegisterStateComponents(Registry& registry);
void RegisterItemComponents(Registry& registry);
void RegisterPlayerComponents(Registry& registry);
void RegisterEnemiesComponents(Registry& registry);
void RegisterServicesComponents(Registry& registry);
void ResetStateClassFields();
void ResetItemClassFields();
void ResetPlayerClassFields();
void ResetEnemiesClassFields();
void ResetServicesClassFields();

void RegisterGameComponents(Registry& registry) {
  RegisterStateComponents(registry);
  RegisterItemComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterEnemiesComponents(registry);
  RegisterServicesComponents(registry);
}

const Registry& GameRegistry() {
  static const Registry registry = [] {
    Registry r;
    RegisterPlatformComponents(r);
    RegisterGameComponents(r);
    return r;
  }();
  return registry;
}

void ResetClassFields() {
  ResetStateClassFields();
  ResetItemClassFields();
  ResetPlayerClassFields();
  ResetEnemiesClassFields();
  ResetServicesClassFields();
}

}  // namespace cw
