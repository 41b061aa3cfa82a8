#pragma once
// The escape vehicles: the car in the yard of chapter 1, fitted part by part and driven off with
// its key, and the boat of chapter 2, rowed away with the paddle. Both record the escape in the
// save document and load their ending scene behind the loading overlay. `bmwx5` drives the escape
// car across an ending scene.
//
// Data keys: `clickTime` on `ActionCar` and `canoe`; `Speed` (world units per second, >= 0) on
// `bmwx5`. The player and the wheel models are found at start.

#include <vector>

#include "platform/engine.h"
#include "world/tool_target.h"

namespace cw {

class Registry;

class ActionCar : public ToolTarget {
 public:
  // What it takes, one tap each with the part in hand, and the key that drives it away.
  static const std::vector<const char*>& Parts();
  static const char* Key();
  ObjectRef NormalCar1_FrontLeftWheel;
  ObjectRef NormalCar1_FrontRightWheel;

  ActionCar();
  void Start() override;
  // Fits the part in hand, then tells what is still missing or escapes.
  void TakeObject() override;
  void SoundComplete();

 private:
  bool FitPart();
  void Escape();
};

class canoe : public ToolTarget {
 public:
  canoe();
  void TakeObject() override;
  void SoundComplete();
};

class bmwx5 : public Component {
 public:
  float Speed = 0;
  void Update() override;
};

void RegisterVehicles(Registry& r);

}  // namespace cw
