/*
 * Runs three advert slots through one cycle: Start settles the unit identifiers and fills the
 * slots, Update polls them, and the handlers log what arrives. A dismissed interstitial or
 * rewarded advert is destroyed and requested again, so a later show works on a new one. The show
 * operations check the slot first and do not wait for a load. adsmanager stands apart and touches
 * no advert.
 */
#include "services/ads_script.h"

#include "services/ad_support.h"

namespace cw {

void AdsScript::Register(Registry& r) {
  r.Add<AdsScript>("AdsScript")
      .Field("interid", &AdsScript::interid)
      .Field("bannerid", &AdsScript::bannerid)
      .Field("rewardid", &AdsScript::rewardid)
      .Op("RequestBanner", &AdsScript::RequestBanner)
      .Op("RequestInterstitial", &AdsScript::RequestInterstitial)
      .Op("RequestRewardedAd", &AdsScript::RequestRewardedAd)
      .Op("ShowInterstitial", &AdsScript::ShowInterstitial)
      .Op("ShowRewardedAd", static_cast<void (AdsScript::*)()>(&AdsScript::ShowRewardedAd))
      .Op("bannerhide", &AdsScript::bannerhide);
}

void adsmanager::Register(Registry& r) { r.Add<adsmanager>("adsmanager").Op("showIntertitial", &adsmanager::showIntertitial); }

void adsmanager::showIntertitial() { engine().Log("showing ads"); }

// The banner's handler keeps the prefix pointer, not a copy of the text, so pass a string literal
// or something that outlives the advert. The other two formats ignore prefix, since their handlers
// name their own.
std::unique_ptr<Advert> AdsScript::Create(AdFormat format, const std::string& unit, const char* prefix) {
  auto advert = std::make_unique<Advert>(AdServicesOf(engine()), format, unit);
  advert->Load(AdClockOf(engine()));
  if (format == AdFormat::Interstitial)
    advert->onEvent = [this](const AdEvent& e) { OnInterstitialEvent(e); };
  else if (format == AdFormat::Rewarded)
    advert->onEvent = [this](const AdEvent& e) { OnRewardedEvent(e); };
  else
    advert->onEvent = [this, prefix](const AdEvent& e) { engine().Log(AdEventLine(prefix, e)); };
  return advert;
}

void AdsScript::Start() {
  // The fields are overwritten with the resolved identifiers before the requests, because the
  // Request methods read the fields and do not look at the settings. A value given by the scene
  // stays as it is.
  interid = AdUnit(engine(), interid, "adUnitInterstitial");
  bannerid = AdUnit(engine(), bannerid, "adUnitBanner");
  rewardid = AdUnit(engine(), rewardid, "adUnitRewarded");
  RequestBanner();
  RequestInterstitial();
  RequestRewardedAd();
  engine().Log(interid);
  engine().Log(bannerid);
  engine().Log(rewardid);
}

void AdsScript::Update() {
  // A handler may replace an advert while it is being polled: poll each through its slot.
  const AdClock now = AdClockOf(engine());
  if (banner) banner->Poll(now);
  if (interstitial) interstitial->Poll(now);
  if (rewardedAd) rewardedAd->Poll(now);
}

void AdsScript::OnDestroy() {
  for (auto* advert : {&banner, &interstitial, &rewardedAd})
    if (*advert) (*advert)->Destroy();
}

// The controller never shows its banner: loading it is all it asks.
void AdsScript::RequestBanner() {
  engine().Log("show banner");
  if (banner) banner->Destroy();
  banner = Create(AdFormat::Banner, bannerid, "Banner");
}

void AdsScript::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = Create(AdFormat::Interstitial, interid, "Interstitial");
}

void AdsScript::RequestRewardedAd() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = Create(AdFormat::Rewarded, rewardid, "RewardedAd");
}

void AdsScript::OnInterstitialEvent(const AdEvent& e) {
  engine().Log(AdEventLine("Interstitial", e));
  // Dismissal alone triggers a reload; a failed load is logged and the slot waits for the next
  // RequestInterstitial.
  if (e.kind != AdEventKind::Dismissed) return;
  interstitial->Destroy();
  RequestInterstitial();
}

void AdsScript::OnRewardedEvent(const AdEvent& e) {
  engine().Log(AdEventLine("RewardedAd", e));
  if (e.kind != AdEventKind::Dismissed) return;
  rewardedAd->Destroy();
  RequestRewardedAd();
}

void AdsScript::ShowInterstitial() {
  engine().Log("show inter");
  if (interstitial && interstitial->IsLoaded())
    interstitial->Show(AdClockOf(engine()));
  else
    engine().Log("Interstitial is not ready yet");
}

void AdsScript::ShowRewardedAd(const std::function<void(bool)>& callback) {
  engine().Log("reward ads");
  // When nothing is loaded the callback is not called at all, not even with false, so a caller
  // must not wait for it.
  if (!rewardedAd || !rewardedAd->IsLoaded()) return;
  rewardedAd->Show(AdClockOf(engine()));
  if (callback) callback(true);
}

void AdsScript::ShowRewardedAd() {
  engine().Log("show reward");
  if (rewardedAd && rewardedAd->IsLoaded())
    rewardedAd->Show(AdClockOf(engine()));
  else
    engine().Log("Rewarded Ad is not ready yet");
}

void AdsScript::bannerhide() {
  // Destroy leaves the slot filled; RequestBanner is what puts a new banner there.
  if (banner) banner->Destroy();
}

}  // namespace cw
