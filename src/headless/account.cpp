/*
 * Turns journal events and the end state of a headless run into text for a reader. PrintEvent
 * writes one line per event and chooses the wording by its kind, while PrintSummary reads the
 * engine, its journal and the static game state once to describe where things ended up. Both write
 * positions through the same helper.
 */
#include "headless/account.h"

#include <cstdio>
#include <ostream>

#include "headless/headless_driver.h"
#include "items/item_table.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
// Anything but a three-element array is printed as raw JSON, so an odd position still shows up in
// the account. The three elements must be numbers.
std::string Vec(const nlohmann::ordered_json& v) {
  if (!v.is_array() || v.size() != 3) return v.dump();
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v[0].get<double>(), v[1].get<double>(), v[2].get<double>());
  return buf;
}
// Three plain numbers in braces make a JSON array, which is the form the overload above expects.
std::string Vec(Vec3 p) { return Vec(nlohmann::ordered_json{p.x, p.y, p.z}); }
}  // namespace

// The event must carry t, frame and kind, plus the fields its branch reads, because indexing a
// const JSON object does not create a missing key.
void PrintEvent(std::ostream& out, const nlohmann::ordered_json& e) {
  char head[48];
  // Fixed widths keep the lines aligned: 3.5 s at frame 12 gives "[   3.50s #12   ] ".
  std::snprintf(head, sizeof head, "[%7.2fs #%-5lld] ", e["t"].get<double>(), static_cast<long long>(e["frame"].get<std::int64_t>()));
  const std::string kind = e["kind"];
  out << head;
  if (kind == "scene") out << "scene \"" << e["name"].get<std::string>() << "\" is active";
  else if (kind == "sound") out << "sound " << e["resource"].get<std::string>() << " at " << Vec(e["position"]);
  else if (kind == "instantiate") out << "created " << e["resource"].get<std::string>() << " (" << e["name"].get<std::string>() << ")";
  else if (kind == "destroy") out << "removed " << e["name"].get<std::string>();
  else if (kind == "hint") out << "hint: " << SafeDump(e["text"]);
  else if (kind == "log") out << "log: " << e["text"].get<std::string>();
  else if (kind == "anim") out << "animator " << e["object"].get<std::string>() << ": " << e["param"].get<std::string>() << " = " << e["value"].dump();
  else if (kind == "url") out << "open " << e["address"].get<std::string>();
  else if (kind == "quit") out << "quit with code " << e["code"].dump();
  else {
    // Kinds of their own (adverts, push, probes): the fields after the frame, clock and kind.
    nlohmann::ordered_json rest = nlohmann::ordered_json::object();
    // A "walkto" event with target and gaveUp prints its kind followed by an object of just those
    // two, in their recorded order. With nothing left over, the object is empty rather than null.
    for (auto& [k, v] : e.items())
      if (k != "frame" && k != "t" && k != "kind") rest[k] = v;
    out << kind << " " << SafeDump(rest);
  }
  out << '\n';
}

void PrintSummary(std::ostream& out, HeadlessDriver& driver) {
  Engine& engine = driver.engine();
  out << "\n== After " << engine.frameCount() << " frames, " << engine.time() << " s, in scene \"" << engine.activeSceneName()
      << "\" ==\n";
  out << "code drawn: " << (VariblesGlobal::CODEnumberGenerate.empty() ? "(none)" : VariblesGlobal::CODEnumberGenerate) << '\n';
  // The items this scene holds, where each ended up; "(held or hidden)" once it left the world.
  out << "items:\n";
  // Counts the items actually printed, so that a scene without any gets a line saying so.
  int items = 0;
  for (const ItemInfo& item : ItemTable()) {
    // The search includes inactive objects because an item that was picked up may be switched off
    // but still exist. Table entries without a world object, or not present in this scene, are
    // skipped.
    GameObject* o = engine.hasScene() && item.worldObject ? engine.scene().FindIncludingInactive(item.worldObject) : nullptr;
    if (!o) continue;
    out << "  " << item.worldObject << ": " << Vec(o->transform().position()) << (o->activeInHierarchy() ? "" : " (held or hidden)") << '\n';
    ++items;
  }
  if (items == 0) out << "  no items in this scene\n";
  // Indexed by GameMode, so the order matters: mode 2 prints "2 (hard)", and a value outside 0 to
  // 3 prints "?" instead of reading past the array.
  static const char* kModes[] = {"ghost", "classic", "hard", "easy"};
  const int mode = VariblesGlobal::GameMode;
  out << "mode: " << mode << " (" << (mode >= 0 && mode < 4 ? kModes[mode] : "?") << "), SpeedKick " << VariblesGlobal::SpeedKick;
  for (const char* mark : {"icoGhost", "icoDevil", "IcoChick"})
    if (engine.Find(mark)) out << ", mark " << mark << " on screen";
  out << '\n';
  // Quoted so that an empty hand shows as "" and not as a blank.
  out << "held item: \"" << VariblesGlobal::SelectObject << "\"\n";
  out << "hints shown: " << engine.journal().OfKind("hint").size() << ", sounds played: " << engine.journal().OfKind("sound").size()
      << '\n';
}

}  // namespace cw
