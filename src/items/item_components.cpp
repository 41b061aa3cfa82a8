#include "items/banka_energy.h"
#include "items/hint.h"
#include "items/pickup.h"
#include "platform/engine.h"

namespace cw {

// The held-item controller lives with the player but belongs to the items' vocabulary.
void RegisterHeldItemComponents(Registry& r);

void RegisterItemComponents(Registry& r) {
  r.Add<infoboxText>("infoboxText").Field("TimeLeft", &infoboxText::TimeLeft);
  RegisterPickUpComponents(r);
  RegisterEnergyComponents(r);
  RegisterHeldItemComponents(r);
}

void ResetItemClassFields() {}

}  // namespace cw
