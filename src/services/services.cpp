#include "platform/engine.h"
#include "services/interstitial_ad.h"

namespace cw {

void RegisterServicesComponents(Registry& r) { InterstitialAd::Register(r); }

// The services keep no class-level fields yet.
void ResetServicesClassFields() {}

}  // namespace cw
