/*
 * Fills the class-level text slots and the item names from JSON tables, one table per language.
 * The component's start picks a language and calls Fill, which lays that language's wordings over
 * the English ones. The language buttons only store their choice in the state block and load
 * "main"; the slots change at the next start of the text table.
 */
#include "state/varibles_global_text.h"

#include <map>

#include "common/execution_order.h"
#include "platform/engine.h"
#include "platform/device.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
// Tables are read once per assets folder; a broken file is bad data (LoadError).
struct Table {
  std::map<std::string, std::string> slots;
  std::map<std::string, std::string, std::less<>> items;  // optional: the collectibles' names
};
// Returns a reference into the static cache. std::map does not move its entries when it grows, so
// Fill can hold the English table while a second one is loaded. A file changed after its first
// read is not read again.
const Table& LoadTable(const std::filesystem::path& assets, const std::string& language) {
  static std::map<std::string, Table> cache;
  const std::string key = (assets / language).string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto file = assets / "text" / (language + ".json");
  auto doc = ReadJsonFile(file);
  if (!doc.is_object() || !doc.contains("slots") || !doc["slots"].is_object())
    throw LoadError(file.string() + ": key 'slots': expected an object of slot names to wordings");
  Table table;
  for (auto& [slot, wording] : doc["slots"].items()) {
    // Fill dereferences Slot(slot) for every name in a table without a null check, so unknown
    // names have to be stopped here.
    if (!VariblesGlobalText::Slot(slot)) throw LoadError(file.string() + ": key 'slots." + slot + "': no such text slot");
    if (!wording.is_string()) throw LoadError(file.string() + ": key 'slots." + slot + "': expected a string");
    table.slots[slot] = wording.get<std::string>();
  }
  if (doc.contains("items")) {
    if (!doc["items"].is_object()) throw LoadError(file.string() + ": key 'items': expected an object of item types to names");
    for (auto& [type, name] : doc["items"].items()) {
      if (!name.is_string()) throw LoadError(file.string() + ": key 'items." + type + "': expected a string");
      table.items[type] = name.get<std::string>();
    }
  }
  // Stored only after every check has passed: a table that throws is not cached, and the next call
  // reads its file again.
  return cache[key] = std::move(table);
}

std::map<std::string, std::string, std::less<>>& ItemNames() {
  static std::map<std::string, std::string, std::less<>> names;
  return names;
}

// Each name is also a file name, "German" giving text/German.json, and must match what the buttons
// pass to Choose. English is absent because Fill loads it in any case.
const char* const kTranslated[] = {"Russian", "German", "Turkish", "Spanish", "Japanese"};
}  // namespace

const std::vector<std::string>& VariblesGlobalText::SlotNames() {
  static const std::vector<std::string> names = {
#define CW_NAME(name) #name,
      CW_TEXT_SLOTS(CW_NAME)
#undef CW_NAME
  };
  return names;
}

std::string* VariblesGlobalText::Slot(const std::string& name) {
#define CW_SLOT(slot) \
  if (name == #slot) return &slot;
  CW_TEXT_SLOTS(CW_SLOT)
#undef CW_SLOT
  return nullptr;
}

void VariblesGlobalText::Reset() {
#define CW_CLEAR(slot) slot.clear();
  CW_TEXT_SLOTS(CW_CLEAR)
#undef CW_CLEAR
  ItemNames().clear();
}

const std::string& VariblesGlobalText::ItemName(std::string_view type) {
  // Static, so the reference returned for an unknown type stays valid after the call.
  static const std::string none;
  const auto& names = ItemNames();
  // std::less<> lets the map search by string_view without building a std::string.
  auto it = names.find(type);
  return it == names.end() ? none : it->second;
}

bool VariblesGlobalText::IsTranslated(const std::string& language) {
  for (const char* l : kTranslated)
    if (language == l) return true;
  return false;
}

void VariblesGlobalText::Fill(const std::string& language) {
  Engine* engine = Engine::Current();
  const auto assets = engine ? engine->config().assetsDir : FindAssetsDir();
  const Table& english = LoadTable(assets, "English");
  // Every slot is written, with "" where English has no wording, so nothing from an earlier
  // language remains.
  for (const auto& name : SlotNames()) {
    auto it = english.slots.find(name);
    *Slot(name) = it == english.slots.end() ? "" : it->second;
  }
  // Replaces the whole map; the loop at the end then overrides or adds single names.
  ItemNames() = english.items;
  // For English itself or a language outside the list, no second file is looked for.
  if (!IsTranslated(language)) return;
  const Table& own = LoadTable(assets, language);
  for (auto& [slot, wording] : own.slots) *Slot(slot) = wording;
  for (auto& [type, name] : own.items) ItemNames()[type] = name;
}

void VariblesGlobalText::Start() {
  // An empty choice in the state block means that none was made, and the device's language is
  // used.
  SelectLanguage = VariblesGlobal::SelectLanguage.empty() ? engine().device().systemLanguage()
                                                          : VariblesGlobal::SelectLanguage;
  Fill(SelectLanguage);
}

void ChangeLanguage::Choose(const char* language) {
  VariblesGlobal::SelectLanguage = language;
  engine().LoadScene("main");
}

void ChangeLanguage::aEnglish() { Choose("English"); }
void ChangeLanguage::aRussian() { Choose("Russian"); }
void ChangeLanguage::aGerman() { Choose("German"); }
void ChangeLanguage::aTurkish() { Choose("Turkish"); }
void ChangeLanguage::aSpanish() { Choose("Spanish"); }
void ChangeLanguage::aJapanese() { Choose("Japanese"); }
void ChangeLanguage::BackButon() { engine().LoadScene("main"); }

void VariblesGlobalText::Register(Registry& r) {
  // The order lets the slots be filled before components with a later order copy them in their own
  // start.
  r.Add<VariblesGlobalText>("VariblesGlobalText").State("SelectLanguage", &VariblesGlobalText::SelectLanguage).Order(execution_order::kTextTable);
}

void ChangeLanguage::Register(Registry& r) {
  r.Add<ChangeLanguage>("ChangeLanguage")
      .Op("aEnglish", &ChangeLanguage::aEnglish)
      .Op("aRussian", &ChangeLanguage::aRussian)
      .Op("aGerman", &ChangeLanguage::aGerman)
      .Op("aTurkish", &ChangeLanguage::aTurkish)
      .Op("aSpanish", &ChangeLanguage::aSpanish)
      .Op("aJapanese", &ChangeLanguage::aJapanese)
      .Op("BackButon", &ChangeLanguage::BackButon);
}

}  // namespace cw
