#pragma once
// The services subsystem's component types: the interstitial advert the catches ask for.
// Services keep no class-level fields yet.

namespace cw {

class Registry;

void RegisterServicesComponents(Registry& r);

}  // namespace cw
