#pragma once
// The death panel "UI/PanelDeath" that ends the hard-mode bad ends: its main-menu button "MainMenu"
// shows 5 s after the panel starts, and loads "main".
//
// Data keys: `TimerLeft` (s). Looks up "TextMainMenu" and "MainMenu" at start.

#include "platform/engine.h"

namespace cw {

class Registry;

class PanelDeath : public Component {
 public:
  float TimerLeft = 5.0f;
  ObjectRef bMainMenu;

  void Start() override;
  void Update() override;
  void MainMenu();
  static void Register(Registry& r);
};

}  // namespace cw
