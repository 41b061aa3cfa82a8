#include "window/captions.h"

#include <algorithm>
#include <cctype>

#include "platform/media.h"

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

namespace {
Vec3 EventPosition(const nlohmann::ordered_json& e) {
  const auto& p = e["position"];
  if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) return Vec3(0);
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

bool Heard(Engine& engine, const nlohmann::ordered_json& e) {
  if (!e.contains("position")) return true;  // nothing to judge by
  const Vec3 at = EventPosition(e);
  if (Camera* ear = Camera::Main(engine); ear && glm::distance(ear->transform().position(), at) > Captions::kHearing)
    return false;
  // The source that played it, found where it played: one that is hidden, switched off or muted is
  // silent. Sources there that play this clip decide (the gallery's hidden dog stands where the
  // granny walks); a one-shot plays a clip its source does not hold, so then any source there does.
  const std::string resource = e.value("resource", "");
  bool any = false, anyHeard = false, playing = false, playingHeard = false;
  for (GameObject* o : engine.scene().AllObjects()) {
    const auto* source = o->GetComponent<AudioSource>();
    if (!source || glm::distance(o->transform().position(), at) > 1e-3f) continue;
    const bool audible = o->activeInHierarchy() && source->enabled() && source->volume > 0;
    any = true;
    anyHeard = anyHeard || audible;
    if (source->clip == resource) {
      playing = true;
      playingHeard = playingHeard || audible;
    }
  }
  if (playing) return playingHeard;
  return !any || anyHeard;  // gone already (a sound object that removed itself): nothing to judge by
}
}  // namespace

void Captions::Update(const Journal& journal, float now) { Take(journal, now, nullptr); }

void Captions::Update(Engine& engine, float now) { Take(engine.journal(), now, engine.hasScene() ? &engine : nullptr); }

void Captions::Take(const Journal& journal, float now, Engine* hearing) {
  const auto& events = journal.events();
  if (events.size() < seen_) seen_ = 0;  // the journal was cleared
  for (; seen_ < events.size(); ++seen_) {
    const auto& e = events[seen_];
    if (!e.contains("kind") || e["kind"] != "sound" || !e.contains("resource") || !e["resource"].is_string()) continue;
    std::string text = CaptionFor(e["resource"].get<std::string>());
    if (text.empty() || (hearing && !Heard(*hearing, e))) continue;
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
