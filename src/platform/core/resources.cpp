#include "platform/core/resources.h"

#include <fstream>
#include <sstream>

namespace cw {

namespace {
constexpr int kMaxDepth = 64;
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& what) {
  if (text.find('\0') != std::string::npos) throw LoadError(what + ": contains a NUL byte");
  bool tooDeep = false;
  auto limitDepth = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return true;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text, limitDepth);
  } catch (const nlohmann::json::parse_error& e) {
    std::string msg = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> keep the useful part
    auto pos = msg.find("parse error");
    throw LoadError(what + ": not valid JSON: " + (pos == std::string::npos ? msg : msg.substr(pos)));
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e999") is reported apart from syntax errors.
    std::string msg = e.what();
    auto pos = msg.find("] ");
    throw LoadError(what + ": not valid JSON: " + (pos == std::string::npos ? msg : msg.substr(pos + 2)));
  }
  if (tooDeep) throw LoadError(what + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
  return doc;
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
