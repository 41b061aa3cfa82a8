#pragma once
// The game's advert controller: one advert of each format, the interstitial and the rewarded one
// loaded again after each showing. Its operations are bound to controls by the scenes.
//
// Scene keys: interid, bannerid, rewardid (ad unit identifiers; empty takes the settings
// adUnitInterstitial, adUnitBanner, adUnitRewarded).

#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace cw {

class AdsScript : public Component {
 public:
  std::unique_ptr<Advert> interstitial;
  std::unique_ptr<Advert> rewardedAd;
  std::unique_ptr<Advert> banner;
  std::string interid;
  std::string bannerid;
  std::string rewardid;

  static void Register(Registry& r);

  void Start() override;
  void Update() override;  // delivers the SDK's events
  void OnDestroy() override;

  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardedAd();
  void ShowInterstitial();
  // Calls back with true right after asking the SDK to show, before anything was watched.
  void ShowRewardedAd(const std::function<void(bool)>& callback);
  void ShowRewardedAd();
  void bannerhide();

 private:
  std::unique_ptr<Advert> Create(AdFormat format, const std::string& unit, const char* prefix);
  void OnInterstitialEvent(const AdEvent& e);
  void OnRewardedEvent(const AdEvent& e);
};

// A show request that only writes a log line.
class adsmanager : public Component {
 public:
  static void Register(Registry& r);
  void showIntertitial();
};

}  // namespace cw
