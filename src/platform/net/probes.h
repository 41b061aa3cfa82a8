#pragma once
// The run's reachability probes: what the game learns from outside its frame. Live, each request
// is a real GET (HttpProbe) polled once a frame, and each answer goes to the listener in the frame
// it arrived (a recording keeps it with that frame). Replaying, nothing touches the network: the
// answers come only through Deliver, at the frames the recording gives, so a replay is exact.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/http_probe.h"

namespace cw {

class ValueSink;

struct ProbeAnswer {
  bool response = false;  // some server answered; else a network error
  long status = 0;        // the HTTP status of a response
  std::string error;      // why a request failed
};

class Probes {
 public:
  Probes();
  ~Probes();
  Probes(const Probes&) = delete;
  Probes& operator=(const Probes&) = delete;

  // Starts a request; the id goes to Poll and Cancel.
  int Begin(const HttpProbe::Options& options);
  // The answer, once it has come; the request is then over.
  std::optional<ProbeAnswer> Poll(int id);
  // The asker is gone: its request stops and no answer is kept for it.
  void Cancel(int id);

  // From now on no request touches the network; answers come from Deliver.
  void SetReplaying(bool replaying) { replaying_ = replaying; }
  bool replaying() const { return replaying_; }
  // Replaying: the oldest request still waiting gets this answer (the next one to begin, when none waits).
  void Deliver(ProbeAnswer answer);
  // Live answers as they arrive, for a recording.
  void SetListener(std::function<void(const ProbeAnswer&)> listener) { listener_ = std::move(listener); }

  // Requests begun and those waiting, for the state hash.
  void WriteState(ValueSink& out) const;

 private:
  struct Request {
    std::unique_ptr<HttpProbe> live;  // none while replaying
    std::optional<ProbeAnswer> answer;
  };
  std::map<int, Request> requests_;  // in the order they began
  std::vector<ProbeAnswer> early_;   // delivered before anyone asked
  int next_ = 1;
  bool replaying_ = false;
  std::function<void(const ProbeAnswer&)> listener_;
};

}  // namespace cw
