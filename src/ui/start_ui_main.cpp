/*
 * Drives the main menu and fills its achievements panel. StartUiMain looks up its two panels by
 * name once, hides them and keeps the references, through which the button operations show and
 * hide them later; other buttons request a scene, open a page or quit. PanelAchievements runs its
 * own Start, reading the achievement values from VariblesGlobal.
 */
#include "ui/start_ui_main.h"

#include "common/scene_load.h"
#include "common/ui_support.h"
#include "platform/device.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

void StartUiMain::Register(Registry& r) {
  r.Add<StartUiMain>("StartUiMain").State("PanelLanguage", &StartUiMain::PanelLanguage).State("PanelAchievements", &StartUiMain::PanelAchievements).State("ClickStart", &StartUiMain::ClickStart)
      .Op("loadscnes1", &StartUiMain::loadscnes1)
      .Op("StartGame", &StartUiMain::StartGame)
      .Op("ShowPolicy", &StartUiMain::ShowPolicy)
      .Op("RateGame", &StartUiMain::RateGame)
      .Op("ExitApp", &StartUiMain::ExitApp)
      .Op("infoCharacters", &StartUiMain::infoCharacters)
      .Op("ShowAchivments", &StartUiMain::ShowAchivments)
      .Op("HideAchivements", &StartUiMain::HideAchivements)
      .Op("ShowLanguagePanel", &StartUiMain::ShowLanguagePanel);
}

void StartUiMain::Start() {
  PanelLanguage = engine().Find("PanelLanguage");
  // A panel that cannot be hidden ends Start here, so the resets below and the lookup of the
  // achievements panel do not happen.
  if (!ShowObject(PanelLanguage, false)) return;
  VariblesGlobal::SelectObject = "";
  VariblesGlobal::SelectObjectOld = "";
  ClickStart = false;
  PanelAchievements = engine().Find("PanelAchievements");
  if (!ShowObject(PanelAchievements, false)) return;
  VariblesGlobal::MainMenuLoadCols = 1;
}

void StartUiMain::loadscnes1() { engine().LoadScene("pregame"); }

void StartUiMain::StartGame() {
  ShowLoadingOverlay(engine());
  ClickStart = true;
}

void StartUiMain::ShowPolicy() { engine().LoadScene("Policy"); }
void StartUiMain::RateGame() { OpenPrivacyPolicy(engine()); }
void StartUiMain::ExitApp() { engine().device().Quit(0); }
void StartUiMain::infoCharacters() { engine().LoadScene("infocharacter"); }
void StartUiMain::ShowAchivments() { ShowObject(PanelAchievements, true); }
void StartUiMain::HideAchivements() { ShowObject(PanelAchievements, false); }
void StartUiMain::ShowLanguagePanel() { ShowObject(PanelLanguage, true); }

void PanelAchievements::Register(Registry& r) { r.Add<PanelAchievements>("PanelAchievements"); }

void PanelAchievements::Start() {
  using T = VariblesGlobalText;
  // The || chain sets the labels from left to right and stops at the first that fails; the check
  // marks are then left untouched.
  if (!SetLabel(engine(), "TextAchive1", T::Text58) || !SetLabel(engine(), "TextAchive2", T::Text60) ||
      !SetLabel(engine(), "TextAchive3", T::Text59) || !SetLabel(engine(), "TextAchive4", T::Text61))
    return;
  const std::pair<int, const char*> marks[] = {{VariblesGlobal::Achievement1, "Acheck1"},
                                               {VariblesGlobal::Achievement2, "Acheck2"},
                                               {VariblesGlobal::Achievement3, "Acheck3"},
                                               {VariblesGlobal::Achievement4, "Acheck4"}};
  // The marks are authored as present and taken away where the value is 0. With values 1, 0, 1, 0
  // the objects Acheck2 and Acheck4 are destroyed and the other two stay.
  for (auto [earned, mark] : marks) {
    if (earned != 0) continue;
    GameObject* check = engine().Find(mark);
    if (!check) return;
    engine().Destroy(check);
  }
}

}  // namespace cw
