/*
 * Holds one process-wide object that plays the push service, turning start-up and permission
 * requests into delayed callbacks. BeginInit supplies the journal and settings that the other
 * calls use, and EndInit then queues the registration result. Prompts queue their answers in the
 * same list, and Poll runs the entries whose frame and time have both come. Opened notifications
 * bypass that list and go straight to the stored handler.
 */
#include "platform/push/push_sdk.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/journal.h"
#include "platform/core/value_sink.h"
#include "platform/device/settings.h"

namespace cw {

namespace {
std::unique_ptr<PushSdk>& Slot() {
  static std::unique_ptr<PushSdk> sdk;
  return sdk;
}

// Accepts 36 characters with dashes at indexes 8, 13, 18 and 23 and hex digits elsewhere, in
// either case. The cast matters because isxdigit is undefined for negative char values.
bool LooksLikeUuid(const std::string& id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
}  // namespace

PushSdk& PushSdk::Instance() {
  if (!Slot()) Slot() = std::make_unique<PushSdk>();
  return *Slot();
}

// Destroys the object along with its queued callbacks, so references obtained earlier from
// Instance dangle; the next Instance call builds a new one.
void PushSdk::ResetProcess() { Slot().reset(); }

void PushSdk::Record(const std::string& event, const std::string& detail) {
  // Calls made before BeginInit still take effect but leave no journal entry.
  if (!journal_) return;
  nlohmann::ordered_json fields = {{"event", event}};
  if (!detail.empty()) fields["detail"] = detail;
  journal_->Record("push", std::move(fields));
}

float PushSdk::AnswerSeconds() const {
  auto text = settings_ ? settings_->Find("pushAnswerSeconds") : std::nullopt;
  float v = 0.5f;
  if (text) {
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // The whole text must parse: "1.5s" stops before the "s" and falls back to 0.5, as do negative
    // and non-finite values.
    if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(v) || v < 0) v = 0.5f;
  }
  return v;
}

void PushSdk::BeginInit(PushServices services, const std::string& applicationId) {
  // Only pointers are kept, so the journal and settings must outlive their use here.
  journal_ = &services.journal;
  settings_ = &services.settings;
  initializing_ = true;
  // Only the form of the identifier is told, never the identifier.
  Record("begin init", LooksLikeUuid(applicationId) ? "identifier in uuid form" : "identifier not in uuid form");
}

void PushSdk::SetNotificationOpenedHandler(std::function<void(const PushOpenedResult&)> handler) {
  openedHandler_ = std::move(handler);
  Record("opened handler set");
}

void PushSdk::SetInitOptions(PushInitOptions options) {
  options_ = options;
  Record("options", std::string("auto prompt ") + (options.autoPromptForPermission ? "on" : "off") +
                        ", in-app launch address " + (options.inAppLaunchUrl ? "on" : "off"));
}

void PushSdk::EndInit(PushClock now) {
  if (!initializing_) return;
  initializing_ = false;
  initialized_ = true;
  Record("end init");
  if (registered_) return;  // the SDK keeps its registration between starts
  const bool online = !settings_ || settings_->Get("pushRegistration", "ok") != "offline";
  // With frame 10, time 2.0 and a delay of 0.5, this is due from frame 11 once time reaches about
  // 2.5. A zero delay still waits for the next frame.
  pending_.push_back({now.frame + 1, now.time + AnswerSeconds(), [this, online] {
                        registered_ = online;
                        Record(online ? "registered" : "registration failed", online ? "" : "Network error.");
                      }});
}

void PushSdk::SetInFocusDisplaying(PushDisplay display) {
  display_ = display;
  static const char* names[] = {"none", "in-app alert", "notification"};
  Record("in-focus displaying", names[static_cast<int>(display)]);
}

void PushSdk::PromptForPushNotifications(std::weak_ptr<void> owner, std::function<void(bool)> response,
                                         PushClock now) {
  Record("permission prompt", answer_ < 0 ? "dialog shown" : "answered before, no dialog");
  int answer = answer_;
  if (answer < 0) {
    const std::string setting = settings_ ? settings_->Get("pushPermission", "accepted") : "accepted";
    // Nothing is queued and answer_ stays -1, so the response never runs and a later prompt shows
    // the dialog again.
    if (setting == "never") return;  // the player leaves the dialog open
    answer = setting == "refused" ? 0 : 1;
  }
  const float delay = answer_ < 0 ? AnswerSeconds() : 0.0f;
  pending_.push_back({now.frame + 1, now.time + delay, [this, owner, response = std::move(response), answer] {
                        // Stored before the owner check, so the player's choice survives even when
                        // the response is dropped. An empty owner counts as expired too.
                        answer_ = answer;
                        if (owner.expired()) {
                          Record("permission answer dropped", "its scene is gone");
                          return;
                        }
                        Record("permission answer", answer ? "accepted" : "refused");
                        if (response) response(answer == 1);
                      }});
}

void PushSdk::Poll(PushClock now) {
  // Due entries leave pending_ before any callback runs, because a callback may prompt again and
  // grow that vector. Anything it queues waits for a later Poll.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (now.frame >= it->notBeforeFrame && now.time + 1e-6f >= it->notBefore) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) p.deliver();
}

void PushSdk::OpenNotification(const PushOpenedResult& result) {
  Record("notification opened");
  if (openedHandler_) openedHandler_(result);
}

void PushSdk::WriteState(ValueSink& out) const {
  out.BeginArray();
  out.Bool(initializing_);
  out.Bool(initialized_);
  out.Bool(registered_);
  out.Int(answer_);
  out.Int(static_cast<int>(display_));
  for (const Pending& p : pending_) {
    out.Int(p.notBeforeFrame);
    out.Float(p.notBefore);
  }
  out.EndArray();
}

}  // namespace cw
