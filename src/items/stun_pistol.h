#pragma once
// The stun pistol's pick-ups: the two parts, the workbench that assembles the pistol from them,
// the assembled pistol (held item "Pistol") and the batteries that are its ammunition. All four
// follow the tap of the pick-ups (reach 3, 0.3 s); only the pistol has the drop-control guard.
//
// Data keys: PartPistol `clickTime`; warbench `clickTime`, `State`, `PosPistol` (overwritten at
// start); Pistol `clickTime`, `ClickUI`, `StateText`; Battery `clickTime`, `StateMessage`.

#include "items/pickup.h"

namespace cw {

class PartPistol : public PickUp {
 public:
  PartPistol();
  void TakeObject() override;
};

class warbench : public PickUp {
 public:
  ObjectRef gm_pistol;  // "gm_Pistol", kept 100 units under the bench until assembled
  Vec3 PosPistol{0};    // its place on the bench
  int State = 0;        // 1 once assembled

  warbench();
  void Start() override;
  void TakeObject() override;
};

class Pistol : public PickUp {
 public:
  int StateText = 0;  // 1 once its hint was offered
  Pistol();
  void TakeObject() override;
};

class Battery : public PickUp {
 public:
  int StateMessage = 0;
  Battery();
  void TakeObject() override;
};

void RegisterStunPistolComponents(Registry& r);

}  // namespace cw
