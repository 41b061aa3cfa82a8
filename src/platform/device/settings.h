#pragma once
// Settings that live outside the code: ad unit identifiers, the push application identifier, the
// probe and privacy-policy addresses, the application identifier, the random seed. Read from
// assets/settings.json, then overridden from the command line.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace cw {

class Settings {
 public:
  // Throws LoadError when the file exists but is not a flat object of strings and numbers.
  void LoadFile(const std::filesystem::path& file);
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  std::optional<std::string> Find(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  const std::map<std::string, std::string>& all() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace cw
