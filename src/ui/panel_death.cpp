#include "ui/panel_death.h"

#include "common/countdown.h"
#include "common/ui_support.h"
#include "state/varibles_global_text.h"

namespace cw {

void PanelDeath::Register(Registry& r) {
  r.Add<PanelDeath>("PanelDeath").Field("TimerLeft", &PanelDeath::TimerLeft).Op("MainMenu", &PanelDeath::MainMenu);
}

// A missing label stops the start here, as every panel's start does.
void PanelDeath::Start() {
  if (!SetLabel(engine(), "TextMainMenu", VariblesGlobalText::Text31)) return;
  bMainMenu = engine().Find("MainMenu");
  ShowObject(bMainMenu, false);
}

void PanelDeath::Update() {
  if (CountDownToZero(TimerLeft, engine().deltaTime())) ShowObject(bMainMenu, true);
}

void PanelDeath::MainMenu() { engine().LoadScene("main"); }

}  // namespace cw
