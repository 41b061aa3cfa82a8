#pragma once
// The 63 text slots every shown text is copied from, and the text-table component that fills them
// in the chosen language at its start. Wordings live in assets/text/<Language>.json.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace cw {

#define CW_TEXT_SLOTS(X) \
  X(Text1) \
  X(Text2) \
  X(Text3) \
  X(Text4) \
  X(Text5) \
  X(Text6) \
  X(Text7) \
  X(Text8) \
  X(Text9) \
  X(Text10) \
  X(Text11) \
  X(Text12) \
  X(Text13) \
  X(Text14) \
  X(Text15) \
  X(Text16) \
  X(Text17) \
  X(Text18) \
  X(Text19) \
  X(Text20) \
  X(Text21) \
  X(Text22) \
  X(Text23) \
  X(Text24) \
  X(Text25) \
  X(Text26) \
  X(Text27) \
  X(Text28) \
  X(Text29) \
  X(Text30) \
  X(Text31) \
  X(Text32) \
  X(Text33) \
  X(Text34) \
  X(Text35) \
  X(Text36) \
  X(Text37) \
  X(Text38) \
  X(Text39) \
  X(Text40) \
  X(Text41) \
  X(Text42) \
  X(Text43) \
  X(Text44) \
  X(Text45) \
  X(Text46) \
  X(Text47) \
  X(Text48) \
  X(Text49) \
  X(Text50) \
  X(Text51) \
  X(Text52) \
  X(Text53) \
  X(Text54) \
  X(Text55) \
  X(Text56) \
  X(Text57) \
  X(Text58) \
  X(Text59) \
  X(Text60) \
  X(Text61) \
  X(NO_translate1) \
  X(NO_translate2)

class VariblesGlobalText : public Component {
 public:
  static void Register(Registry& r);
#define CW_DECLARE_SLOT(name) static inline std::string name;
  CW_TEXT_SLOTS(CW_DECLARE_SLOT)
#undef CW_DECLARE_SLOT

  // The language used for the last fill of this component.
  std::string SelectLanguage;

  void Start() override;

  // Fills every slot: English first, then the wordings `language` gives. Unknown names keep English.
  static void Fill(const std::string& language);
  static void Reset();  // every slot empty, as before the first fill of a process
  static std::string* Slot(const std::string& name);
  static const std::vector<std::string>& SlotNames();
  // The languages that have a table of their own besides English.
  static bool IsTranslated(const std::string& language);
  // What the player calls a collectible, by the component type that takes it ("Molotok": "Hammer"),
  // in the language of the last fill; "" for a type the tables do not name.
  static const std::string& ItemName(std::string_view type);
};

// The main menu's language buttons: set the choice, reload the menu so its texts are built again.
class ChangeLanguage : public Component {
 public:
  static void Register(Registry& r);
  void aEnglish();
  void aRussian();
  void aGerman();
  void aTurkish();
  void aSpanish();
  void aJapanese();
  void BackButon();

 private:
  void Choose(const char* language);
};

}  // namespace cw
