/*
 * Runs an advert's life as a state machine fed by a queue of timed events. Load and Show put
 * events in pending_ with an earliest frame and time; Poll takes out the due ones, updates state_,
 * writes the journal and calls onEvent. A Show before Poll has delivered Loaded is therefore
 * refused. Constructor and destructor maintain one process-wide list, from which the static
 * queries and the state dump are built.
 */
#include "platform/ads/advert.h"

#include <charconv>
#include <cmath>

#include "platform/core/journal.h"
#include "platform/core/value_sink.h"
#include "platform/device/settings.h"
#include "platform/core/number_text.h"

namespace cw {

namespace {
int gNextHandle = 1;  // journal labels only; nothing depends on their values
bool gPlayerCloses = false;
// Built on first use, so it exists whenever the first advert is constructed. It holds plain
// pointers in creation order and owns nothing.
std::vector<Advert*>& Live() {
  static std::vector<Advert*> live;
  return live;
}
}  // namespace

// The result is a copy, so later changes to the live list do not disturb a walk over it, but its
// pointers are good only while the adverts exist.
std::vector<Advert*> Advert::Showing() {
  std::vector<Advert*> out;
  for (Advert* a : Live())
    if (a->showing() && a->format() != AdFormat::Banner) out.push_back(a);
  return out;
}

std::vector<Advert*> Advert::ShowingBanners() {
  std::vector<Advert*> out;
  for (Advert* a : Live())
    if (a->showing() && a->format() == AdFormat::Banner) out.push_back(a);
  return out;
}

void Advert::SetPlayerCloses(bool playerCloses) { gPlayerCloses = playerCloses; }

// Only the counter restarts: live adverts keep their labels, and the choice made by
// SetPlayerCloses stays.
void Advert::ResetProcess() { gNextHandle = 1; }

void Advert::WriteAll(ValueSink& out) {
  out.BeginArray();
  // An advert becomes one flat array: three numbers, then four values per pending event in queue
  // order, so two events make 11 entries.
  for (const Advert* a : Live()) {
    out.BeginArray();
    out.Int(a->handle_);
    out.Int(static_cast<int>(a->format_));
    out.Int(static_cast<int>(a->state_));
    for (const Pending& p : a->pending_) {
      out.Int(static_cast<int>(p.event.kind));
      out.String(p.event.message);
      out.Int(p.notBeforeFrame);
      out.Float(p.notBefore);
    }
    out.EndArray();
  }
  out.EndArray();
}

// Load appends these names to "adOutcome." to form a settings key, so changing one also changes
// which setting is read.
const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

const char* AdEventName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Loaded: return "loaded";
    case AdEventKind::FailedToLoad: return "failed to load";
    case AdEventKind::Shown: return "shown";
    case AdEventKind::Dismissed: return "dismissed";
    case AdEventKind::ReturnedToApplication: return "returned to application";
    case AdEventKind::LeftApplication: return "left application";
    case AdEventKind::Impression: return "impression";
    case AdEventKind::Rewarded: return "rewarded";
  }
  return "?";
}

// The match is exact and case-sensitive. Load turns nullopt into Filled, so "NoFill" would count
// as filled.
std::optional<AdOutcome> ParseAdOutcome(const std::string& text) {
  if (text == "filled") return AdOutcome::Filled;
  if (text == "nofill") return AdOutcome::NoFill;
  if (text == "offline") return AdOutcome::Offline;
  if (text == "never") return AdOutcome::Never;
  return std::nullopt;
}

Advert::Advert(AdServices services, AdFormat format, std::string unitId)
    : services_(services), format_(format), unitId_(std::move(unitId)), handle_(gNextHandle++) {
  Live().push_back(this);
  Journal("create", format == AdFormat::Banner ? "320x50 top centre" : "");
}

// A handler may delete the advert while Poll is still running. Poll holds its own share of alive_,
// so it can read the false written here after the members are gone.
Advert::~Advert() {
  *alive_ = false;
  std::erase(Live(), this);
}

// Compact records: an advert's events take no heap once their texts are kept.
void Advert::Journal(std::string_view what, std::string_view detail) {
  auto& journal = services_.journal;
  // Inside the class, Journal means the member function, hence the cw:: qualifier.
  const cw::Journal::Whole handle{handle_};
  if (detail.empty())
    journal.RecordFields("ad", {{"format", AdFormatName(format_)}, {"handle", handle}, {"event", what}});
  else
    journal.RecordFields("ad", {{"format", AdFormatName(format_)}, {"handle", handle}, {"event", what}, {"detail", detail}});
}

float Advert::SettingSeconds(const char* key, float fallback) const {
  auto text = services_.settings.Find(key);
  if (!text) return fallback;
  float v = 0;
  auto [end, ec] = FromChars(text->data(), text->data() + text->size(), v);
  // The whole text must be a finite number of at least 0: "2s", "-1" and "inf" give the fallback,
  // while "0" is accepted.
  if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(v) || v < 0) return fallback;
  return v;
}

// Both limits must be met: asked at frame 10, time 3.0, with a delay of 0.5, the event is due from
// frame 11 and time 3.5.
void Advert::Queue(AdEventKind kind, std::string message, AdClock after, float delay) {
  // Never in the frame that asked: the SDK answers asynchronously.
  pending_.push_back({{kind, std::move(message)}, after.frame + 1, after.time + delay});
}

void Advert::Load(AdClock now) {
  if (state_ == State::Destroyed) return;
  const std::string key = std::string("adOutcome.") + AdFormatName(format_);
  // The format's own key wins over the general one. If its text is not a known outcome the result
  // is Filled; the general key is not tried.
  std::string text = services_.settings.Find(key).value_or(services_.settings.Get("adOutcome", "filled"));
  AdOutcome outcome = ParseAdOutcome(text).value_or(AdOutcome::Filled);
  Journal("load", text);
  // With the outcome Never no event is queued, so the state stays Loading until another Load or
  // Destroy.
  state_ = State::Loading;
  const float delay = SettingSeconds("adLoadSeconds", 0.5f);
  switch (outcome) {
    case AdOutcome::Filled: Queue(AdEventKind::Loaded, "", now, delay); break;
    case AdOutcome::NoFill: Queue(AdEventKind::FailedToLoad, "No fill.", now, delay); break;
    case AdOutcome::Offline: Queue(AdEventKind::FailedToLoad, "Network error.", now, delay); break;
    case AdOutcome::Never: break;  // a request the network never answers
  }
}

void Advert::Show(AdClock now) {
  if (state_ != State::Loaded) {
    Journal("show refused", "not loaded");
    return;
  }
  Journal("show");
  state_ = State::Showing;
  shownAt_ = now.time;
  Queue(AdEventKind::Shown, "", now, 0);
  Queue(AdEventKind::Impression, "{\"format\":\"" + std::string(AdFormatName(format_)) + "\"}", now, 0);
  if (format_ == AdFormat::Banner || gPlayerCloses) return;  // stays until destroyed, or closed
  const float shown = SettingSeconds("adShowSeconds", 2.0f);
  // Queued before Dismissed with the same due time. Poll keeps queue order, so the reward arrives
  // first.
  if (format_ == AdFormat::Rewarded) Queue(AdEventKind::Rewarded, "", now, shown);
  Queue(AdEventKind::Dismissed, "", now, shown);
}

// Reads adShowSeconds at the time of the call: shown at 10 with a setting of 2, the advert can be
// closed from 12.
bool Advert::Closable(AdClock now) const {
  return state_ == State::Showing && format_ != AdFormat::Banner &&
         now.time + 1e-6f >= shownAt_ + showSeconds();
}

// The state stays Showing until Poll delivers Dismissed. A second call before then replaces the
// queued events, so the close is not delivered twice.
void Advert::Dismiss(AdClock now) {
  if (state_ != State::Showing || format_ == AdFormat::Banner) return;
  // The timed close goes; the close is delivered next frame, after the reward it has earned.
  std::erase_if(pending_, [](const Pending& p) {
    return p.event.kind == AdEventKind::Dismissed || p.event.kind == AdEventKind::Rewarded;
  });
  // Closed after 1.5 of 2 seconds, the advert is not closable yet, so the reward erased above is
  // not queued again.
  if (format_ == AdFormat::Rewarded && Closable(now)) Queue(AdEventKind::Rewarded, "", now, 0);
  Queue(AdEventKind::Dismissed, "", now, 0);
}

// The object stays in the live list, and so in WriteAll, until its destructor runs.
void Advert::Destroy() {
  if (state_ == State::Destroyed) return;
  Journal("destroy", pending_.empty() ? "" : std::to_string(pending_.size()) + " events dropped");
  state_ = State::Destroyed;
  pending_.clear();
}

void Advert::Poll(AdClock now) {
  if (state_ == State::Destroyed || pending_.empty()) return;
  std::vector<AdEvent> due;
  // The list is local while handlers run, so it survives a handler that deletes this advert.
  due.swap(due_);  // the last poll's room
  due.clear();
  // Due events leave pending_ before a handler runs. A handler may therefore call Load or Show,
  // and what these queue waits for a later poll.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (now.frame >= it->notBeforeFrame && now.time + 1e-6f >= it->notBefore) {
      due.push_back(std::move(it->event));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  auto alive = alive_;
  for (auto& e : due) {
    // The state changes before the handler is called, so a handler for Loaded can call Show at
    // once.
    switch (e.kind) {
      case AdEventKind::Loaded: state_ = State::Loaded; break;
      case AdEventKind::FailedToLoad: state_ = State::Failed; break;
      case AdEventKind::Dismissed: state_ = State::Shown; break;
      default: break;
    }
    Journal(AdEventName(e.kind), e.message);
    if (onEvent) onEvent(e);
    // The flag is tested first because state_ cannot be read once the advert has been deleted.
    if (!*alive || state_ == State::Destroyed) return;  // the handler let go of this advert
  }
  due.clear();
  due_.swap(due);
}

}  // namespace cw
