#include "platform/store/save_store.h"
#include "platform/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace cw {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Checks the whole text with nlohmann's parser and collects the decoded top-level keys. It builds no
// tree, and stopping at the depth limit fails the parse outright rather than pruning a branch.
class Validator {
 public:
  bool null() { return InsideObject(); }
  bool boolean(bool) { return InsideObject(); }
  bool number_integer(Json::number_integer_t) { return InsideObject(); }
  bool number_unsigned(Json::number_unsigned_t) { return InsideObject(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return InsideObject(); }
  bool string(Json::string_t&) { return InsideObject(); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Enter(); }
  bool key(Json::string_t& key) {
    if (depth_ == 1) keys.push_back(key);
    return true;
  }
  bool end_object() { return Leave(); }
  bool start_array(std::size_t) { return InsideObject() && Enter(); }
  bool end_array() { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

  std::vector<std::string> keys;

 private:
  // Only an object may stand at the top.
  bool InsideObject() const { return depth_ > 0; }
  bool Enter() { return ++depth_ <= kMaxDocumentDepth; }
  bool Leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

[[noreturn]] void ScannerLost() { throw StoreError("document scanner lost its place in a valid document"); }

// Index just past the string starting at `i`.
std::size_t SkipString(std::string_view s, std::size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == '"') {
      return i + 1;
    }
  }
  ScannerLost();
}

// Index just past the value starting at `i`. Iterative, so nesting depth costs no stack.
std::size_t SkipValue(std::string_view s, std::size_t i) {
  if (i >= s.size()) ScannerLost();
  if (s[i] == '"') return SkipString(s, i);
  if (s[i] != '{' && s[i] != '[') {
    while (i < s.size() && !IsSpace(s[i]) && s[i] != ',' && s[i] != '}' && s[i] != ']') ++i;
    return i;
  }
  int depth = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      i = SkipString(s, i);
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if ((c == '}' || c == ']') && --depth == 0) return i + 1;
    ++i;
  }
  ScannerLost();
}

// The raw text of each top-level value, in order. nlohmann keeps no raw text, so this walks the
// already validated document by hand and only has to find where each value begins and ends.
std::vector<std::string_view> TopLevelValues(std::string_view s) {
  std::size_t i = 0;
  auto skip_space = [&] {
    while (i < s.size() && IsSpace(s[i])) ++i;
  };
  auto expect = [&](char c) {
    skip_space();
    if (i >= s.size() || s[i] != c) ScannerLost();
    ++i;
  };
  std::vector<std::string_view> values;
  expect('{');
  skip_space();
  if (i < s.size() && s[i] == '}') return values;
  for (;;) {
    skip_space();
    if (i >= s.size() || s[i] != '"') ScannerLost();
    i = SkipString(s, i);
    expect(':');
    skip_space();
    std::size_t start = i;
    i = SkipValue(s, i);
    values.push_back(s.substr(start, i - start));
    skip_space();
    if (i < s.size() && s[i] == ',') {
      ++i;
      continue;
    }
    expect('}');
    return values;
  }
}

// Drops whitespace between tokens; string contents, escapes and number text stay as they are.
std::string Compact(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  bool in_string = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (in_string) {
      out += c;
      if (c == '\\' && i + 1 < raw.size()) {
        out += raw[++i];
      } else if (c == '"') {
        in_string = false;
      }
    } else if (!IsSpace(c)) {
      out += c;
      in_string = c == '"';
    }
  }
  return out;
}

std::string EncodeKey(const std::string& key) {
  try {
    return Json(key).dump();
  } catch (const Json::exception&) {
    throw StoreError("key is not valid UTF-8 and cannot be saved");
  }
}

const SaveMember* Find(const std::vector<SaveMember>& members, std::string_view key) {
  for (const SaveMember& m : members) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

// A number beyond double range is valid JSON but nlohmann refuses it. Its member keeps its raw
// text (readers see it cannot convert); only the copy the validator reads has a 0 in its place,
// padded to the same length so every other byte stays where it was.
std::string WithHugeNumbersAsZero(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    const char c = out[i];
    if (c == '"') {
      for (++i; i < out.size() && out[i] != '"'; ++i)
        if (out[i] == '\\') ++i;
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < out.size() && std::string_view("+-0123456789.eE").find(out[end]) != std::string_view::npos) ++end;
    const std::string number = out.substr(i, end - i);
    char* stop = nullptr;
    // strtod (the process keeps the C locale), unlike from_chars, tells an overflow (infinite) from an underflow (nlohmann takes those).
    if (std::isinf(std::strtod(number.c_str(), &stop)) && stop == number.c_str() + number.size()) {
      out[i] = '0';
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, out.begin() + static_cast<std::ptrdiff_t>(end), ' ');
    }
    i = end;
  }
  return out;
}

}  // namespace

std::vector<SaveMember> ParseMembers(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // nlohmann skips a byte-order mark of its own, so a second one would pass it but not the scanner.
  if (text.starts_with(kByteOrderMark)) throw StoreError("document starts with more than one byte-order mark");
  // nlohmann would stop reading at a NUL and accept what came before it.
  if (text.find('\0') != std::string_view::npos) throw StoreError("document holds a NUL byte");
  Validator validator;
  bool valid = false;
  const std::string checked = WithHugeNumbersAsZero(text);
  try {
    valid = Json::sax_parse(checked.begin(), checked.end(), &validator);
  } catch (const Json::exception&) {
    valid = false;
  }
  if (!valid) {
    throw StoreError("document is not a single JSON object nested at most " +
                     std::to_string(kMaxDocumentDepth) + " deep");
  }

  std::vector<std::string_view> values = TopLevelValues(text);
  if (values.size() != validator.keys.size()) ScannerLost();
  std::vector<SaveMember> members;
  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string& key = validator.keys[i];
    auto [it, added] = index.try_emplace(key, members.size());
    // Same rule as nlohmann: a repeated key keeps its first place and takes the last value.
    if (added) {
      members.push_back({std::move(key), Compact(values[i])});
    } else {
      members[it->second].raw = Compact(values[i]);
    }
  }
  return members;
}

std::string SerializeMembers(const std::vector<SaveMember>& members) {
  std::string out = "{";
  for (const SaveMember& m : members) {
    if (out.size() > 1) out += ',';
    out += EncodeKey(m.key);
    out += ':';
    out += m.raw;
  }
  out += '}';
  return out;
}

SaveStore::SaveStore(std::filesystem::path directory, FileOps& ops)
    : directory_(std::move(directory)), ops_(&ops) {
  RemoveStaleTemporaries(directory_);
}

std::filesystem::path SaveStore::FileOf(std::string_view document) const {
  if (document.empty() || document.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    throw StoreError("document name \"" + std::string(document) + "\" must be a plain file name");
  }
  return directory_ / (std::string(document) + ".json");
}

void SaveStore::EnsureDirectory() const {
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  if (ec) throw StoreError("cannot create save directory " + directory_.string() + ": " + ec.message());
}

bool SaveStore::Exists(std::string_view document) const {
  const std::filesystem::path path = FileOf(document);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (ec) return ec != std::errc::no_such_file_or_directory;
  return std::filesystem::exists(status);
}

SaveWriter SaveStore::OpenForWriting(std::string_view document) {
  std::filesystem::path path = FileOf(document);
  EnsureDirectory();
  std::optional<std::string> text = ReadFileIfExists(path);
  if (!text || text->empty()) return SaveWriter(std::string(document), {});
  try {
    return SaveWriter(std::string(document), ParseMembers(*text));
  } catch (const StoreError&) {
    // The next commit would overwrite it; keep the damaged bytes for whoever looks into it.
    MoveFileAside(path);
    return SaveWriter(std::string(document), {});
  }
}

void SaveStore::SetRaw(SaveWriter& w, std::string_view key, std::string raw) {
  for (SaveMember& m : w.members_) {
    if (m.key == key) {
      m.raw = std::move(raw);
      return;
    }
  }
  w.members_.push_back({std::string(key), std::move(raw)});
}

void SaveStore::Set(SaveWriter& w, std::string_view key, float value) {
  if (!std::isfinite(value)) throw StoreError("\"" + std::string(key) + "\" is not a finite number");
  char text[32];
  // to_chars ignores the locale, so a comma-decimal device still writes "0.4".
  auto result = ToChars(text, text + sizeof text, value);
  SetRaw(w, key, std::string(text, result.ptr));
}

void SaveStore::Set(SaveWriter& w, std::string_view key, std::int32_t value) {
  SetRaw(w, key, std::to_string(value));
}

void SaveStore::Commit(const SaveWriter& w) {
  std::filesystem::path path = FileOf(w.document());
  std::string bytes = SerializeMembers(w.members());
  EnsureDirectory();
  WriteFileAtomically(path, bytes, *ops_);
}

SaveReader SaveStore::OpenForReading(std::string_view document) {
  std::filesystem::path path = FileOf(document);
  EnsureDirectory();
  std::optional<std::string> text = ReadFileIfExists(path);
  if (!text) throw StoreError("no saved document " + path.string());
  if (text->empty()) throw StoreError("saved document " + path.string() + " is empty");
  try {
    return SaveReader(std::string(document), ParseMembers(*text));
  } catch (const StoreError& e) {
    throw StoreError(path.string() + ": " + e.what());
  }
}

std::string SaveStore::ReadText(const SaveReader& r, std::string_view key) {
  const SaveMember* member = Find(r.members(), key);
  if (!member) throw StoreError("document " + r.document() + " has no \"" + std::string(key) + "\"");
  if (member->raw.starts_with('"')) return Json::parse(member->raw).get<std::string>();
  return member->raw;
}

}  // namespace cw
