/*
 * Adds one step to the shared advert life: the Loaded event, delivered by the inherited Update,
 * triggers Show.
 */
#include "services/banner_ad.h"

#include "services/ad_support.h"

namespace cw {

void BannerAd::Register(Registry& r) { r.Add<BannerAd>("BannerAd").Field("adUnitId", &BannerAd::adUnitId); }

void BannerAd::OnEvent(const AdEvent& event) {
  if (event.kind == AdEventKind::Loaded) advert_->Show(AdClockOf(engine()));
}

}  // namespace cw
