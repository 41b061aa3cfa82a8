#pragma once
// The main menu ("main") and its achievements panel.

#include "platform/engine.h"

namespace cw {

class StartUiMain : public Component {
 public:
  ObjectRef PanelLanguage;
  ObjectRef PanelAchievements;
  bool ClickStart = false;  // set by StartGame; nothing reads it

  static void Register(Registry& r);

  // Hides the language and achievements panels and empties the hands: every chapter begins empty-handed.
  void Start() override;

  void loadscnes1();
  void StartGame();
  void ShowPolicy();
  void RateGame();
  void ExitApp();
  void infoCharacters();
  void ShowAchivments();
  void HideAchivements();
  void ShowLanguagePanel();
};

// Fills its labels and removes the check marks of achievements not earned, once, before the panel is
// first shown.
class PanelAchievements : public Component {
 public:
  static void Register(Registry& r);
  void Start() override;
};

}  // namespace cw
