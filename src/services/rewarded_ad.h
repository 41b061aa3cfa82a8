#pragma once
// The SDK's rewarded-advert component: one advert loaded when it is created, shown on request.

#include "services/sdk_advert.h"

namespace cw {

class RewardedAd : public SdkAdvert {
 public:
  RewardedAd() : SdkAdvert(AdFormat::Rewarded, "adUnitRewarded") {}
  static void Register(Registry& r);
  void Awake() override { CreateAndLoad(); }
  // Shows the advert if it is loaded, else logs "Rewarded Ad is not ready yet".
  void ShowRewardedAd() { ShowOrLog("Rewarded Ad is not ready yet"); }
};

}  // namespace cw
