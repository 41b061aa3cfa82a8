/*
 * Keeps integer preferences in memory as raw JSON text, loaded once at construction and parsed on
 * each lookup. Every change rewrites the whole file, so members that are not integers are carried
 * along unchanged.
 */
#include "platform/store/prefs.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace cw {
namespace {

// Whole JSON integers in range only: "2.0", "1e3", strings and 99999999999 are not preferences.
std::optional<int> AsInt(const std::string& raw) {
  std::int32_t value = 0;
  // For "2.0" the parse stops after the 2, so the end check rejects it.
  auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
  if (ec != std::errc() || end != raw.data() + raw.size()) return std::nullopt;
  return value;
}

std::optional<int> Lookup(const std::vector<SaveMember>& members, std::string_view key) {
  for (const SaveMember& m : members) {
    // The first match decides even when it is no integer; SetInt replaces that same one.
    if (m.key == key) return AsInt(m.raw);
  }
  return std::nullopt;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, FileOps& ops) : file_(std::move(file)), ops_(&ops) {
  RemoveStaleTemporaries(file_.has_parent_path() ? file_.parent_path() : std::filesystem::path("."));
  try {
    std::optional<std::string> text = ReadFileIfExists(file_);
    if (text && !text->empty()) members_ = ParseMembers(*text);
  } catch (const StoreError&) {
    // Members stay empty, so lookups give fallbacks; the file itself is untouched until the first
    // Write.
    damaged_ = true;
  }
}

int Prefs::GetInt(std::string_view key, int fallback) const {
  return Lookup(members_, key).value_or(fallback);
}

bool Prefs::HasKey(std::string_view key) const { return Lookup(members_, key).has_value(); }

void Prefs::SetInt(std::string_view key, int value) {
  std::string raw = std::to_string(value);
  bool replaced = false;
  for (SaveMember& m : members_) {
    if (m.key == key) {
      m.raw = raw;
      replaced = true;
      break;
    }
  }
  if (!replaced) members_.push_back({std::string(key), std::move(raw)});
  // If this throws, the new value still stands in memory.
  Write();
}

void Prefs::DeleteAll() {
  members_.clear();
  Write();
}

void Prefs::Write() {
  if (damaged_) {
    MoveFileAside(file_);
    // Cleared only after the move succeeded, so a failed move is retried by the next Write.
    damaged_ = false;
  }
  if (file_.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) throw StoreError("cannot create " + file_.parent_path().string() + ": " + ec.message());
  }
  WriteFileAtomically(file_, SerializeMembers(members_), *ops_);
}

}  // namespace cw
