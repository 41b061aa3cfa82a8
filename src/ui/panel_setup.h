#pragma once
// The settings panel and the icon that opens it. The look sensitivity steps by 0.05 between 0.05 and
// 2.0, with 3.0 above them; every change is saved at once.

#include <string>

#include "platform/engine.h"

namespace cw {

// Each press puts up one more panel: the game goes on and nothing checks for an open one.
class IcoSetup : public Component {
 public:
  static void Register(Registry& r);
  void ShowSetup();
};

class PanelSetup : public Component {
 public:
  ObjectRef SensText;
  ObjectRef SensTitle;
  std::string sceneName;  // the scene the panel was opened in

  static constexpr float kStep = 0.05f;
  static constexpr float kTopStep = 2.0f;  // a step above this gives kTop
  static constexpr float kTop = 3.0f;

  static void Register(Registry& r);
  void Start() override;

  void CloseSetup();
  void SensPlus();
  void SensMinus();
  void ButtonMainMenu();

  // The value after a plus or a minus from `value`.
  static float Plus(float value);
  static float Minus(float value);

 private:
  void Store(float value);
};

}  // namespace cw
