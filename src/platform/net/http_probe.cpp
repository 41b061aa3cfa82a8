/*
 * Runs one GET on a curl easy handle driven by a multi handle. The constructor configures and
 * queues the transfer and Poll() moves it along, so a probe progresses only while its owner keeps
 * polling. Once setup or Poll() sets a result other than Pending, it stays and curl is not driven
 * again.
 */
#include "platform/net/http_probe.h"

#include <mutex>

#include <curl/curl.h>

namespace cw {

namespace {
// curl_global_init has to come before other libcurl calls; call_once makes a probe built on a
// second thread wait until it has finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body is not needed; only that it came.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }
}  // namespace

struct HttpProbe::Curl {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  // The easy handle must leave the multi handle before either is freed; the null checks cover a
  // setup that got only one of them.
  ~Curl() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

HttpProbe::HttpProbe(Options options) : curl_(std::make_unique<Curl>()) {
  GlobalInit();
  curl_->multi = curl_multi_init();
  curl_->easy = curl_easy_init();
  if (!curl_->multi || !curl_->easy) {
    result_ = Result::NetworkError;
    error_ = "the HTTP client could not be set up";
    return;
  }
  CURL* e = curl_->easy;
  curl_easy_setopt(e, CURLOPT_URL, options.address.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Discard);
  if (curl_multi_add_handle(curl_->multi, e) != CURLM_OK) {
    result_ = Result::NetworkError;
    error_ = "the request could not be started";
  }
}

HttpProbe::~HttpProbe() = default;

HttpProbe::Result HttpProbe::Poll() {
  if (result_ != Result::Pending) return result_;
  int running = 0;
  if (curl_multi_perform(curl_->multi, &running) != CURLM_OK) {
    result_ = Result::NetworkError;
    error_ = "the HTTP client failed";
    return result_;
  }
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(curl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status_);
    // Status 0 means no HTTP answer was seen. If the timeout cuts off the body after a 200, the
    // code is an error but the status is 200: the result is Response, and error_ is filled as
    // well.
    const CURLcode code = msg->data.result;
    // A refused redirect still means a server answered.
    result_ = code == CURLE_OK || status_ > 0 ? Result::Response : Result::NetworkError;
    // The library's own wording, not its error buffer: that one carries timings, and the journal
    // must read the same in every run.
    if (code != CURLE_OK) error_ = curl_easy_strerror(code);
  }
  return result_;
}

}  // namespace cw
