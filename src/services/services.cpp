#include "services/services.h"

#include "platform/engine.h"
#include "services/interstitial_ad.h"

namespace cw {

void RegisterServicesComponents(Registry& r) { InterstitialAd::Register(r); }

}  // namespace cw
