#pragma once
// One HTTP GET that tells whether the network answers: a real request through libcurl's multi
// interface, advanced by Poll() once a frame and never blocking it. TLS peers are verified, the
// address may be http or https, redirects are followed to https only.

#include <memory>
#include <string>

namespace cw {

class HttpProbe {
 public:
  struct Options {
    std::string address;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;  // the whole request, name resolution included
  };
  enum class Result {
    Pending,       // still running
    Response,      // some server answered, with any status
    NetworkError,  // no connection, the name did not resolve, nobody answered in time
  };

  explicit HttpProbe(Options options);
  ~HttpProbe();  // releases the request, finished or not
  HttpProbe(const HttpProbe&) = delete;
  HttpProbe& operator=(const HttpProbe&) = delete;

  // Does what can be done without waiting and reports where the request stands.
  Result Poll();
  Result result() const { return result_; }
  long status() const { return status_; }        // the last HTTP status seen; 0 for none
  const std::string& error() const { return error_; }  // why a request failed

 private:
  struct Curl;
  std::unique_ptr<Curl> curl_;
  Result result_ = Result::Pending;
  long status_ = 0;
  std::string error_;
};

}  // namespace cw
