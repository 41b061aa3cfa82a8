// The text slots as each language fills them.
#include <gtest/gtest.h>

#include <set>

#include "state/varibles_global.h"
#include "state/varibles_global_text.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Fill writes into static slots shared by all languages, so the texts are copied out here; without
// the copy a second Fill would overwrite the first result before the two could be compared.
std::map<std::string, std::string> Filled(const std::string& language) {
  VariblesGlobalText::Fill(language);
  std::map<std::string, std::string> out;
  for (auto& name : VariblesGlobalText::SlotNames()) out[name] = *VariblesGlobalText::Slot(name);
  return out;
}

// Both ends are included: Range(57, 61) gives the five names Text57 to Text61.
std::set<std::string> Range(int from, int to) {
  std::set<std::string> s;
  for (int i = from; i <= to; ++i) s.insert("Text" + std::to_string(i));
  return s;
}

// A language and the slots it leaves in English; every slot outside the set must differ from the
// English text.
struct Coverage {
  const char* language;
  std::set<std::string> english;  // slots that stay English
};

class TextCoverage : public ::testing::TestWithParam<Coverage> {};

// Checks both directions, so a translation that goes missing fails and so does one that appears in
// a slot listed as English. A new slot changes the 63, and a new translation needs its slot taken
// out of the list below.
TEST_P(TextCoverage, EachLanguageGivesExactlyItsSlots) {
  Harness h;
  auto english = Filled("English");
  auto filled = Filled(GetParam().language);
  ASSERT_EQ(filled.size(), 63u);
  for (auto& [slot, text] : filled) {
    if (GetParam().english.count(slot)) {
      EXPECT_EQ(text, english[slot]) << slot << " should stay English";
    } else if (slot != "Text25" || std::string(GetParam().language) != "German") {  // "START" is German too
      EXPECT_NE(text, english[slot]) << slot << " should be translated";
    }
    EXPECT_FALSE(text.empty()) << slot;
  }
}

// The lambdas join sets inside an expression, as insert does not return the set. Japanese has the
// longest list: 5 + 7 + 3 = 15 slots stay English and 48 of the 63 are translated.
INSTANTIATE_TEST_SUITE_P(
    Languages, TextCoverage,
    ::testing::Values(
        Coverage{"Russian", {}},
        Coverage{"German", [] { auto s = Range(57, 61); s.insert("Text11"); return s; }()},
        Coverage{"Turkish", Range(57, 61)},
        Coverage{"Spanish", [] { auto s = Range(57, 61); s.insert({"NO_translate1", "NO_translate2"}); return s; }()},
        Coverage{"Japanese", [] {
          auto s = Range(57, 61);
          auto t = Range(29, 35);
          s.insert(t.begin(), t.end());
          s.insert({"Text43", "NO_translate1", "NO_translate2"});
          return s;
        }()}),
    [](const auto& info) { return std::string(info.param.language); });

// The wordings are compared exactly, spelling and spaces around line breaks included. In Text47
// the space stands after the break in most rows, before it in Spanish, and is absent in Japanese.
TEST(TextTable, SampleRowsAndEnglishWordings) {
  Harness h;
  auto en = Filled("English");
  EXPECT_EQ(en["Text21"], "I can break the safe with a help of it.");
  EXPECT_EQ(en["Text44"], "You need a hammer and nails ,\n to retair the ladder.");
  EXPECT_EQ(en["Text47"], "Village\n BRACKENLEA");
  struct Row { const char* lang; const char* t1; const char* t25; const char* t37; const char* t47; };
  const Row rows[] = {
      {"Russian", "Закончились патроны.", "СТАРТ", "Призрак", "Деревня\n BRACKENLEA"},
      {"German", "Keine Munition mehr.", "START", "Geist", "Dorf\n BRACKENLEA"},
      {"Turkish", "Daha fazla mühimmat yok.", "BAŞLANGIÇ", "Ruh", "Köy\n BRACKENLEA"},
      {"Spanish", "Los cartuchos han acabado.", "ARRANQUE", "Un fantasma", "Pueblo \nBRACKENLEA"},
      {"Japanese", "弾薬が終わりました。", "スタート", "幽霊", "村\nブラケンリー"},
  };
  for (auto& r : rows) {
    auto t = Filled(r.lang);
    EXPECT_EQ(t["Text1"], r.t1) << r.lang;
    EXPECT_EQ(t["Text25"], r.t25) << r.lang;
    EXPECT_EQ(t["Text37"], r.t37) << r.lang;
    EXPECT_EQ(t["Text47"], r.t47) << r.lang;
  }
}

// Only the number of breaks is compared with English, since their position shifts with the
// wording.
TEST(TextTable, LineBreaksSurviveTranslation) {
  Harness h;
  auto en = Filled("English");
  for (const char* lang : {"Russian", "German", "Turkish", "Spanish", "Japanese"}) {
    auto t = Filled(lang);
    for (auto& [slot, text] : t)
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(en[slot].begin(), en[slot].end(), '\n'))
          << lang << " " << slot;
  }
}

// With no language chosen the start takes the device language, and French, which has no texts,
// falls back to English. Once VariblesGlobal::SelectLanguage is set it wins, although the device
// still reports French; the choice is only applied when a component starts, hence the second scene
// load.
TEST(TextTable, StartUsesTheChoiceElseTheDeviceLanguage) {
  RunOptions o;
  o.language = "French";
  Harness h(o);
  h.Scene(R"([{"name": "Texts", "components": [{"type": "VariblesGlobalText"}]}])");
  h.Frame();
  EXPECT_EQ(h.Component<VariblesGlobalText>("Texts").SelectLanguage, "French");
  EXPECT_EQ(VariblesGlobalText::Text1, "No more bullets.") << "an untranslated language keeps English";

  VariblesGlobal::SelectLanguage = "Russian";
  h.Scene(R"([{"name": "Texts", "components": [{"type": "VariblesGlobalText"}]}])");
  h.Frame();
  EXPECT_EQ(VariblesGlobalText::Text1, "Закончились патроны.");
}

TEST(TextTable, LanguageButtonsChooseAndReloadTheMenu) {
  Harness h;
  // This first harness only lends its directory: the menu scene, the real text tables and an empty
  // resources folder are put there before the second harness is pointed at it. Being declared
  // first, it is also destroyed last.
  WriteFile(h.dir() / "assets" / "scenes" / "main.json", R"({"name": "main", "objects": [
    {"name": "Texts", "components": [{"type": "VariblesGlobalText"}]},
    {"name": "Languages", "components": [{"type": "ChangeLanguage"}]},
    {"name": "German", "components": [{"type": "Button", "onClick": [{"target": "Languages", "call": "ChangeLanguage.aGerman"}]}]},
    {"name": "Back", "components": [{"type": "Button", "onClick": [{"target": "Languages", "call": "ChangeLanguage.BackButon"}]}]}]})");
  std::filesystem::copy(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "text", h.dir() / "assets" / "text");
  std::filesystem::create_directories(h.dir() / "assets" / "resources");
  RunOptions o;
  o.assetsDir = h.dir() / "assets";
  o.language = "English";
  Harness menu(o);
  menu.SceneNamed("main");
  menu.Frame();
  EXPECT_EQ(VariblesGlobalText::Text37, "Ghost");
  menu.Run("click German");
  // The click has to be handled and the menu loaded again before the texts change, so a single
  // frame is not relied on. The two scene records are the first load and this reload.
  menu.Frames(2);
  EXPECT_EQ(VariblesGlobal::SelectLanguage, "German");
  EXPECT_EQ(VariblesGlobalText::Text37, "Geist");
  EXPECT_EQ(menu.Events("scene").size(), 2u);
  // Back loads the menu a third time without touching the choice, so the texts stay German.
  menu.Run("click Back");
  menu.Frames(2);
  EXPECT_EQ(VariblesGlobalText::Text37, "Geist");
  EXPECT_EQ(menu.Events("scene").size(), 3u);
}

}  // namespace
}  // namespace cw::test
