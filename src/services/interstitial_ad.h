#pragma once
// The scene's interstitial advert, as the pursuers' catch asks for it. This minimal one never has
// an advert loaded: every request is journaled (kind "ad") and answered with the SDK's own
// not-ready line, so the catch's cadence can be seen and tested.
//
// Data keys: none.

#include "platform/engine.h"

namespace cw {

class InterstitialAd : public Component {
 public:
  // Shows a loaded advert now; with none loaded only logs that none is ready.
  void ShowInterstitial();

  static void Register(Registry& r);
};

}  // namespace cw
