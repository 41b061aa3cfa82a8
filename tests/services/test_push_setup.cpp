// The push start-up: the SDK's six steps in order, its answers on later frames, and no identifier
// in any record.
#include <gtest/gtest.h>

#include "platform/push.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// The 8-4-4-4-12 hexadecimal shape is what the first test expects to see journalled as "uuid
// form"; the other identifier in Options lacks it.
constexpr const char* kUuid = "3f2a9c1e-7b4d-4e8a-9c61-2d5f0b7e8a14";

// Answers are set to come 0.5 s after the start-up, and the waits in the tests are chosen around
// that figure. Extra pairs go after the defaults.
RunOptions Options(std::vector<std::pair<std::string, std::string>> extra = {}) {
  RunOptions o;
  o.settings = {{"pushApplicationIdentifier", kUuid}, {"analysePushApplicationIdentifier", "placeholder-id"},
                {"pushAnswerSeconds", "0.5"}};
  for (auto& e : extra) o.settings.push_back(e);
  return o;
}

std::string Scene(const char* type) { return std::string(R"([{"name": "Push", "components": [{"type": ")") + type + "\"}]}]"; }

// Flattens each push record to "event: detail", or to the bare event name when it has no detail,
// so that order and content can be compared in one go.
std::vector<std::string> PushEvents(Harness& h) {
  std::vector<std::string> out;
  for (auto& e : h.Events("push")) out.push_back(e["event"].get<std::string>() + (e.contains("detail") ? ": " + e["detail"].get<std::string>() : ""));
  return out;
}

TEST(PushSetup, StartsTheSdkInItsOrderAndHearsItsAnswersLater) {
  Harness h(Options());
  h.Scene(Scene("PushSetup"));
  h.Frame();
  EXPECT_EQ(PushEvents(h), (std::vector<std::string>{
                               "begin init: identifier in uuid form",
                               "opened handler set",
                               "options: auto prompt off, in-app launch address off",
                               "end init",
                               "in-focus displaying: notification",
                               "permission prompt: dialog shown",
                           }));
  // 0.4 s is short of the 0.5 s delay, so there are still six records; the next 0.2 s brings the
  // total to 0.6 s and the answer is in.
  h.Seconds(0.4f);
  EXPECT_EQ(PushEvents(h).size(), 6u);
  h.Seconds(0.2f);
  EXPECT_EQ(PushEvents(h).back(), "permission answer: accepted");
  EXPECT_TRUE(PushSdk::Instance().registered());
  // Searches the whole journal, not only the push records, because the identifier must not surface
  // under another kind of event either.
  for (auto& e : h.engine().journal().events()) EXPECT_EQ(e.dump().find(kUuid), std::string::npos) << e.dump();
}

TEST(PushSetup, TheTwoStartUpsDifferOnlyInTheIdentifierTheyPass) {
  Harness h(Options());
  h.Scene(Scene("analyse"));
  h.Frame();
  EXPECT_EQ(PushEvents(h).front(), "begin init: identifier not in uuid form");
  EXPECT_EQ(PushEvents(h).size(), 6u);
  for (auto& e : h.engine().journal().events()) EXPECT_EQ(e.dump().find("placeholder-id"), std::string::npos);
}

TEST(PushSetup, ThePlayersAnswerAndTheRegistrationComeAsTheSettingsSay) {
  struct Case {
    const char* permission;
    const char* registration;
    const char* last;
    bool registered;
  };
  // The last record tells the cases apart. With "never" no answer follows, so the registration
  // stays last; with "refused" the registration still succeeds but the answer comes after it.
  for (const Case& c : {Case{"refused", "ok", "permission answer: refused", true},
                        Case{"never", "ok", "registered", true},
                        Case{"accepted", "offline", "permission answer: accepted", false}}) {
    SCOPED_TRACE(c.permission);
    Harness h(Options({{"pushPermission", c.permission}, {"pushRegistration", c.registration}}));
    h.Scene(Scene("PushSetup"));
    h.Seconds(1);
    EXPECT_EQ(PushEvents(h).back(), c.last);
    EXPECT_EQ(PushSdk::Instance().registered(), c.registered);
  }
}

TEST(PushSetup, TheSdkRemembersBetweenScenesAndDropsAnAnswerWhoseSceneIsGone) {
  Harness h(Options());
  h.Scene(Scene("PushSetup"));
  h.Seconds(1);
  h.Scene(Scene("PushSetup"));
  h.Frame();
  EXPECT_EQ(PushEvents(h).back(), "permission prompt: answered before, no dialog");
  // Only one frame has passed since the second start-up, so its answer is still pending when this
  // load takes its scene away. The journal spans all three scenes, hence the totals of one.
  h.Scene(R"([{"name": "Other"}, {"name": "Push", "components": [{"type": "analyse"}]}])", "other");
  h.Seconds(0.1f);
  EXPECT_EQ(h.Count("push", "event", "permission answer dropped"), 1);
  EXPECT_EQ(h.Count("push", "event", "registered"), 1) << "registration is kept";
}

}  // namespace
}  // namespace cw::test
