/*
 * Carries one advert from CreateAndLoad through polling in each update to Destroy, passing its
 * events to the virtual OnEvent.
 */
#include "services/sdk_advert.h"

#include "services/ad_support.h"

namespace cw {

void SdkAdvert::CreateAndLoad() {
  advert_ = std::make_shared<Advert>(AdServicesOf(engine()), format_, AdUnit(engine(), adUnitId, settingKey_));
  // Set before Load, so no event can come up without a handler.
  advert_->onEvent = [this](const AdEvent& e) { OnEvent(e); };
  advert_->Load(AdClockOf(engine()));
}

void SdkAdvert::Update() {
  if (advert_) advert_->Poll(AdClockOf(engine()));
}

void SdkAdvert::OnDestroy() {
  if (advert_) advert_->Destroy();
}

void SdkAdvert::ShowOrLog(const char* notReady) {
  if (loaded())
    advert_->Show(AdClockOf(engine()));
  else
    engine().Log(notReady);
}

}  // namespace cw
