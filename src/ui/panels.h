#pragma once
// The small panels over a scene: the continue panel and the safe zone's rating prompt (the death
// panel and the finish panel have files of their own).

#include "platform/engine.h"

namespace cw {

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

}  // namespace cw
