/*
 * Binds the finish panel's two buttons to operations by name and leaves their work to the shared
 * UI helpers.
 */
#include "ui/finish_ui.h"

#include "common/scene_load.h"
#include "common/ui_support.h"

namespace cw {

void FinishUi::Register(Registry& r) {
  r.Add<FinishUi>("FinishUi").Op("ButtonMainMenu", &FinishUi::ButtonMainMenu).Op("RateGame", &FinishUi::RateGame);
}

void FinishUi::ButtonMainMenu() { ShowLoadingAndLoad(engine(), "main"); }

void FinishUi::RateGame() { OpenStorePage(engine()); }

}  // namespace cw
