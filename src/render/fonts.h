#pragma once
// The fonts the window draws every language with: DejaVu Sans for Latin and Cyrillic, with VL
// Gothic merged in for Japanese and Font Awesome's icons in the private use area. The glyphs baked are exactly the characters of the game's own
// strings (every text file, scene and template) plus printable ASCII, so no language shows boxes
// and the atlas stays small.

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace cw {

struct FontFiles {
  std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path japanese = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
  std::filesystem::path icons = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
};

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every code point of every JSON string under these files and folders (recursively, *.json),
// plus printable ASCII. Throws FontError naming a file that is not valid JSON or UTF-8.
std::set<char32_t> GameCodePoints(const std::vector<std::filesystem::path>& sources);
// The code points of one UTF-8 string (control characters left out); throws FontError if malformed.
std::set<char32_t> CodePointsOf(const std::string& text);
// The icons of the picture table: code points of the private use area.
std::set<char32_t> IconCodePoints();
inline bool IsIconCodePoint(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

struct BuiltFonts {
  ImFont* font = nullptr;
  float bakedPixels = 0;
  std::vector<char32_t> missing;  // code points neither font has
  // The atlas points into these until it is cleared: keep them as long as the atlas.
  std::shared_ptr<const std::vector<char>> latinBytes, japaneseBytes, iconBytes;
  std::shared_ptr<const std::vector<unsigned short>> ranges, iconRanges;
};

// Adds the three fonts to `atlas` for `codePoints` (icons from the icon font only) and builds it. Throws FontError naming the path
// of a font file that cannot be read.
BuiltFonts BuildFonts(ImFontAtlas& atlas, const FontFiles& files, const std::set<char32_t>& codePoints,
                      float pixels = 40);

std::string Utf8(char32_t codePoint);

}  // namespace cw
