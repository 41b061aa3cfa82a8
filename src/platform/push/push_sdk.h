#pragma once
// The push-notification SDK stand-in. Like the real one it is one per process and keeps its state
// (registration, the player's answer) across scene loads. Registration and the permission prompt's
// answer are asynchronous: they arrive on a later frame through Poll(), which the game calls once
// a frame on the game thread. A response whose owner is gone is dropped. Everything is journaled as
// kind "push"; the application identifier never is.
//
// Settings read at EndInit / the prompt (strings):
//   pushRegistration   ok | offline            (default ok)
//   pushPermission     accepted | refused | never   the player's answer (default accepted)
//   pushAnswerSeconds  game seconds until the SDK answers (default 0.5; at least one frame)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cw {

class Journal;
class Settings;
class ValueSink;

struct PushServices {
  Journal& journal;
  const Settings& settings;
};

struct PushClock {
  std::int64_t frame = 0;
  float time = 0;
};

struct PushInitOptions {
  bool autoPromptForPermission = true;
  bool inAppLaunchUrl = true;
};

enum class PushDisplay { None, InAppAlert, Notification };

struct PushOpenedResult {
  std::string notificationId;
  std::string launchUrl;
};

class PushSdk {
 public:
  static PushSdk& Instance();
  // A fresh process: forgets registration, answer and handlers.
  static void ResetProcess();

  // The start-up, in the order the SDK expects: begin, handler, options, end.
  void BeginInit(PushServices services, const std::string& applicationId);
  void SetNotificationOpenedHandler(std::function<void(const PushOpenedResult&)> handler);
  void SetInitOptions(PushInitOptions options);
  void EndInit(PushClock now);
  void SetInFocusDisplaying(PushDisplay display);
  // Asks for permission; `owner` ties the response to its component: once it expires, the answer
  // is dropped. After the first answer the SDK answers again at once without a dialog.
  void PromptForPushNotifications(std::weak_ptr<void> owner, std::function<void(bool accepted)> response,
                                  PushClock now);

  void Poll(PushClock now);

  // The platform opened a notification the player tapped (tests, the desktop window).
  void OpenNotification(const PushOpenedResult& result);

  // Registration, the answer and the timings still owed, for the state hash.
  void WriteState(ValueSink& out) const;

  bool initialized() const { return initialized_; }
  bool registered() const { return registered_; }
  PushInitOptions options() const { return options_; }
  PushDisplay inFocusDisplaying() const { return display_; }

 private:
  struct Pending {
    std::int64_t notBeforeFrame;
    float notBefore;
    std::function<void()> deliver;
  };
  void Record(const std::string& event, const std::string& detail = "");
  float AnswerSeconds() const;

  Journal* journal_ = nullptr;
  const Settings* settings_ = nullptr;
  bool initializing_ = false;
  bool initialized_ = false;
  bool registered_ = false;
  int answer_ = -1;  // -1 not asked yet, else 0 refused / 1 accepted
  PushInitOptions options_;
  PushDisplay display_ = PushDisplay::InAppAlert;
  std::function<void(const PushOpenedResult&)> openedHandler_;
  std::vector<Pending> pending_;
};

}  // namespace cw
