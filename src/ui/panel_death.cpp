#include "ui/panel_death.h"

#include "platform/ui.h"
#include "state/varibles_global_text.h"

namespace cw {

void PanelDeath::Start() {
  // A missing label stops the start here, as every panel's start does.
  GameObject* label = engine().Find("TextMainMenu");
  Text* text = label ? label->GetComponent<Text>() : nullptr;
  if (!text) return;
  text->text = VariblesGlobalText::Text31;
  bMainMenu = engine().Find("MainMenu");
  if (GameObject* button = bMainMenu.get()) button->SetActive(false);
}

void PanelDeath::Update() {
  TimerLeft -= engine().deltaTime();
  if (TimerLeft > 0) return;
  if (GameObject* button = bMainMenu.get(); button && !button->activeSelf()) button->SetActive(true);
}

void PanelDeath::MainMenu() { engine().LoadScene("main"); }

void PanelDeath::Register(Registry& r) {
  r.Add<PanelDeath>("PanelDeath").Field("TimerLeft", &PanelDeath::TimerLeft).Op("MainMenu", &PanelDeath::MainMenu);
}

}  // namespace cw
