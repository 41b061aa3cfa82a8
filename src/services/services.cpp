#include "services/services.h"

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/push.h"
#include "services/ads_script.h"
#include "services/banner_ad.h"
#include "services/ico_present.h"
#include "services/interstitial_ad.h"
#include "services/push_setup.h"
#include "services/rewarded_ad.h"

namespace cw {

void RegisterServicesComponents(Registry& r) {
  AdsScript::Register(r);
  adsmanager::Register(r);
  BannerAd::Register(r);
  InterstitialAd::Register(r);
  RewardedAd::Register(r);
  IcoPresent::Register(r);
  PushSetup::Register(r);
  analyse::Register(r);
}

// The SDK stand-ins are one per process, as the real ones are: a fresh process forgets them too.
void ResetServicesClassFields() {
  InterstitialAd::ResetClassFields();
  Advert::ResetProcess();
  PushSdk::ResetProcess();
}

}  // namespace cw
