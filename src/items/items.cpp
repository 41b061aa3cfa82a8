/*
 * Registers the pick-up, energy-drink and stun-pistol component types by passing one registry to
 * each in turn.
 */
#include "items/items.h"

#include "items/banka_energy.h"
#include "items/pickup.h"
#include "items/stun_pistol.h"
#include "platform/engine.h"

namespace cw {

void RegisterItemsComponents(Registry& r) {
  PickUp::Register(r);
  BankaEnergy::Register(r);
  IcoBankaEnergy::Register(r);
  RegisterStunPistolComponents(r);
}

}  // namespace cw
