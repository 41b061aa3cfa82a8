#pragma once
// The frame-rate overlay: lowest and highest whole frames per second over two-second windows,
// drawn as a label. Headless runs keep the label's text in `label`.
//
// Scene keys: MinFPS, MaxFPS, timeLeft.

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace cw {

class Registry;

struct GuiStyle {
  int fontSize = 14;
  Color textColor{0, 0, 0, 1};
};

class FPS : public Component {
 public:
  UiRect fpsRect;
  float MinFPS = 0;
  float MaxFPS = 0;
  GuiStyle guiStyle;
  float timeLeft = 2;  // seconds left of the current window
  std::string label;   // the text last drawn in fpsRect

  void Start() override;
  void OnGUI() override;

  static void Register(Registry& r);
};

}  // namespace cw
