// The advert controller: its start, its developer log lines, reloading after each showing, and the
// present icon's rewarded advert.
#include <gtest/gtest.h>

#include "services/ads_script.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Both components sit on one object. The three ids are plain markers, so that the log shows which
// unit each line came from.
constexpr const char* kScene = R"([
  {"name": "Ads", "components": [{"type": "AdsScript", "interid": "i-1", "bannerid": "b-1", "rewardid": "r-1"},
                                 {"type": "adsmanager"}]}
])";

// An advert takes 0.1 s to load and is on screen for 0.5 s, which is why the tests wait 0.2 s for
// a load and a little over 0.5 s for a showing. Extra settings are added after these two.
RunOptions Quick(std::vector<std::pair<std::string, std::string>> extra = {}) {
  RunOptions o;
  o.settings = {{"adLoadSeconds", "0.1"}, {"adShowSeconds", "0.5"}};
  for (auto& e : extra) o.settings.push_back(e);
  return o;
}

// Each test begins after one frame: the controller has started and asked for its adverts, but the
// 0.1 s of loading is not over. The constructor's default argument serves the plain tests, and a
// derived fixture can pass its own options.
class AdsScriptTest : public ::testing::Test {
 protected:
  explicit AdsScriptTest(RunOptions o = Quick()) : h(std::move(o)) {
    h.Scene(kScene);
    h.Frame();
  }
  AdsScript& ads() { return h.Component<AdsScript>("Ads"); }
  std::vector<std::string> Logs() {
    std::vector<std::string> out;
    for (auto& e : h.Events("log")) out.push_back(e["text"]);
    return out;
  }
  int Logged(const std::string& line) { return h.Count("log", "text", line); }
  int AdEvents(const std::string& format, const std::string& event) {
    int n = 0;
    // The comparison counts as 1 when both the format and the event match, and as 0 otherwise.
    for (auto& e : h.Events("ad")) n += e["format"] == format && e["event"] == event;
    return n;
  }
  Harness h;
};

TEST_F(AdsScriptTest, StartRequestsTheThreeAdvertsThenLogsTheirUnits) {
  // The whole log is compared, so both the order and the absence of other lines matter; no load
  // has been answered yet.
  EXPECT_EQ(Logs(), (std::vector<std::string>{"show banner", "i-1", "b-1", "r-1"}));
  std::vector<std::string> created;
  for (auto& e : h.Events("ad"))
    if (e["event"] == "create") created.push_back(e["format"]);
  EXPECT_EQ(created, (std::vector<std::string>{"banner", "interstitial", "rewarded"}));
  EXPECT_EQ(AdEvents("banner", "load") + AdEvents("interstitial", "load") + AdEvents("rewarded", "load"), 3);
  h.Seconds(0.2f);
  for (const char* line : {"HandleBannerLoaded event received", "HandleInterstitialLoaded event received",
                           "HandleRewardedAdLoaded event received"})
    EXPECT_EQ(Logged(line), 1) << line;
  EXPECT_EQ(AdEvents("banner", "show"), 0) << "the controller never shows its banner";
}

// No time has passed since the requests, so neither advert is ready. Each call logs the request
// and then the refusal.
TEST_F(AdsScriptTest, AShowRequestBeforeTheLoadOnlyLogs) {
  ads().ShowInterstitial();
  ads().ShowRewardedAd();
  EXPECT_EQ(Logged("show inter"), 1);
  EXPECT_EQ(Logged("Interstitial is not ready yet"), 1);
  EXPECT_EQ(Logged("show reward"), 1);
  EXPECT_EQ(Logged("Rewarded Ad is not ready yet"), 1);
}

TEST_F(AdsScriptTest, ADismissedInterstitialIsReplacedAtOnce) {
  h.Seconds(0.2f);
  ads().ShowInterstitial();
  h.Frames(2);  // the SDK answers on the frame after the one that asked
  EXPECT_EQ(Logged("HandleInterstitialShown event received"), 1);
  EXPECT_EQ(h.Count("log", "text", "HandleImpression event received with data: {\"format\":\"interstitial\"}"), 1);
  // The showing lasts 0.5 s and two frames have already gone by, so the dismissal falls within
  // this wait.
  h.Seconds(0.5f);
  ASSERT_EQ(Logged("HandleInterstitialDismissed event received"), 1);
  EXPECT_EQ(AdEvents("interstitial", "create"), 2) << "the next one is created and loading";
  EXPECT_EQ(AdEvents("interstitial", "load"), 2);
  // Time for the replacement to load; the second showing then goes through without a "not ready"
  // line.
  h.Seconds(0.2f);
  ads().ShowInterstitial();
  EXPECT_EQ(AdEvents("interstitial", "show"), 2);
  EXPECT_EQ(Logged("Interstitial is not ready yet"), 0);
}

TEST_F(AdsScriptTest, ARewardedAdvertIsReplacedAfterItsReward) {
  h.Seconds(0.2f);
  ads().ShowRewardedAd();
  h.Seconds(0.6f);
  EXPECT_EQ(Logged("HandleRewarded event received"), 1);
  EXPECT_EQ(Logged("HandleRewardedAdDismissed event received"), 1);
  EXPECT_EQ(AdEvents("rewarded", "create"), 2);
}

// The callback reports that a loaded advert was handed over for showing, not that a reward was
// earned. It runs inside the call itself, before another frame has passed.
TEST_F(AdsScriptTest, TheCallbackIsToldAtOnceWhenALoadedRewardedAdvertIsShown) {
  std::vector<bool> calls;
  auto record = [&](bool r) { calls.push_back(r); };
  ads().ShowRewardedAd(record);
  EXPECT_TRUE(calls.empty()) << "nothing loaded: the callback is never called";
  h.Seconds(0.2f);
  ads().ShowRewardedAd(record);
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_EQ(Logged("HandleRewardedAdShown event received"), 0) << "before the player has seen anything";
  // The line is logged by both calls, including the one that found nothing loaded.
  EXPECT_EQ(Logged("reward ads"), 2);
}

// The banner is hidden while its load is still under way, so the load must not be reported
// afterwards.
TEST_F(AdsScriptTest, HidingTheBannerDestroysIt) {
  ads().bannerhide();
  h.Seconds(0.2f);
  EXPECT_EQ(AdEvents("banner", "destroy"), 1);
  EXPECT_EQ(Logged("HandleBannerLoaded event received"), 0);
}

TEST_F(AdsScriptTest, TheManagerOnlyLogs) {
  h.Component<adsmanager>("Ads").showIntertitial();
  EXPECT_EQ(Logged("showing ads"), 1);
  EXPECT_EQ(AdEvents("interstitial", "show"), 0);
}

// The scene is replaced with the loads still in flight. Their answers come due within the second
// that follows, but must not reach the controller that is gone.
TEST_F(AdsScriptTest, EventsOfAReplacedSceneAreDropped) {
  h.Scene(R"([{"name": "Other"}])", "other");
  h.Seconds(1);
  for (const char* line : {"HandleBannerLoaded event received", "HandleInterstitialLoaded event received"})
    EXPECT_EQ(Logged(line), 0) << line;
}

class AdsScriptFailing : public AdsScriptTest {
 protected:
  // The general outcome applies to each format without its own entry, and the rewarded advert has
  // one. The two different messages below show that both settings are used.
  AdsScriptFailing() : AdsScriptTest(Quick({{"adOutcome", "offline"}, {"adOutcome.rewarded", "nofill"}})) {}
};

TEST_F(AdsScriptFailing, AFailedLoadIsLoggedWithItsMessageAndNotRetried) {
  // Ten times the loading time, so a retry would appear as a second load event.
  h.Seconds(1);
  EXPECT_EQ(Logged("HandleInterstitialFailedToLoad event received with message: Network error."), 1);
  EXPECT_EQ(Logged("HandleRewardedAdFailedToLoad event received with message: No fill."), 1);
  EXPECT_EQ(AdEvents("interstitial", "load"), 1);
  ads().ShowInterstitial();
  EXPECT_EQ(Logged("Interstitial is not ready yet"), 1);
}

}  // namespace
}  // namespace cw::test
