#include "platform/core/journal.h"

#include "platform/core/math.h"

namespace cw {

void Journal::OpenFile(const std::string& path) {
  file_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file_) throw std::runtime_error("cannot write the journal file " + path);
}

void Journal::Record(const std::string& kind, nlohmann::ordered_json fields) {
  auto [frame, t] = clock_ ? clock_() : std::pair<std::int64_t, float>{0, 0.0f};
  nlohmann::ordered_json e;
  e["frame"] = frame;
  e["t"] = ShortestDouble(t);
  e["kind"] = kind;
  for (auto& [k, v] : fields.items()) e[k] = v;
  if (file_) *file_ << e.dump() << '\n' << std::flush;
  if (listener_) listener_(e);
  events_.push_back(std::move(e));
}

std::vector<nlohmann::ordered_json> Journal::OfKind(std::string_view kind) const {
  std::vector<nlohmann::ordered_json> out;
  for (auto& e : events_)
    if (e["kind"] == kind) out.push_back(e);
  return out;
}

}  // namespace cw
