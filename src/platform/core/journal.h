#pragma once
// What happened, event by event, for tests, replays and the --journal file: scene changes, sounds,
// instantiations, destroys, hints, developer log lines, animator flags, opened addresses, quits.

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cw {

class Journal {
 public:
  using Clock = std::function<std::pair<std::int64_t, float>()>;  // (frame, game clock)
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Also writes each event as one JSON line to `path` as it happens.
  void OpenFile(const std::string& path);

  // `fields` must be an object; frame, t and kind are put first.
  void Record(const std::string& kind, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  const std::vector<nlohmann::ordered_json>& events() const { return events_; }
  std::vector<nlohmann::ordered_json> OfKind(std::string_view kind) const;
  void Clear() { events_.clear(); }
  // Echo each event to a listener (the CLI's readable account).
  void SetListener(std::function<void(const nlohmann::ordered_json&)> f) { listener_ = std::move(f); }

 private:
  Clock clock_;
  std::vector<nlohmann::ordered_json> events_;
  std::unique_ptr<std::ofstream> file_;
  std::function<void(const nlohmann::ordered_json&)> listener_;
};

}  // namespace cw
