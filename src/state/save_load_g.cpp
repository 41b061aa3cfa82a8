/*
 * Keeps the sensitivity, level and four achievements of the VariblesGlobal block in one text
 * document in the running engine's save store. At start an existing document is read into the
 * block; otherwise the block is written out as it stands. A load converts the fields from text in
 * a fixed order and writes the document back only when all six converted.
 */
#include "state/save_load_g.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/store.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr const char* kDocument = "save.txt";

// "." is the separator whatever the device's language; std::from_chars ignores the locale.
bool ParseFloat(const std::string& text, float& out) {
  float v = 0;
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), v);
  // The whole text has to be used up: "0.4" converts, "0.4x" is refused. On refusal out keeps its
  // old value.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// from_chars takes no leading space or plus sign; "1.0" stops at the dot and "3000000000"
// overflows int, so each is refused and out stays unchanged.
bool ParseInt(const std::string& text, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

SaveStore* Store() {
  Engine* engine = Engine::Current();
  return engine ? &engine->saveStore() : nullptr;
}
}  // namespace

void SaveLoadG::SaveData() {
  SaveStore* store = Store();
  if (!store) return;
  try {
    SaveWriter w = store->OpenForWriting(kDocument);
    store->Set(w, "Sensitivity", VariblesGlobal::Sensitivity);
    store->Set(w, "Level", VariblesGlobal::Level);
    store->Set(w, "Achievement1", VariblesGlobal::Achievement1);
    store->Set(w, "Achievement2", VariblesGlobal::Achievement2);
    store->Set(w, "Achievement3", VariblesGlobal::Achievement3);
    store->Set(w, "Achievement4", VariblesGlobal::Achievement4);
    store->Commit(w);
  } catch (const StoreError&) {
    // Silent by design; the next successful save rewrites the document whole.
  }
}

void SaveLoadG::LoadData() {
  SaveStore* store = Store();
  if (!store) return;
  try {
    SaveReader r = store->OpenForReading(kDocument);
    // Each field is stored as soon as it converts: a load that stops keeps what it had.
    if (!ParseFloat(store->ReadText(r, "Sensitivity"), VariblesGlobal::Sensitivity)) return;
    // The two arrays are paired by index, so ints[0] and keys[0] both mean Level. A new field
    // needs an entry in each, a higher loop bound and a line in SaveData.
    int* ints[] = {&VariblesGlobal::Level, &VariblesGlobal::Achievement1, &VariblesGlobal::Achievement2,
                   &VariblesGlobal::Achievement3, &VariblesGlobal::Achievement4};
    const char* keys[] = {"Level", "Achievement1", "Achievement2", "Achievement3", "Achievement4"};
    for (int i = 0; i < 5; ++i)
      if (!ParseInt(store->ReadText(r, keys[i]), *ints[i])) return;
  } catch (const StoreError&) {
    return;
  }
  // Reached only when every field converted; after an early return the document stays as it was
  // instead of being overwritten from memory.
  SaveData();
}

void SaveLoadG::Start() {
  SaveStore* store = Store();
  // Without a store this falls to SaveData, which finds none either and returns.
  if (store && store->Exists(kDocument))
    LoadData();
  else
    SaveData();
}

void SaveLoadG::Register(Registry& r) { r.Add<SaveLoadG>("SaveLoadG"); }

}  // namespace cw
