#pragma once
// The finish panel of the endings: back to the main menu under the loading overlay, or the
// store page to rate the game.

#include "platform/engine.h"

namespace cw {

class Registry;

class FinishUi : public Component {
 public:
  void ButtonMainMenu();
  void RateGame();
  static void Register(Registry& r);
};

}  // namespace cw
