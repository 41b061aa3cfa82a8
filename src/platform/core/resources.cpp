#include "platform/core/resources.h"

#include <fstream>
#include <sstream>

namespace cw {

namespace {
constexpr int kMaxDepth = 64;

// Nesting depth of the brackets outside strings, in one pass. The library's per-value callback
// would do the same but costs time that grows with the size of the document.
bool DeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> the part after the tag.
std::string WithoutTag(const std::string& msg) {
  auto pos = msg.find("] ");
  return pos == std::string::npos ? msg : msg.substr(pos + 2);
}
}  // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& what) {
  if (text.find('\0') != std::string::npos) throw LoadError(what + ": contains a NUL byte");
  if (DeeperThan(text, kMaxDepth)) throw LoadError(what + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw LoadError(what + ": not valid JSON: " + WithoutTag(e.what()));
  } catch (const nlohmann::json::exception& e) {
    // A number beyond double range ("1e400") is reported apart from syntax errors.
    throw LoadError(what + ": not valid JSON: " + WithoutTag(e.what()));
  }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(file.string() + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseJsonText(buffer.str(), file.string());
}

const Template* Resources::Load(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  if (missing_.count(path)) return nullptr;
  // Resource paths are names inside the resources folder, never a way out of it.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/' ||
      path.find('\\') != std::string::npos) {
    missing_[path] = true;
    return nullptr;
  }
  auto file = dir_ / (path + ".json");
  if (!std::filesystem::is_regular_file(file)) {
    missing_[path] = true;
    return nullptr;
  }
  auto t = std::make_unique<Template>();
  t->path = path;
  t->file = file;
  t->root = ReadJsonFile(file);
  if (!t->root.is_object()) throw LoadError(file.string() + ": a template must be a JSON object");
  return (cache_[path] = std::move(t)).get();
}

}  // namespace cw
