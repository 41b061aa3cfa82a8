#pragma once
// Templates ("resources") are JSON files under assets/resources, named by their path without the
// extension ("UI/infobox" is assets/resources/UI/infobox.json). Each is parsed once and cached.

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cw {

// Bad scene or template data. The message names the file, the object and the key.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Template {
  std::string path;               // resource path, "UI/infobox"
  std::filesystem::path file;     // where it came from
  nlohmann::json root;            // the root object's description
};

// Reads a JSON data file strictly: no NUL bytes, bounded nesting, a clear message on failure.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);
nlohmann::json ParseJsonText(const std::string& text, const std::string& what);

// The game's assets folder (the one holding scenes/), looked for in this order:
//   1. $CREAKWOOD_ASSETS, when set (and then only there);
//   2. "assets" beside the executable (an installed game);
//   3. "assets" in each folder above the executable (a build tree inside the source tree);
//   4. "assets" in the working directory.
// LoadError listing every place looked in when none has one.
std::filesystem::path FindAssetsDir();

class Resources {
 public:
  explicit Resources(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // nullptr when there is no such file; LoadError when the file is broken.
  const Template* Load(std::string_view path);
  const std::filesystem::path& directory() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> cache_;
  std::map<std::string, bool, std::less<>> missing_;
};

}  // namespace cw
