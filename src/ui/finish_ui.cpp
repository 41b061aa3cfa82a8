#include "ui/finish_ui.h"

#include "sequences/game2_finish_promo.h"
#include "common/scene_load.h"

namespace cw {

void FinishUi::ButtonMainMenu() { ShowLoadingAndLoad(engine(), "main"); }

void FinishUi::RateGame() { OpenStorePage(engine()); }

void FinishUi::Register(Registry& r) {
  r.Add<FinishUi>("FinishUi").Op("ButtonMainMenu", &FinishUi::ButtonMainMenu).Op("RateGame", &FinishUi::RateGame);
}

}  // namespace cw
