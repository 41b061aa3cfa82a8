/*
 * Clears the held-item name, requests a drop through ActionDropDown and creates the put-down sound
 * object.
 */
#include "player/ico_drop_down.h"

#include "platform/engine.h"
#include "state/varibles_global.h"

namespace cw {

void IcoDropDown::ClickIco() {
  VariblesGlobal::SelectObject = "";
  VariblesGlobal::ActionDropDown = 1;
  engine().Instantiate("Sound/SoundPut");
}

void IcoDropDown::Register(Registry& r) { r.Add<IcoDropDown>("IcoDropDown").Op("ClickIco", &IcoDropDown::ClickIco); }

}  // namespace cw
