/*
 * Handlers for two panels. The continue button requests the "game" scene; the safe-zone panel
 * fills four captions at its start, and its buttons open the store page or remove the panel object
 * by name.
 */
#include "ui/panels.h"

#include "common/ui_support.h"
#include "state/varibles_global_text.h"

namespace cw {

void PanelLoad2::Register(Registry& r) { r.Add<PanelLoad2>("PanelLoad2").Op("btnContinue", &PanelLoad2::btnContinue); }

void PanelLoad2::btnContinue() { engine().LoadScene("game"); }

void PanelSafeZone::Register(Registry& r) {
  r.Add<PanelSafeZone>("PanelSafeZone").Op("RateIt", &PanelSafeZone::RateIt).Op("CloseRate", &PanelSafeZone::CloseRate);
}

void PanelSafeZone::Start() {
  using T = VariblesGlobalText;
  const std::pair<const char*, const std::string*> labels[] = {
      {"TextRateSafe", &T::Text34}, {"TextCloseBtn", &T::Text32}, {"TextRateSafe2", &T::Text35}, {"TextRateZone68", &T::Text33}};
  // A false from SetLabel ends the loop, leaving later captions as authored.
  for (auto [name, slot] : labels)
    if (!SetLabel(engine(), name, *slot)) return;
}

void PanelSafeZone::RateIt() { OpenStorePage(engine()); }

void PanelSafeZone::CloseRate() { RemoveByName(engine(), "PanelSafeZone"); }

}  // namespace cw
