#include "world/world.h"

#include "platform/engine.h"
#include "world/breakables.h"
#include "world/code_lock.h"
#include "world/door.h"
#include "world/hint_triggers.h"
#include "world/vehicles.h"
#include "world/zones.h"

namespace cw {

// The world obstacles, and the zones and hint triggers of the play scenes with them (the car
// finish `trigger` belongs to the endings).
void RegisterWorldComponents(Registry& r) {
  Door::Register(r);
  DoorGame2::Register(r);
  DoorSafe::Register(r);
  DoorReshetka::Register(r);
  DoorV2::Register(r);
  DoorPistol::Register(r);
  CODE::Register(r);
  DoorCode::Register(r);
  RegisterBreakables(r);
  RegisterVehicles(r);
  RegisterHintTriggers(r);
  RegisterZones(r);
}

// Doors, locks and obstacles keep their state in the scene and the state block; no class-level
// fields of their own.
void ResetWorldClassFields() {}

}  // namespace cw
