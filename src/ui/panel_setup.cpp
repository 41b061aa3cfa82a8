/*
 * Opens the settings panel and changes the look sensitivity. A press runs Plus or Minus on the
 * global value, and Store then puts the result in the global, on the label and in the save.
 */
#include "ui/panel_setup.h"

#include <cfenv>
#include <cmath>

#include "common/on_canvas.h"
#include "common/scene_load.h"
#include "common/ui_support.h"
#include "platform/ui.h"
#include "state/save_load_g.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
// Two decimals, halves to even, as the value is stored.
float RoundToHundredths(float value) {
  // The rounding mode is state of the whole thread, so it is put back afterwards. A tie goes to
  // the even digit: 0.125 becomes 12.5, then 12, then 0.12.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(static_cast<double>(value) * 100.0) / 100.0;
  std::fesetround(mode);
  return static_cast<float>(rounded);
}

void ShowValue(const ObjectRef& label, float value) {
  if (Text* text = label ? label->GetComponent<Text>() : nullptr) text->text = DecimalText(value);
}
}  // namespace

void IcoSetup::Register(Registry& r) { r.Add<IcoSetup>("IcoSetup").Op("ShowSetup", &IcoSetup::ShowSetup); }

void IcoSetup::ShowSetup() { CreateOnCanvas(engine(), "UI/PanelSetup", "PanelSetup"); }

void PanelSetup::Register(Registry& r) {
  r.Add<PanelSetup>("PanelSetup")
      .Op("CloseSetup", &PanelSetup::CloseSetup)
      .Op("SensPlus", &PanelSetup::SensPlus)
      .Op("SensMinus", &PanelSetup::SensMinus)
      .Op("ButtonMainMenu", &PanelSetup::ButtonMainMenu);
}

void PanelSetup::Start() {
  // Taken before the lookups that can end the start early, since ButtonMainMenu depends on it.
  sceneName = engine().activeSceneName();
  SensText = engine().Find("TextSensitivity");
  if (!SensText) return;
  SensTitle = engine().Find("TextTitleSens");
  if (!SensTitle) return;
  if (!SetLabel(engine(), "TextSensitivity", DecimalText(VariblesGlobal::Sensitivity))) return;
  if (!SetLabel(engine(), "TextTitleSens", VariblesGlobalText::Text24)) return;
  SetLabel(engine(), "MainMenuText", VariblesGlobalText::Text31);
}

float PanelSetup::Plus(float value) {
  value += kStep;
  // 1.95 steps to 2.0, and the next press jumps to 3.0, where further presses stay.
  if (value > kTopStep) value = kTop;
  return RoundToHundredths(value);
}

float PanelSetup::Minus(float value) {
  value -= kStep;
  // The lowest value is one step, so 0.05 stays 0.05; from 3.0 a minus gives 2.95.
  if (value <= 0.0f) value = kStep;
  return RoundToHundredths(value);
}

void PanelSetup::Store(float value) {
  // Set before SaveData, which is passed no value.
  VariblesGlobal::Sensitivity = value;
  ShowValue(SensText, value);
  SaveLoadG::SaveData();
}

void PanelSetup::SensPlus() { Store(Plus(VariblesGlobal::Sensitivity)); }
void PanelSetup::SensMinus() { Store(Minus(VariblesGlobal::Sensitivity)); }

void PanelSetup::CloseSetup() { RemoveByName(engine(), "PanelSetup"); }

// In the main menu the panel only closes; elsewhere the way back goes through the loading overlay.
void PanelSetup::ButtonMainMenu() {
  if (sceneName == "main") {
    CloseSetup();
    return;
  }
  ShowLoadingAndLoad(engine(), "main");
}

}  // namespace cw
