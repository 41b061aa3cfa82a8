#include "ui/panels.h"

#include "common/countdown.h"
#include "common/scene_load.h"
#include "state/varibles_global_text.h"
#include "ui/ui_support.h"

namespace cw {

void PanelDeath::Register(Registry& r) {
  r.Add<PanelDeath>("PanelDeath").Field("TimerLeft", &PanelDeath::TimerLeft).Op("MainMenu", &PanelDeath::MainMenu);
}

void PanelDeath::Start() {
  if (!SetLabel(engine(), "TextMainMenu", VariblesGlobalText::Text31)) return;
  bMainMenu = engine().Find("MainMenu");
  ShowObject(bMainMenu, false);
}

void PanelDeath::Update() {
  if (CountDown(TimerLeft, engine().deltaTime())) ShowObject(bMainMenu, true);
}

void PanelDeath::MainMenu() { engine().LoadScene("main"); }

void PanelLoad2::Register(Registry& r) { r.Add<PanelLoad2>("PanelLoad2").Op("btnContinue", &PanelLoad2::btnContinue); }

void PanelLoad2::btnContinue() { engine().LoadScene("game"); }

void PanelSafeZone::Register(Registry& r) {
  r.Add<PanelSafeZone>("PanelSafeZone").Op("RateIt", &PanelSafeZone::RateIt).Op("CloseRate", &PanelSafeZone::CloseRate);
}

void PanelSafeZone::Start() {
  using T = VariblesGlobalText;
  const std::pair<const char*, const std::string*> labels[] = {
      {"TextRateSafe", &T::Text34}, {"TextCloseBtn", &T::Text32}, {"TextRateSafe2", &T::Text35}, {"TextRateZone68", &T::Text33}};
  for (auto [name, slot] : labels)
    if (!SetLabel(engine(), name, *slot)) return;
}

void PanelSafeZone::RateIt() { OpenStorePage(engine()); }

void PanelSafeZone::CloseRate() { RemoveByName(engine(), "PanelSafeZone"); }

void FinishUi::Register(Registry& r) {
  r.Add<FinishUi>("FinishUi").Op("ButtonMainMenu", &FinishUi::ButtonMainMenu).Op("RateGame", &FinishUi::RateGame);
}

void FinishUi::ButtonMainMenu() { ShowLoadingAndLoad(engine(), "main"); }

void FinishUi::RateGame() { OpenStorePage(engine()); }

}  // namespace cw
