/*
 * Keeps events as small records and turns them into JSON when they are read. Both recording calls
 * stamp an entry with the frame and clock, and refer to its kind by an index into one shared table
 * of texts. The JSON is built in entry order the first time events() needs it and is then kept; an
 * open file or a listener forces that build right after each event.
 */
#include "platform/core/journal.h"

namespace cw {

namespace {
// Room for a long session's events before the store first grows.
constexpr std::size_t kReservedEvents = 4096;
constexpr std::size_t kReservedTexts = 1024;
}  // namespace

Journal::Journal() {
  entries_.reserve(kReservedEvents);
  texts_.reserve(kReservedTexts);
  fields_.reserve(kReservedEvents * 3);
}

void Journal::OpenFile(const std::string& path) {
  file_ = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*file_) throw std::runtime_error("cannot write the journal file " + path);
}

// The index compares views directly, so looking up a known text builds no string. Indexes stay
// good because texts are only appended.
std::uint32_t Journal::Intern(std::string_view text) {
  if (auto it = textIndex_.find(text); it != textIndex_.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  textIndex_.emplace(texts_.back(), index);
  return index;
}

Journal::Entry Journal::Stamp(std::string_view kind) {
  auto [frame, t] = clock_ ? clock_() : std::pair<std::int64_t, float>{0, 0.0f};
  // firstField is the current end of fields_, so the caller must push this event's fields before
  // another event is stamped. A built of -1 marks the compact form. Without a clock, frame and
  // time are 0.
  return Entry{frame, t, Intern(kind), static_cast<std::uint32_t>(fields_.size()), 0, -1};
}

void Journal::Record(const std::string& kind, nlohmann::ordered_json fields) {
  Entry entry = Stamp(kind);
  nlohmann::ordered_json e;
  e["frame"] = entry.frame;
  e["t"] = ShortestDouble(entry.t);
  e["kind"] = kind;
  for (auto& [k, v] : fields.items()) e[k] = v;
  entry.built = static_cast<std::int32_t>(built_.size());
  built_.push_back(std::move(e));
  entries_.push_back(entry);
  Published();
}

void Journal::RecordFields(std::string_view kind, std::initializer_list<Field> fields) {
  Entry entry = Stamp(kind);
  for (const Field& f : fields) {
    StoredField stored{f.key_, f.type_, 0, {f.number_[0], f.number_[1], f.number_[2]}, f.whole_};
    if (f.type_ == Field::kText) stored.text = Intern(f.text_);
    fields_.push_back(stored);
  }
  entry.fieldCount = static_cast<std::uint32_t>(fields.size());
  entries_.push_back(entry);
  Published();
}

// Readers of the file and the listener see each event as it happens, so they pay for its JSON now.
void Journal::Published() {
  if (!file_ && !listener_) return;
  const nlohmann::ordered_json& e = events().back();
  if (file_) *file_ << SafeDump(e) << '\n' << std::flush;
  if (listener_) listener_(e);
}

nlohmann::ordered_json Journal::Materialize(const Entry& entry) const {
  // Moving empties the stored document, which works because events() materializes each entry once.
  if (entry.built >= 0) return std::move(built_[entry.built]);
  nlohmann::ordered_json e;
  e["frame"] = entry.frame;
  e["t"] = ShortestDouble(entry.t);
  e["kind"] = texts_[entry.kind];
  for (std::uint32_t i = 0; i < entry.fieldCount; ++i) {
    const StoredField& f = fields_[entry.firstField + i];
    switch (f.type) {
      case Field::kText: e[f.key] = texts_[f.text]; break;
      case Field::kBool: e[f.key] = f.number[0] != 0; break;
      case Field::kNumber: e[f.key] = f.number[0]; break;
      case Field::kPoint: e[f.key] = {f.number[0], f.number[1], f.number[2]}; break;
      case Field::kWhole: e[f.key] = f.whole; break;
    }
  }
  return e;
}

const std::vector<nlohmann::ordered_json>& Journal::events() const {
  // Entries are only appended, so what was built once stays built.
  while (events_.size() < entries_.size())
    events_.push_back(Materialize(entries_[events_.size()]));
  return events_;
}

std::vector<nlohmann::ordered_json> Journal::OfKind(std::string_view kind) const {
  std::vector<nlohmann::ordered_json> out;
  for (auto& e : events())
    if (e["kind"] == kind) out.push_back(e);
  return out;
}

// Interned texts and their index survive, so a text given to Keep needs no new allocation later.
// The four lists go together: entries index into fields_ and built_, and events_ matches entries_
// by position.
void Journal::Clear() {
  entries_.clear();
  fields_.clear();
  built_.clear();
  events_.clear();
}

}  // namespace cw
