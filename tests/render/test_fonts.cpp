// Fonts for every language: the glyphs come from the game's own strings and none may be missing.
#include <gtest/gtest.h>

#include <imgui.h>

#include "render/fonts.h"
#include "support/harness.h"

namespace cw::test {
namespace {

std::filesystem::path Assets() { return std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets"; }

TEST(Fonts, EveryLanguageOfTheGameHasAllItsGlyphs) {
  const auto points = GameCodePoints({Assets() / "text"});
  // Either letter of a pair is enough, so a reworded string need not break the test. These checks
  // come first because an empty set would leave nothing to be missing below.
  EXPECT_TRUE(points.count(U'あ') || points.count(U'が'));  // Japanese
  EXPECT_TRUE(points.count(U'Я') || points.count(U'я'));    // Russian
  EXPECT_TRUE(points.count(U'ğ') || points.count(U'ş'));    // Turkish
  EXPECT_TRUE(points.count(U'ü') || points.count(U'ß'));    // German
  ImFontAtlas atlas;
  const BuiltFonts built = BuildFonts(atlas, {}, points);
  std::string missing;
  for (char32_t c : built.missing) missing += Utf8(c);
  EXPECT_TRUE(built.missing.empty()) << "no glyph for: " << missing;
  ASSERT_NE(built.font, nullptr);
}

TEST(Fonts, ALackingGlyphIsCountedAndBadFilesAreNamed) {
  auto dir = FreshTempDir("fonts");
  // The raw string leaves the escapes to the JSON parser. The surrogate pair D801 DC00 joins into
  // the single code point U+10400, so with U+A000 two glyphs are lacking, not three.
  WriteFile(dir / "text" / "odd.json", R"({"slots": {"a": "ok \uA000 \uD801\uDC00"}})");  // Yi, and beyond the basic plane
  const auto points = GameCodePoints({dir / "text"});
  ImFontAtlas atlas;
  EXPECT_EQ(BuildFonts(atlas, {}, points).missing.size(), 2u);

  FontFiles missingFont;
  missingFont.japanese = dir / "none.ttf";
  try {
    BuildFonts(atlas, missingFont, points);
    FAIL() << "a missing font must be an error";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "none.ttf").string()), std::string::npos) << e.what();
  }
  WriteFile(dir / "bad" / "broken.json", "{\"a\": ");
  EXPECT_THROW(GameCodePoints({dir / "bad"}), FontError);
  // Byte E9 opens a three-byte sequence in UTF-8, but a quote follows it, so the text is invalid
  // although its JSON shape is whole.
  WriteFile(dir / "utf" / "latin1.json", "{\"a\": \"caf\xe9\"}");
  EXPECT_THROW(GameCodePoints({dir / "utf"}), FontError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cw::test
