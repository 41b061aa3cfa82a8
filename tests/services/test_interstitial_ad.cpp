// The SDK's interstitial component of a play scene: one advert per life of the component, however
// many catches ask for one.
#include <gtest/gtest.h>

#include "services/interstitial_ad.h"
#include "support/harness.h"

namespace cw::test {
namespace {

constexpr const char* kScene = R"([{"name": "Ads", "components": [{"type": "InterstitialAd"}]}])";

class InterstitialAdTest : public ::testing::Test {
 protected:
  InterstitialAdTest() : h(Options()) {}
  static RunOptions Options() {
    RunOptions o;
    o.settings = {{"adLoadSeconds", "0.5"}, {"adShowSeconds", "1"}};
    return o;
  }
  void Request() { h.Component<InterstitialAd>("Ads").ShowInterstitial(); }
  int Shows() {
    int n = 0;
    for (auto& e : h.Events("ad")) n += e["event"] == "show";
    return n;
  }
  int NotReady() { return h.Count("log", "text", "Interstitial is not ready yet"); }
  Harness h;
};

TEST_F(InterstitialAdTest, TwoGrannyCatchesShowOneAdvert) {
  h.Scene(kScene);
  h.Seconds(1);
  // Each granny catch asks at 4 s and again at 5 s after it; the second catch comes later.
  for (float wait : {4.0f, 1.0f, 6.0f, 1.0f}) {
    h.Seconds(wait);
    Request();
  }
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(NotReady(), 3);
}

TEST_F(InterstitialAdTest, ARequestBeforeTheLoadLogsAndALaterOneShows) {
  h.Scene(kScene);
  h.Frame();
  Request();
  EXPECT_EQ(NotReady(), 1);
  h.Seconds(0.6f);
  Request();
  EXPECT_EQ(Shows(), 1);
}

TEST_F(InterstitialAdTest, ACreatedComponentDestroysTheEarlierInterstitial) {
  h.Scene(R"([{"name": "First", "components": [{"type": "InterstitialAd"}]},
              {"name": "Second", "components": [{"type": "InterstitialAd"}]}])");
  h.Seconds(1);
  h.Component<InterstitialAd>("First").ShowInterstitial();
  EXPECT_EQ(NotReady(), 1);
  h.Component<InterstitialAd>("Second").ShowInterstitial();
  EXPECT_EQ(Shows(), 1);
}

TEST_F(InterstitialAdTest, ASceneLoadedAgainBringsAFreshAdvert) {
  h.Scene(kScene);
  h.Seconds(1);
  Request();
  h.Seconds(2);
  h.Scene(kScene);
  h.Seconds(1);
  Request();
  EXPECT_EQ(Shows(), 2);
  EXPECT_EQ(NotReady(), 0);
}

}  // namespace
}  // namespace cw::test
