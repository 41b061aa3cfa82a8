/*
 * Runs the push SDK's start-up in order: BeginInit takes the identifier, the handler and options
 * follow before EndInit, and the permission prompt comes last. Answers come through Poll in
 * Update, and both handlers ignore them.
 */
#include "services/push_setup.h"

#include "platform/device.h"

namespace cw {

namespace {
PushClock ClockOf(Engine& engine) { return {engine.frameCount(), engine.time()}; }
}  // namespace

void PushSetup::Register(Registry& r) { r.Add<PushSetup>("PushSetup"); }
void analyse::Register(Registry& r) { r.Add<analyse>("analyse"); }

void PushStartup::Start() {
  PushSdk& sdk = PushSdk::Instance();
  sdk.BeginInit({engine().journal(), engine().settings()}, engine().settings().Get(identifierSetting_));
  sdk.SetNotificationOpenedHandler(&PushStartup::HandleNotificationOpened);
  sdk.SetInitOptions({.autoPromptForPermission = false, .inAppLaunchUrl = false});
  sdk.EndInit(ClockOf(engine()));
  sdk.SetInFocusDisplaying(PushDisplay::Notification);
  // alive_ goes with the callback because the lambda captures this, which must not be used once
  // the component is gone.
  sdk.PromptForPushNotifications(alive_, [this](bool accepted) { HandlePushPromptResponse(accepted); },
                                 ClockOf(engine()));
}

void PushStartup::Update() { PushSdk::Instance().Poll(ClockOf(engine())); }

void PushStartup::HandleNotificationOpened(const PushOpenedResult&) {}

void PushStartup::HandlePushPromptResponse(bool) {}

}  // namespace cw
