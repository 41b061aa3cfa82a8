/*
 * Reads and writes static fields, so each call takes effect without a pursuer object.
 */
#include "state/pursuer_calls.h"

namespace cw {

void CallGrannyTo(Vec3 point) { HumanMaShared::PositionGo = point; }

bool GrandpaAtHome() { return HumanPaShared::CameraPosition; }

void CallGrandpa() { HumanPaShared::State2 = 1; }

}  // namespace cw
