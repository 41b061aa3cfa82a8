#include "services/interstitial_ad.h"

namespace cw {

void InterstitialAd::ShowInterstitial() {
  engine().journal().Record("ad", {{"format", "interstitial"}, {"request", "show"}, {"object", gameObject().name()}});
  engine().Log("Interstitial is not ready yet");
}

void InterstitialAd::Register(Registry& r) {
  r.Add<InterstitialAd>("InterstitialAd").Op("ShowInterstitial", &InterstitialAd::ShowInterstitial);
}

}  // namespace cw
