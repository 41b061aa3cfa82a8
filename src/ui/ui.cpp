/*
 * Passes one registry to the Register function of each of sixteen component types, from the main
 * menu to the consent screen. A new component type of this subsystem needs a line in the list as
 * well as its own Register.
 */
#include "ui/ui.h"

#include "platform/engine.h"
#include "ui/ch_info.h"
#include "ui/finish_ui.h"
#include "ui/panel_death.h"
#include "ui/panel_setup.h"
#include "ui/panels.h"
#include "ui/pictures.h"
#include "ui/pregame.h"
#include "ui/selectchapter.h"
#include "ui/start_ui_main.h"
#include "ui/ui_policy.h"

namespace cw {

void RegisterUiComponents(Registry& r) {
  StartUiMain::Register(r);
  PanelAchievements::Register(r);
  pregame::Register(r);
  selectchapter::Register(r);
  ChInfoMain::Register(r);
  ChInfoMa::Register(r);
  ChInfoPa::Register(r);
  ChInfoDog::Register(r);
  IcoSetup::Register(r);
  PanelSetup::Register(r);
  PanelDeath::Register(r);
  PanelLoad2::Register(r);
  PanelSafeZone::Register(r);
  FinishUi::Register(r);
  Pictures::Register(r);
  UI_policy::Register(r);
}

}  // namespace cw
