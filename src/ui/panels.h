#pragma once
// The small panels over a scene: the death panel of the bad ends, the continue panel, the safe
// zone's rating prompt and the endings' finish panel.

#include "platform/engine.h"

namespace cw {

// The way back to the main menu is offered only after five seconds.
class PanelDeath : public Component {
 public:
  float TimerLeft = 5.0f;
  ObjectRef bMainMenu;

  static void Register(Registry& r);
  void Start() override;
  void Update() override;
  void MainMenu();
};

class PanelLoad2 : public Component {
 public:
  static void Register(Registry& r);
  void btnContinue();
};

class PanelSafeZone : public Component {
 public:
  static void Register(Registry& r);
  void Start() override;
  void RateIt();
  void CloseRate();
};

class FinishUi : public Component {
 public:
  static void Register(Registry& r);
  void ButtonMainMenu();
  void RateGame();
};

}  // namespace cw
