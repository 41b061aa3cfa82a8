#pragma once
// Settings that live outside the code: ad unit identifiers, the push application identifier, the
// probe and privacy-policy addresses, the application identifier, how the SDK stand-ins answer.
// Read from assets/settings.json, then overridden from the command line. Every key is known and
// every value checked when it is set, so a typo never quietly becomes a default.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace cw {

class Settings {
 public:
  // What is wrong with `value` for `key` ("unknown key; known keys: ..." or what it accepts), or
  // nullopt when it is fine.
  static std::optional<std::string> Problem(const std::string& key, const std::string& value);
  // Throws LoadError naming the file and key when the file exists but is not a flat object of
  // known keys with accepted values (strings, or integers for the numeric ones).
  void LoadFile(const std::filesystem::path& file);
  // Throws std::invalid_argument with Problem() when the key or value is not accepted.
  void Set(const std::string& key, std::string value);
  std::optional<std::string> Find(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  const std::map<std::string, std::string>& all() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace cw
