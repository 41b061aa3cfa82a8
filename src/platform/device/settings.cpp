#include "platform/device/settings.h"

#include "platform/core/resources.h"

namespace cw {

void Settings::LoadFile(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) return;
  auto doc = ReadJsonFile(file);
  if (!doc.is_object()) throw LoadError(file.string() + ": settings must be a JSON object");
  for (auto& [key, value] : doc.items()) {
    if (value.is_string())
      values_[key] = value.get<std::string>();
    else if (value.is_number_integer() || value.is_number_unsigned())
      values_[key] = value.dump();
    else
      throw LoadError(file.string() + ": key '" + key + "': expected a string or an integer");
  }
}

std::optional<std::string> Settings::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  return Find(key).value_or(fallback);
}

}  // namespace cw
