#pragma once
// What happened, event by event, for tests, replays and the --journal file: scene changes, sounds,
// instantiations, destroys, hints, developer log lines, animator flags, opened addresses, quits.

#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace cw {

// JSON text of an event or a document that never throws on text that is not UTF-8 (a file name
// from the command line, say): such bytes come out as U+FFFD.
template <class Json>
std::string SafeDump(const Json& j, int indent = -1) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

class Journal {
 public:
  using Clock = std::function<std::pair<std::int64_t, float>()>;  // (frame, game clock)

  // One field of a compact record. Keys are string literals; texts are kept once however often they
  // recur, numbers and points by value, so events the frame raises (footsteps, animator flags) are
  // recorded without touching the heap and become JSON only when read or written.
  // A whole number, written without a fraction ("handle": 1).
  struct Whole {
    std::int64_t value;
  };
  class Field {
   public:
    Field(const char* key, std::string_view text) : key_(key), type_(kText), text_(text) {}
    Field(const char* key, const char* text) : Field(key, std::string_view(text)) {}
    Field(const char* key, const std::string& text) : Field(key, std::string_view(text)) {}
    Field(const char* key, bool value) : key_(key), type_(kBool), number_{value ? 1.0 : 0.0} {}
    Field(const char* key, double value) : key_(key), type_(kNumber), number_{value} {}
    Field(const char* key, Whole value) : key_(key), type_(kWhole), whole_(value.value) {}
    // Kept as its shortest decimal form, like every position the journal shows.
    Field(const char* key, Vec3 point)
        : key_(key), type_(kPoint), number_{ShortestDouble(point.x), ShortestDouble(point.y), ShortestDouble(point.z)} {}

   private:
    friend class Journal;
    enum Type : std::uint8_t { kText, kBool, kNumber, kPoint, kWhole };
    const char* key_;
    Type type_;
    std::string_view text_;
    double number_[3] = {};
    std::int64_t whole_ = 0;
  };

  Journal();
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Also writes each event as one JSON line to `path` as it happens.
  void OpenFile(const std::string& path);

  // `fields` must be an object; frame, t and kind are put first.
  void Record(const std::string& kind, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  // The same event from compact fields, in the order given.
  void RecordFields(std::string_view kind, std::initializer_list<Field> fields);
  // Keeps a text a later record will carry, so recording it then takes no heap (a pooled
  // instance's name and resource, an animator's flags).
  void Keep(std::string_view text) { Intern(text); }
  const std::vector<nlohmann::ordered_json>& events() const;
  std::vector<nlohmann::ordered_json> OfKind(std::string_view kind) const;
  void Clear();
  // Echo each event to a listener (the CLI's readable account).
  void SetListener(std::function<void(const nlohmann::ordered_json&)> f) { listener_ = std::move(f); }

 private:
  struct StoredField {
    const char* key;
    Field::Type type;
    std::uint32_t text;
    double number[3];
    std::int64_t whole;
  };
  struct Entry {
    std::int64_t frame;
    float t;
    std::uint32_t kind;        // interned text
    std::uint32_t firstField;  // into fields_
    std::uint32_t fieldCount;
    std::int32_t built;        // into built_ for events recorded as JSON; -1 for compact ones
  };
  std::uint32_t Intern(std::string_view text);
  Entry Stamp(std::string_view kind);
  nlohmann::ordered_json Materialize(const Entry& entry) const;
  void Published();

  Clock clock_;
  std::vector<Entry> entries_;
  std::vector<StoredField> fields_;
  std::vector<std::string> texts_;
  std::map<std::string, std::uint32_t, std::less<>> textIndex_;
  mutable std::vector<nlohmann::ordered_json> built_;   // JSON-recorded events until materialized
  mutable std::vector<nlohmann::ordered_json> events_;  // the materialized prefix of entries_
  std::unique_ptr<std::ofstream> file_;
  std::function<void(const nlohmann::ordered_json&)> listener_;
};

}  // namespace cw
