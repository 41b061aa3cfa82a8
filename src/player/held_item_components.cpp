/*
 * Registers the held-item controller and the drop control's tap in one call.
 */
#include "platform/engine.h"
#include "player/ico_drop_down.h"
#include "player/me_human.h"

namespace cw {

void RegisterHeldItemComponents(Registry& r) {
  RegisterMeHuman(r);
  r.Add<IcoDropDown>("IcoDropDown").Op("ClickIco", &IcoDropDown::ClickIco);
}

}  // namespace cw
