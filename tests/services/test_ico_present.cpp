// The present icon probes the network at its start: offline it goes, with any answer it stays.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "services/ico_present.h"
#include "state/varibles_global.h"
#include "support/harness.h"
#include "support/loopback_server.h"

namespace cw::test {
namespace {

constexpr const char* kScene = R"([{"name": "IcoPresent", "components": [{"type": "IcoPresent"}]}])";

// Frames until the probe has reported, with a little real time between them for the network.
void RunUntilProbed(Harness& h) {
  for (int i = 0; i < 1000 && h.Events("probe").size() < 2; ++i) {
    h.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  h.Frame();  // the removal happens at the end of the frame that saw the result
}

bool IconStays(const std::string& address, const std::string& timeout = "3") {
  RunOptions o;
  o.settings = {{"probeAddress", address}, {"probeTimeoutSeconds", timeout}};
  Harness h(o);
  h.Scene(kScene);
  RunUntilProbed(h);
  EXPECT_EQ(h.Events("probe").size(), 2u);
  return h.Find("IcoPresent") != nullptr;
}

TEST(IcoPresent, AnAnsweringServerKeepsTheIconWhateverItsStatus) {
  LoopbackServer ok(LoopbackServer::Mode::Answer);
  EXPECT_TRUE(IconStays(ok.address()));
  LoopbackServer failing(LoopbackServer::Mode::Answer, "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
  EXPECT_TRUE(IconStays(failing.address()));
}

TEST(IcoPresent, OfflineTheIconIsRemoved) {
  EXPECT_FALSE(IconStays("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/"));
  LoopbackServer silent(LoopbackServer::Mode::Hang);
  EXPECT_FALSE(IconStays(silent.address(), "0.3"));
}

TEST(IcoPresent, TheTapAsksForTheRewardedAdvert) {
  RunOptions o;
  o.settings = {{"probeAddress", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/"}};
  Harness h(o);
  h.Scene(kScene);
  h.Frame();
  h.Component<IcoPresent>("IcoPresent").ShowRewad();
  EXPECT_TRUE(VariblesGlobal::ShowADrewad);
}

}  // namespace
}  // namespace cw::test
