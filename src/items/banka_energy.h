#pragma once
// Energy-drink cans and the on-screen icon that drinks them. A can is counted, not held: it never
// touches the held item. The effect's countdown runs in the held-item controller's update.
//
// Data keys: BankaEnergy `clickTime`, `StateMessage`; IcoBankaEnergy none (its text is found by name).

#include "items/pickup.h"

namespace cw {

class BankaEnergy : public PickUp {
 public:
  int StateMessage = 0;  // 1 once this can has shown its hint
  BankaEnergy();
  static void Register(Registry& r);
  void TakeObject() override;
};

// Root of "UI/IcoBankaEnergy": shows the count; a tap drinks one can.
class IcoBankaEnergy : public Component {
 public:
  ObjectRef TextBankaEnergy;
  void Start() override;
  void StartEnergy();
  static void Register(Registry& r);

 private:
  void ShowCount();
};

}  // namespace cw
