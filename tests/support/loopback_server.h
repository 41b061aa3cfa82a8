#pragma once
// A small HTTP server on 127.0.0.1 only, for tests of the network probe: it answers every request
// with a fixed response (at once, or after a random delay up to `maxDelayMs`), or accepts and never answers. It stops by itself when destroyed, and after
// a few seconds at most.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace cw::test {

class LoopbackServer {
 public:
  enum class Mode { Answer, Hang };

  explicit LoopbackServer(Mode mode, std::string response = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok",
                          int maxDelayMs = 0)
      : mode_(mode), response_(std::move(response)), maxDelayMs_(maxDelayMs) {
    fd_ = Listen(port_);
    if (fd_ >= 0) thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }
  int requests() const { return requests_; }

  // A loopback port that nothing listens on: connecting to it is refused.
  static int ClosedPort() {
    int port = 0;
    int fd = Listen(port);
    if (fd >= 0) close(fd);
    return port;
  }

 private:
  static int Listen(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      close(fd);
      return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
  }

  void Serve() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<int> held;  // hung connections stay open until the server stops
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      ++requests_;
      if (mode_ == Mode::Hang) {
        held.push_back(client);
        continue;
      }
      ReadRequest(client);
      if (maxDelayMs_ > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::random_device{}() % static_cast<unsigned>(maxDelayMs_)));
      [[maybe_unused]] auto n = write(client, response_.data(), response_.size());
      close(client);
    }
    for (int c : held) close(c);
  }

  static void ReadRequest(int client) {
    std::string got;
    char buffer[1024];
    while (got.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) return;
      auto n = read(client, buffer, sizeof buffer);
      if (n <= 0) return;
      got.append(buffer, static_cast<std::size_t>(n));
    }
  }

  Mode mode_;
  std::string response_;
  int maxDelayMs_ = 0;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace cw::test
