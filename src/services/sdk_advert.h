#pragma once
// The advertising SDK's ready-made components share this: one advert of their format for their ad
// unit, loaded once when the component is created and never again, its events delivered in the
// component's update, destroyed with it.
//
// Scene key: adUnitId (empty takes the format's setting: adUnitBanner, adUnitInterstitial,
// adUnitRewarded).

#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace cw {

class SdkAdvert : public Component {
 public:
  std::string adUnitId;

  void Update() override;
  void OnDestroy() override;
  bool loaded() const { return advert_ && advert_->IsLoaded(); }

 protected:
  SdkAdvert(AdFormat format, const char* settingKey) : format_(format), settingKey_(settingKey) {}
  // Creates and loads the advert. Called once, from Awake.
  void CreateAndLoad();
  virtual void OnEvent(const AdEvent& event) {}
  // Shows a loaded advert, else writes `notReady` to the log.
  void ShowOrLog(const char* notReady);

  std::shared_ptr<Advert> advert_;

 private:
  AdFormat format_;
  const char* settingKey_;
};

}  // namespace cw
