#include "platform/core/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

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

std::filesystem::path FindAssetsDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder named on purpose that turns out wrong is a mistake to report, not to search past.
  if (const char* env = std::getenv("CREAKWOOD_ASSETS"); env && *env) {
    if (fs::is_directory(fs::path(env) / "scenes", ec)) return env;
    throw LoadError(std::string("CREAKWOOD_ASSETS names ") + env + ", which has no scenes/ folder");
  }
  std::vector<fs::path> candidates;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      candidates.push_back(dir / "assets");
      if (dir == dir.root_path()) break;
    }
  candidates.push_back(fs::current_path(ec) / "assets");
  std::string looked;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const fs::path& dir = candidates[i];
    if (std::find(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(i), dir) !=
        candidates.begin() + static_cast<std::ptrdiff_t>(i))
      continue;  // the working directory may be the executable's
    if (fs::is_directory(dir / "scenes", ec)) return dir;
    looked += "\n  " + dir.string();
  }
  throw LoadError("no assets folder (one holding scenes/) found; set CREAKWOOD_ASSETS or pass --assets. Looked in:" +
                  looked);
}

const Template* Resources::Load(std::string_view name) {
  // A name already met is found without making a string of it: instantiating during play takes no heap.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
  if (missing_.count(name)) return nullptr;
  const std::string path(name);
  // Resource paths are names inside the resources folder, never a way out of it.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/' ||
      path.find('\\') != std::string::npos) {
    missing_[path] = true;
    return nullptr;
  }
  auto file = dir_ / (path + ".json");
  std::error_code ec;  // a name too long for the file system is a template that is not there
  if (!std::filesystem::is_regular_file(file, ec)) {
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
