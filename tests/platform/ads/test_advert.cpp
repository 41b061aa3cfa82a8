// The advertising SDK stand-in: loads answer on a later frame with the outcome the settings choose,
// a shown advert is no longer loaded, and a destroyed handle delivers nothing.
#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/core/journal.h"
#include "platform/device/settings.h"

namespace cw::test {
namespace {

// Drives an Advert by hand-fed frame number and time and compares the events it delivers with
// those expected. The fixture owns the journal and settings the advert works with, and its handler
// appends every event to one shared list, so order can be checked as well as content. Tests put
// settings in place first, then load, poll later frames, show and poll again. No real clock runs:
// an advert moves on only when a test calls it.
class AdvertTest : public ::testing::Test {
 protected:
  std::unique_ptr<Advert> Make(AdFormat format) {
    auto a = std::make_unique<Advert>(AdServices{journal, settings}, format, "unit-1");
    a->onEvent = [this](const AdEvent& e) { events.push_back(e); };
    return a;
  }
  // Frames of 1/60 s from `from` to `to` inclusive.
  void Run(Advert& a, int from, int to) {
    // An answer needs a frame after the one that asked, so callers start at least one past the
    // frame given to Load or Show.
    for (int f = from; f <= to; ++f) a.Poll({f, f / 60.0f});
  }
  std::vector<AdEventKind> Kinds() const {
    std::vector<AdEventKind> k;
    for (auto& e : events) k.push_back(e.kind);
    return k;
  }
  Journal journal;
  Settings settings;
  std::vector<AdEvent> events;
};

TEST_F(AdvertTest, ALoadAnswersOnALaterFrameWithTheConfiguredOutcome) {
  struct Case {
    const char* outcome;
    std::vector<AdEventKind> kinds;
    const char* message;
    bool loaded;
  };
  // A "never" load leaves the advert waiting: no event at all, not even a failure, and it does not
  // count as loaded.
  const Case cases[] = {
      {"filled", {AdEventKind::Loaded}, "", true},
      {"nofill", {AdEventKind::FailedToLoad}, "No fill.", false},
      {"offline", {AdEventKind::FailedToLoad}, "Network error.", false},
      {"never", {}, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    // The list belongs to the fixture, so without this the events of the previous outcome would be
    // compared again.
    events.clear();
    settings.Set("adOutcome.interstitial", c.outcome);
    settings.Set("adLoadSeconds", "0");
    auto a = Make(AdFormat::Interstitial);
    a->Load({10, 10 / 60.0f});
    // Even with a load time of zero, polling frame 10 again must give nothing, so a caller can
    // finish its set-up after Load before any event arrives.
    a->Poll({10, 10 / 60.0f});
    EXPECT_TRUE(events.empty()) << "never in the frame that asked";
    Run(*a, 11, 200);
    EXPECT_EQ(Kinds(), c.kinds);
    if (!events.empty()) {
      EXPECT_EQ(events[0].message, c.message);
    }
    EXPECT_EQ(a->IsLoaded(), c.loaded);
  }
}

TEST_F(AdvertTest, TheLoadTakesTheConfiguredTime) {
  settings.Set("adLoadSeconds", "0.5");
  auto a = Make(AdFormat::Rewarded);
  a->Load({0, 0});
  // Frame 29 is at 29/60 = 0.483 s, just short of the limit. Frame 30 is at exactly 0.5 s, which
  // already counts as loaded.
  Run(*a, 1, 29);
  EXPECT_FALSE(a->IsLoaded());
  Run(*a, 30, 30);
  EXPECT_TRUE(a->IsLoaded());
}

TEST_F(AdvertTest, AShownAdvertIsNoLongerLoadedAndIsDismissedAfterItsTime) {
  settings.Set("adLoadSeconds", "0");
  settings.Set("adShowSeconds", "1");
  auto a = Make(AdFormat::Rewarded);
  a->Load({0, 0});
  Run(*a, 1, 1);
  a->Show({1, 1 / 60.0f});
  EXPECT_FALSE(a->IsLoaded());
  EXPECT_EQ(Advert::Showing(), std::vector<Advert*>{a.get()}) << "a front end can find it to draw and close";
  a->Show({1, 1 / 60.0f});  // a second show finds nothing loaded
  // Shown at 1/60 s for one second, the advert is due to end around frame 61, well inside this
  // run. The reward comes before the dismissal.
  Run(*a, 2, 200);
  EXPECT_EQ(Kinds(), (std::vector{AdEventKind::Loaded, AdEventKind::Shown, AdEventKind::Impression,
                                  AdEventKind::Rewarded, AdEventKind::Dismissed}));
  int shows = 0;
  // The journal is checked too, since a second show could leave a trace there without delivering
  // an event.
  for (auto& e : journal.OfKind("ad")) shows += e["event"] == "show";
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(Advert::Showing().empty());
}

TEST_F(AdvertTest, ClosedEarlyARewardedAdvertGivesNoReward) {
  settings.Set("adLoadSeconds", "0");
  auto a = Make(AdFormat::Rewarded);
  a->Load({0, 0});
  Run(*a, 1, 1);
  a->Show({1, 0.1f});
  Run(*a, 2, 2);
  a->Dismiss({2, 0.2f});
  // The long run goes on well after the close, so a late reward or a second dismissal would show
  // up.
  Run(*a, 3, 600);
  EXPECT_EQ(Kinds(), (std::vector{AdEventKind::Loaded, AdEventKind::Shown, AdEventKind::Impression, AdEventKind::Dismissed}));
}

// The desktop window's way: the advert stays until the player closes it, the close button
// comes after adShowSeconds, and a rewarded advert closed then gives its reward first.
TEST_F(AdvertTest, WhereThePlayerClosesAdvertsTheyStayUntilClosedAndRewardOnClose) {
  settings.Set("adLoadSeconds", "0");
  // This switch is static and affects every advert in the process. It is put back below, before
  // the checks on the events, so later tests get adverts that time out again.
  Advert::SetPlayerCloses(true);
  auto a = Make(AdFormat::Rewarded);
  a->Load({0, 0});
  Run(*a, 1, 1);
  a->Show({1, 1.0f});
  Run(*a, 2, 600);  // far past adShowSeconds: nothing times out
  EXPECT_TRUE(a->showing());
  // The wait counts from the show at 1.0 s, with adShowSeconds left at its default: 1.9 s is too
  // early to close, 2.0 s is enough.
  EXPECT_FALSE(a->Closable({2, 2.9f}));
  EXPECT_TRUE(a->Closable({2, 3.0f}));
  a->Dismiss({601, 601 / 60.0f});
  Run(*a, 602, 603);
  Advert::SetPlayerCloses(false);
  EXPECT_EQ(Kinds(), (std::vector{AdEventKind::Loaded, AdEventKind::Shown, AdEventKind::Impression,
                                  AdEventKind::Rewarded, AdEventKind::Dismissed}));
  EXPECT_FALSE(a->showing());
}

TEST_F(AdvertTest, ADestroyedAdvertDeliversNothingMore) {
  settings.Set("adLoadSeconds", "0");
  auto a = Make(AdFormat::Interstitial);
  a->Load({0, 0});
  // With a zero load time the answer would come at frame 1, so Destroy has a pending event to
  // cancel.
  a->Destroy();
  Run(*a, 1, 100);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(a->IsLoaded());
}

TEST_F(AdvertTest, AHandlerMayLetGoOfItsAdvertWhileItIsDelivering) {
  settings.Set("adLoadSeconds", "0");
  // A zero show time makes several events due in the same poll, which gives the handler something
  // to cut short.
  settings.Set("adShowSeconds", "0");
  auto a = Make(AdFormat::Interstitial);
  a->Load({0, 0});
  Run(*a, 1, 1);
  a->Show({1, 0});
  int delivered = 0;
  a->onEvent = [&](const AdEvent&) {
    ++delivered;
    a.reset();  // the owner replaces its advert from inside the handler
  };
  // The handler empties `a` while Poll is still running. Once Poll returns this pointer dangles,
  // so only `delivered` and `a` are looked at.
  Advert* raw = a.get();
  raw->Poll({2, 0.1f});
  EXPECT_EQ(delivered, 1) << "the rest of that frame's events are dropped";
  EXPECT_EQ(a, nullptr);
}

TEST_F(AdvertTest, TheJournalNamesNoAdUnit) {
  auto a = Make(AdFormat::Banner);
  a->Load({0, 0});
  // The whole entry is searched as text, so the unit id is caught under whatever key it might
  // appear.
  for (auto& e : journal.OfKind("ad")) EXPECT_EQ(e.dump().find("unit-1"), std::string::npos) << e.dump();
}

}  // namespace
}  // namespace cw::test
