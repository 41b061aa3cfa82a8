#include "window/captions.h"

#include <algorithm>
#include <cctype>

namespace cw {

std::string CaptionFor(const std::string& resource) {
  std::string name = resource.substr(resource.find_last_of('/') + 1);
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  for (const char* prefix : {"sound", "Sound"})
    if (name.size() > 5 && name.rfind(prefix, 0) == 0 && std::isupper(static_cast<unsigned char>(name[5]))) name.erase(0, 5);
  std::string words;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '_' || c == '-') {
      words += ' ';
    } else if (std::isupper(c) && i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1]))) {
      words += ' ';
      words += static_cast<char>(std::tolower(c));
    } else {
      words += static_cast<char>(words.empty() ? std::toupper(c) : c);
    }
  }
  if (words.empty()) return "";
  return "[" + words + "]";
}

void Captions::Update(const Journal& journal, float now) {
  const auto& events = journal.events();
  if (events.size() < seen_) seen_ = 0;  // the journal was cleared
  for (; seen_ < events.size(); ++seen_) {
    const auto& e = events[seen_];
    if (!e.contains("kind") || e["kind"] != "sound" || !e.contains("resource") || !e["resource"].is_string()) continue;
    std::string text = CaptionFor(e["resource"].get<std::string>());
    if (text.empty()) continue;
    auto it = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
    if (it != lines_.end()) lines_.erase(it);
    lines_.push_back({std::move(text), now + kSeconds});
  }
  std::erase_if(lines_, [&](const Line& l) { return l.until <= now; });
  constexpr std::size_t kMostLines = 4;
  if (lines_.size() > kMostLines) lines_.erase(lines_.begin(), lines_.end() - kMostLines);
}

std::vector<std::string> Captions::Lines() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) out.push_back(l.text);
  return out;
}

}  // namespace cw
