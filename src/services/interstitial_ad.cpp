/*
 * Tracks the latest interstitial across components by a weak pointer, which does not extend the
 * advert's life.
 */
#include "services/interstitial_ad.h"

namespace cw {

void InterstitialAd::Register(Registry& r) {
  r.Add<InterstitialAd>("InterstitialAd")
      .Field("adUnitId", &InterstitialAd::adUnitId)
      .Op("ShowInterstitial", &InterstitialAd::ShowInterstitial);
}

void InterstitialAd::ResetClassFields() { last_.reset(); }

void InterstitialAd::Awake() {
  // Must come before last_ is overwritten below; lock gives null once the earlier advert is gone.
  if (auto earlier = last_.lock()) earlier->Destroy();
  CreateAndLoad();
  last_ = advert_;
}

void InterstitialAd::ShowInterstitial() { ShowOrLog("Interstitial is not ready yet"); }

}  // namespace cw
