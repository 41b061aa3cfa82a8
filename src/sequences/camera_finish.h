#pragma once
// The car ending's camera: two crash sounds 1.1 s and 1.6 s in, then from 3 s on a slow turn toward
// `Angle` about the vertical axis; once the heading is below 60 degrees it turns faster to 95, and
// once beyond about 94.6 it settles toward 90.
//
// Data keys: `Angle` (degrees), `Speed` (slerp factor per second), `Time1`, `Time2` (s).

#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class Registry;

class CameraFinish : public Sequence {
 public:
  float Angle = 0;
  float Speed = 0.3f;
  int State = 0;
  int State2 = 0;
  int State3 = 0;
  float Time1 = 3;
  float Time2 = 1.1f;

  void Update() override;
  static void Register(Registry& r);

 private:
  void Turn(float dt);
};

}  // namespace cw
