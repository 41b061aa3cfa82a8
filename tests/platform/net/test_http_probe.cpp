// The reachability probe: a real GET against a server of the test's own on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net.h"
#include "support/loopback_server.h"

namespace cw::test {
namespace {

// Polls as a frame would, until the probe is done; bounded so a fault cannot hang the suite.
HttpProbe::Result Finish(HttpProbe& probe) {
  // At most 2000 waits of 5 ms, about ten seconds, well beyond the 3000 ms default limit in To. If
  // they run out, the result is still Pending and the caller's expectation fails.
  for (int i = 0; i < 2000 && probe.Poll() == HttpProbe::Result::Pending; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return probe.result();
}

HttpProbe::Options To(const std::string& address, long timeoutMs = 3000) {
  HttpProbe::Options o;
  o.address = address;
  // Both limits get the same value, so `timeoutMs` bounds the whole request, connecting included.
  o.connectTimeoutMs = timeoutMs;
  o.totalTimeoutMs = timeoutMs;
  return o;
}

TEST(HttpProbe, AnyStatusFromAServerIsAResponse) {
  for (const char* status : {"200 OK", "500 Internal Server Error", "404 Not Found"}) {
    LoopbackServer server(LoopbackServer::Mode::Answer,
                          std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    HttpProbe probe(To(server.address()));
    EXPECT_EQ(probe.Poll(), HttpProbe::Result::Pending) << "the first poll does not wait for the answer";
    EXPECT_EQ(Finish(probe), HttpProbe::Result::Response) << status << ": " << probe.error();
    // stol stops at the first character that is not a digit, so "404 Not Found" gives 404.
    EXPECT_EQ(probe.status(), std::stol(status));
  }
}

TEST(HttpProbe, ARefusedConnectionIsANetworkError) {
  HttpProbe probe(To("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/"));
  EXPECT_EQ(Finish(probe), HttpProbe::Result::NetworkError);
  EXPECT_FALSE(probe.error().empty());
}

TEST(HttpProbe, AServerThatNeverAnswersTimesOut) {
  LoopbackServer server(LoopbackServer::Mode::Hang);
  // A short limit, so the test waits about 300 ms and not the default three seconds.
  HttpProbe probe(To(server.address(), 300));
  EXPECT_EQ(Finish(probe), HttpProbe::Result::NetworkError);
  // No status line ever arrived, so the status stays 0.
  EXPECT_EQ(probe.status(), 0);
}

TEST(HttpProbe, RedirectsAreFollowedOnlyToHttps) {
  // Exists to count requests: it would answer if the redirect were followed, so its count of 0
  // shows that it was not.
  LoopbackServer target(LoopbackServer::Mode::Answer);
  LoopbackServer server(LoopbackServer::Mode::Answer,
                        "HTTP/1.1 302 Found\r\nLocation: " + target.address() +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  HttpProbe probe(To(server.address()));
  EXPECT_EQ(Finish(probe), HttpProbe::Result::Response) << "the server did answer";
  EXPECT_EQ(probe.status(), 302);
  EXPECT_EQ(target.requests(), 0) << "a plain-http redirect is not followed";
}

TEST(HttpProbe, OnlyHttpAndHttpsAddressesAreFetched) {
  // A scheme other than http and https has to end as a network error.
  HttpProbe probe(To("file:///etc/hostname"));
  EXPECT_EQ(Finish(probe), HttpProbe::Result::NetworkError);
}

TEST(HttpProbe, ReleasingARunningRequestIsSafe) {
  LoopbackServer server(LoopbackServer::Mode::Hang);
  // On the heap so that the test can destroy it at a chosen moment, while the server that never
  // answers keeps the request open.
  auto probe = std::make_unique<HttpProbe>(To(server.address()));
  probe->Poll();
  probe.reset();
}

}  // namespace
}  // namespace cw::test
