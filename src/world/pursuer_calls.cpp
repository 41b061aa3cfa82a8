#include "world/pursuer_calls.h"

// The pursuers' classes may not be part of this build yet; the calls bind to them once they are.
#if __has_include("enemies/human_ma.h")
#include "enemies/human_ma.h"
#define CW_HAVE_HUMAN_MA 1
#endif
#if __has_include("enemies/human_pa.h")
#include "enemies/human_pa.h"
#define CW_HAVE_HUMAN_PA 1
#endif

namespace cw {

void CallGrannyTo(Vec3 point) {
#ifdef CW_HAVE_HUMAN_MA
  HumanMa::PositionGo = point;
#else
  (void)point;
#endif
}

bool GrandpaAtHome() {
#ifdef CW_HAVE_HUMAN_PA
  return HumanPa::CameraPosition;
#else
  return true;  // his process-start value
#endif
}

void CallGrandpa() {
#ifdef CW_HAVE_HUMAN_PA
  HumanPa::State2 = 1;
#endif
}

}  // namespace cw
