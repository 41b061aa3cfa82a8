#pragma once
// The SDK's interstitial component of a play scene. It loads a single advert when it is created
// (destroying any interstitial an earlier component left), so at most one advert shows per life of
// the component: every later request only logs. The pursuers' catch asks it to show.

#include <memory>

#include "services/sdk_advert.h"

namespace cw {

class InterstitialAd : public SdkAdvert {
 public:
  InterstitialAd() : SdkAdvert(AdFormat::Interstitial, "adUnitInterstitial") {}
  static void Register(Registry& r);
  static void ResetClassFields();

  void Awake() override;
  // Shows the advert if it is loaded, else logs "Interstitial is not ready yet".
  void ShowInterstitial();

 private:
  static inline std::weak_ptr<Advert> last_;  // the interstitial most recently created
};

}  // namespace cw
