#include "platform/net/http_probe.h"

// The browser's fetch in place of libcurl. A response counts only when the browser lets the page
// read it: a server on another origin that does not allow this one (CORS) looks like no network,
// as does a closed port. The redirect policy cannot be set from a page: the browser follows its own.

#include <emscripten/fetch.h>

#include <cstdio>

namespace cw {

struct HttpProbe::Curl {
  emscripten_fetch_t* fetch = nullptr;
  bool done = false;
  unsigned short status = 0;
  ~Curl() {
    if (!fetch) return;
    fetch->userData = nullptr;  // a cancelled request may still report
    emscripten_fetch_close(fetch);  // also cancels one still running
  }
};

HttpProbe::HttpProbe(Options options) : curl_(std::make_unique<Curl>()) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned>(options.totalTimeoutMs > 0 ? options.totalTimeoutMs : 0);
  attr.userData = curl_.get();
  auto finished = [](emscripten_fetch_t* fetch) {
    auto* state = static_cast<Curl*>(fetch->userData);
    if (!state) return;
    state->done = true;
    state->status = fetch->status;
  };
  attr.onsuccess = finished;
  attr.onerror = finished;
  const auto scheme = options.address.substr(0, options.address.find(':'));
  if (scheme != "http" && scheme != "https") {
    result_ = Result::NetworkError;
    error_ = "Unsupported protocol";
    return;
  }
  curl_->fetch = emscripten_fetch(&attr, options.address.c_str());
  if (!curl_->fetch) {
    result_ = Result::NetworkError;
    error_ = "the HTTP client failed";
  }
}

HttpProbe::~HttpProbe() = default;

HttpProbe::Result HttpProbe::Poll() {
  if (result_ != Result::Pending || !curl_->done) return result_;
  status_ = curl_->status;
  // Status 0: refused, timed out, or an answer the page may not read.
  result_ = status_ > 0 ? Result::Response : Result::NetworkError;
  if (status_ == 0) error_ = "Couldn't connect to server";
  return result_;
}

}  // namespace cw
