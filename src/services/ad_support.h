#pragma once
// What every advert component needs from the engine: the SDK's services, the frame's clock, and
// its ad unit identifier (a scene value, else the setting).

#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace cw {

AdServices AdServicesOf(Engine& engine);
AdClock AdClockOf(Engine& engine);
// `configured` when the scene gave one, else the setting `settingKey`.
std::string AdUnit(Engine& engine, const std::string& configured, const char* settingKey);

// The developer log name of an event: "HandleInterstitialLoaded", "HandleRewardedAdDismissed",
// "HandleImpression", ...; `prefix` is "Banner", "Interstitial" or "RewardedAd".
std::string AdHandlerName(const std::string& prefix, AdEventKind kind);
// The developer log line of an event: the handler's name, with the message or data it carries.
std::string AdEventLine(const std::string& prefix, const AdEvent& event);

}  // namespace cw
