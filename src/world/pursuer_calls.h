#pragma once
// The few places where obstacles and zones reach into the pursuers' class-level fields: a noise
// sets the granny's goal point, a zone asks whether the grandpa is at home and calls him.

#include "platform/engine.h"

namespace cw {

// `HumanMa::PositionGo` = point: the granny comes to the noise.
void CallGrannyTo(Vec3 point);
// `HumanPa::CameraPosition`: the grandpa stands at home.
bool GrandpaAtHome();
// `HumanPa::State2` = 1: send the grandpa to the player.
void CallGrandpa();

}  // namespace cw
