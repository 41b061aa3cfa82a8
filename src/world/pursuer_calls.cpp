/*
 * Wraps single reads and writes of static pursuer fields, so callers need no pursuer headers.
 */
#include "world/pursuer_calls.h"

#include "enemies/human_ma.h"
#include "enemies/human_pa.h"

namespace cw {

void CallGrannyTo(Vec3 point) { HumanMa::PositionGo = point; }

bool GrandpaAtHome() { return HumanPa::CameraPosition; }

void CallGrandpa() { HumanPa::State2 = 1; }

}  // namespace cw
