#pragma once
// The pursuers' class-level fields that other components write, kept below the pursuers so the
// obstacles, the zones and the hiding cabinet reach them without including enemies/. HumanMa and
// HumanPa inherit them, so `HumanMa::PositionGo` reads the same everywhere; writers from outside
// go through the calls below.

#include "platform/engine.h"

namespace cw {

struct HumanMaShared {
  static inline Vec3 PositionGo{0};  // her goal point; a noise writes it to call her
};

struct HumanPaShared {
  static inline bool CameraPosition = true;  // he stands within 1.0 of home in state 0
  static inline int State2 = 0;              // a zone sets 1 to send him to the player
};

// `HumanMa::PositionGo` = point: the granny comes to the noise.
void CallGrannyTo(Vec3 point);
// `HumanPa::CameraPosition`: the grandpa stands at home.
bool GrandpaAtHome();
// `HumanPa::State2` = 1: send the grandpa to the player.
void CallGrandpa();

}  // namespace cw
