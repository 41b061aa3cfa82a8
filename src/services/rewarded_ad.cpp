/*
 * Exposes the unit identifier and the show request to scenes by name.
 */
#include "services/rewarded_ad.h"

namespace cw {

void RewardedAd::Register(Registry& r) {
  r.Add<RewardedAd>("RewardedAd").Field("adUnitId", &RewardedAd::adUnitId).Op("ShowRewardedAd", &RewardedAd::ShowRewardedAd);
}

}  // namespace cw
