#pragma once
// The SDK's banner component: a 320x50 banner at the top centre, shown as soon as it has loaded.

#include "services/sdk_advert.h"

namespace cw {

class BannerAd : public SdkAdvert {
 public:
  BannerAd() : SdkAdvert(AdFormat::Banner, "adUnitBanner") {}
  static void Register(Registry& r);
  void Awake() override { CreateAndLoad(); }

 protected:
  void OnEvent(const AdEvent& event) override;
};

}  // namespace cw
