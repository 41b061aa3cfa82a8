#pragma once
// A car driving through the chapter-2 ending along world x at a steady `Speed`.
//
// Data keys: `Speed` (units per second), `Xpos`.

#include "platform/engine.h"

namespace cw {

class Registry;

class game2FinishTaxi : public Component {
 public:
  float Xpos = 0;
  float Speed = 0;

  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

}  // namespace cw
