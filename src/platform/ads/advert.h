#pragma once
// The advertising SDK stand-in: one Advert is one handle of the SDK, created for one ad unit. A load
// completes on a later frame with the outcome the settings choose; its events are delivered by
// Poll(), which the owner calls once a frame on the game thread. A destroyed handle delivers
// nothing more, so an event never reaches an owner that is gone. Every request and event goes to
// the journal as kind "ad" (the unit identifiers stay out of it).
//
// Settings read at each load (strings):
//   adOutcome, adOutcome.banner|interstitial|rewarded   filled | nofill | offline | never (default filled)
//   adLoadSeconds    game seconds until a load answers (default 0.5; at least one frame)
//   adShowSeconds    game seconds a shown full-screen advert stays before it is dismissed (default 2);
//                    where the player closes adverts (the desktop window), the time before the
//                    close button shows

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

class Journal;
class Settings;
class ValueSink;

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdOutcome { Filled, NoFill, Offline, Never };

enum class AdEventKind {
  Loaded,
  FailedToLoad,           // message: why
  Shown,                  // a full-screen advert opened, a banner became visible
  Dismissed,              // a full-screen advert was closed
  ReturnedToApplication,
  LeftApplication,
  Impression,             // message: the impression data
  Rewarded,               // rewarded adverts only, before Dismissed
};

struct AdEvent {
  AdEventKind kind;
  std::string message;
};

// Where the SDK stand-in reaches the rest of the platform.
struct AdServices {
  Journal& journal;
  const Settings& settings;
};

// The game clock as the owner sees it in the frame that polls.
struct AdClock {
  std::int64_t frame = 0;
  float time = 0;
};

const char* AdFormatName(AdFormat format);
const char* AdEventName(AdEventKind kind);
// "filled", "nofill", "offline", "never"; nullopt for anything else.
std::optional<AdOutcome> ParseAdOutcome(const std::string& text);

class Advert {
 public:
  // A banner is 320x50 at the top centre; the other formats ignore the size.
  Advert(AdServices services, AdFormat format, std::string unitId);
  ~Advert();
  Advert(const Advert&) = delete;
  Advert& operator=(const Advert&) = delete;

  // A plain request with no parameters. Answers on a later frame through Poll().
  void Load(AdClock now);
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded advert; does nothing (journaled) when none is loaded.
  void Show(AdClock now);
  // The player closes the advert (the desktop window's overlay); headless runs time it out. A
  // rewarded advert closed after its full time gives its reward first, as the SDK does.
  void Dismiss(AdClock now);
  // Whether the player may close it yet (it has been shown for adShowSeconds).
  bool Closable(AdClock now) const;
  float shownAt() const { return shownAt_; }
  float showSeconds() const { return SettingSeconds("adShowSeconds", 2.0f); }
  // Releases the handle: nothing is delivered from now on.
  void Destroy();
  bool destroyed() const { return state_ == State::Destroyed; }
  bool showing() const { return state_ == State::Showing; }

  // Delivers the events that are due. The handler may destroy this advert (or its owner); the
  // events after that are dropped.
  void Poll(AdClock now);
  std::function<void(const AdEvent&)> onEvent;

  // The full-screen adverts being shown now, for a front end that draws and closes them.
  static std::vector<Advert*> Showing();
  // The banners on screen now.
  static std::vector<Advert*> ShowingBanners();
  // A front end that lets the player close full-screen adverts (the desktop window) sets this:
  // shown adverts then stay until Dismiss instead of timing out.
  static void SetPlayerCloses(bool playerCloses);
  // A fresh process: handle labels count from 1 again.
  static void ResetProcess();
  // Every live handle with its state and the events it still owes, for the state hash.
  static void WriteAll(ValueSink& out);

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  int handle() const { return handle_; }

 private:
  enum class State { Idle, Loading, Loaded, Showing, Shown, Failed, Destroyed };
  struct Pending {
    AdEvent event;
    std::int64_t notBeforeFrame;
    float notBefore;
  };
  void Journal(std::string_view what, std::string_view detail = {});
  void Queue(AdEventKind kind, std::string message, AdClock after, float delay);
  float SettingSeconds(const char* key, float fallback) const;

  AdServices services_;
  AdFormat format_;
  std::string unitId_;
  int handle_;
  State state_ = State::Idle;
  float shownAt_ = 0;
  std::vector<Pending> pending_;
  std::vector<AdEvent> due_;  // Poll's list, kept for its room
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace cw
