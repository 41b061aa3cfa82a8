/*
 * Turns engine state into the small values the adverts take, and advert events into log text.
 * AdEventLine builds on AdHandlerName; nothing here keeps state, so each call reads the engine
 * afresh.
 */
#include "services/ad_support.h"

#include "platform/device.h"

namespace cw {

AdServices AdServicesOf(Engine& engine) { return {engine.journal(), engine.settings()}; }

AdClock AdClockOf(Engine& engine) { return {engine.frameCount(), engine.time()}; }

std::string AdUnit(Engine& engine, const std::string& configured, const char* settingKey) {
  return configured.empty() ? engine.settings().Get(settingKey) : configured;
}

// The last four kinds ignore the prefix, so an impression gives HandleImpression for a banner and
// an interstitial alike.
std::string AdHandlerName(const std::string& prefix, AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Loaded: return "Handle" + prefix + "Loaded";
    case AdEventKind::FailedToLoad: return "Handle" + prefix + "FailedToLoad";
    case AdEventKind::Shown: return "Handle" + prefix + "Shown";
    case AdEventKind::Dismissed: return "Handle" + prefix + "Dismissed";
    case AdEventKind::ReturnedToApplication: return "HandleReturnedToApplicationr";
    case AdEventKind::LeftApplication: return "HandleLeftApplication";
    case AdEventKind::Impression: return "HandleImpression";
    case AdEventKind::Rewarded: return "HandleRewarded";
  }
  return "Handle" + prefix;
}

// A banner that fails with the message "no fill" gives: HandleBannerFailedToLoad event received
// with message: no fill.
std::string AdEventLine(const std::string& prefix, const AdEvent& event) {
  std::string line = AdHandlerName(prefix, event.kind) + " event received";
  if (event.kind == AdEventKind::FailedToLoad) line += " with message: " + event.message;
  if (event.kind == AdEventKind::Impression) line += " with data: " + event.message;
  return line;
}

}  // namespace cw
