// What the menus and the in-game panels look up in their scenes.
#include "common/looks_up.h"

namespace cw {

// These strings repeat the literals the components use, so a lookup renamed there, such as
// "GrandMA" in ChInfoMain::Start, has to be renamed here too.
void AddUiLookUps(SceneContract& c) {
  // Shared by the components that leave through the loading overlay.
  const Creates loading{"UI/PanelLoad", "PanelLoad"};
  // No overlay entry here, because PanelDeath::MainMenu loads its scene directly.
  c.Add("PanelDeath", {.names = {"TextMainMenu", "MainMenu"}});
  c.Add("FinishUi", {.names = {"Canvas"}, .creates = {loading}});
  c.Add("StartUiMain", {.names = {"PanelLanguage", "PanelAchievements", "Canvas"}, .creates = {loading}});
  c.Add("PanelAchievements", {.names = {"TextAchive1", "TextAchive2", "TextAchive3", "TextAchive4", "Acheck1",
                                        "Acheck2", "Acheck3", "Acheck4"}});
  c.Add("pregame", {.names = {"TextGhost", "TextEasy", "TextClassic", "TextHard", "TextStart", "TextDesc",
                              "TextTitle", "Ghost", "Easy", "Classic", "Hard", "Canvas"},
                    .creates = {loading}});
  c.Add("selectchapter", {.names = {"Canvas"}, .creates = {loading}});
  c.Add("ChInfoMain", {.names = {"GrandMA", "GrandPA", "DogGrandPa"}});
  c.Add("ChInfoMa", {.names = {"CameraGrandMA"}});
  c.Add("ChInfoPa", {.names = {"CameraGrandPA"}});
  c.Add("ChInfoDog", {.names = {"CameraDogPA"}});
  // The pair is the template path and the created object's name, in the order ShowSetup passes
  // them to CreateOnCanvas.
  c.Add("IcoSetup", {.names = {"Canvas"}, .creates = {{"UI/PanelSetup", "PanelSetup"}}});
  // The overlay is listed because ButtonMainMenu uses it in scenes other than "main".
  c.Add("PanelSetup", {.names = {"TextSensitivity", "TextTitleSens", "MainMenuText", "Canvas"}, .creates = {loading}});
  c.Add("PanelSafeZone", {.names = {"TextRateSafe", "TextCloseBtn", "TextRateSafe2", "TextRateZone68"}});
}

}  // namespace cw
