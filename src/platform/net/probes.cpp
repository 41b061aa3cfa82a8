/*
 * Pairs numbered requests with answers, which come from a live HttpProbe or from Deliver(). An
 * answer waits in its request until Poll() hands it out once and erases the entry; after that, or
 * after Cancel(), the id yields nullopt like an unknown one.
 */
#include "platform/net/probes.h"

#include "platform/core/value_sink.h"

namespace cw {

Probes::Probes() = default;
Probes::~Probes() = default;

int Probes::Begin(const HttpProbe::Options& options) {
  const int id = next_++;
  Request& r = requests_[id];
  if (!early_.empty()) {
    r.answer = std::move(early_.front());
    early_.erase(early_.begin());
  } else if (!replaying_) {
    r.live = std::make_unique<HttpProbe>(options);
  }
  return id;
}

std::optional<ProbeAnswer> Probes::Poll(int id) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return std::nullopt;
  Request& r = it->second;
  if (!r.answer && r.live) {
    const HttpProbe::Result result = r.live->Poll();
    if (result == HttpProbe::Result::Pending) return std::nullopt;
    r.answer = ProbeAnswer{result == HttpProbe::Result::Response, r.live->status(), r.live->error()};
    if (listener_) listener_(*r.answer);
  }
  if (!r.answer) return std::nullopt;
  // r lives inside the map entry, so the answer is moved out before erase destroys it.
  ProbeAnswer answer = std::move(*r.answer);
  requests_.erase(it);
  return answer;
}

void Probes::Cancel(int id) { requests_.erase(id); }

void Probes::Deliver(ProbeAnswer answer) {
  // Ids grow with each Begin and the map iterates in ascending order: with 1 answered and 2 and 3
  // waiting, 2 gets it.
  for (auto& [id, r] : requests_)
    if (!r.answer) {
      r.live.reset();
      r.answer = std::move(answer);
      return;
    }
  early_.push_back(std::move(answer));
}

void Probes::WriteState(ValueSink& out) const {
  out.BeginArray();
  out.Int(next_);
  for (const auto& [id, r] : requests_) {
    out.Int(id);
    out.Bool(r.answer.has_value());
  }
  out.Int(static_cast<std::int64_t>(early_.size()));
  out.EndArray();
}

}  // namespace cw
