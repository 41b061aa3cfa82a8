/*
 * Works out which characters the window needs and bakes them into one ImGui font. GameCodePoints
 * walks the sources and gathers the characters of JSON strings through AddFile, Strings and
 * AddCodePoints. BuildFonts turns such a set into glyph ranges, loads three font files, merges
 * them and lists what could not be baked. The atlas keeps pointing at the font bytes and ranges,
 * so they are handed out in BuiltFonts along with the font.
 */
#include "render/fonts.h"

#include <fstream>
#include <sstream>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "ui/picture_looks.h"

namespace cw {

namespace {
// Decodes UTF-8; false on a malformed sequence.
bool AddCodePoints(const std::string& s, std::set<char32_t>& out) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xD0 >> 5 is 6, so one more. A continuation byte
    // in lead position fits no pattern and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return false;
    // A sequence cut off by the end of the string is refused before its absent bytes are read.
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) return false;
    // The mask keeps the lead byte's payload. For 0xD0 0x96 it is 0x1F, leaving 0x10; the loop
    // shifts that to 0x400 and adds 0x16, giving 0x416.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp >= 0x20) out.insert(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

void Strings(const nlohmann::json& j, std::set<char32_t>& out, bool& ok) {
  // Decoding stands left of the && so that one malformed string does not keep later ones from
  // being read. Iterating an object yields its values, so keys add no characters.
  if (j.is_string()) ok = AddCodePoints(j.get_ref<const std::string&>(), out) && ok;
  else if (j.is_structured())
    for (const auto& item : j) Strings(item, out, ok);
}

void AddFile(const std::filesystem::path& file, std::set<char32_t>& out) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON comes back as a discarded value, and the error can name the
  // file. A file that cannot be opened reads as empty text and ends there too.
  const auto j = nlohmann::json::parse(text.str(), nullptr, false);
  bool ok = !in.bad();
  if (j.is_discarded()) throw FontError("cannot read the strings of " + file.string() + ": not valid JSON");
  Strings(j, out, ok);
  if (!ok) throw FontError("cannot read the strings of " + file.string() + ": not valid UTF-8");
}

std::vector<char> ReadFont(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw FontError("cannot read the font " + path.string() +
                    " (fonts-dejavu-core, fonts-vlgothic and fonts-font-awesome provide them)");
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12) throw FontError("the font " + path.string() + " is empty or truncated");
  return bytes;
}
}  // namespace

// The reverse of AddCodePoints: 0x416 becomes 0xC0 | 0x10 and 0x80 | 0x16, the bytes 0xD0 0x96.
std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) s += static_cast<char>(cp);
  else if (cp < 0x800) s += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
  else if (cp < 0x10000)
    s += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  else
    s += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  return s;
}

std::set<char32_t> CodePointsOf(const std::string& text) {
  std::set<char32_t> points;
  if (!AddCodePoints(text, points)) throw FontError("not valid UTF-8: " + text);
  return points;
}

std::set<char32_t> IconCodePoints() {
  std::set<char32_t> points{kLockIcon, kAdvertIcon, kCloseIcon, kRewardIcon};
  for (const PictureLook& look : PictureLooks())
    if (look.icon) points.insert(look.icon);
  return points;
}

std::set<char32_t> GameCodePoints(const std::vector<std::filesystem::path>& sources) {
  std::set<char32_t> points;
  for (char32_t c = 0x20; c < 0x7F; ++c) points.insert(c);
  for (const auto& source : sources) {
    std::error_code ec;
    // A source that does not exist matches neither branch and adds nothing. A file named directly
    // is read whatever its extension.
    if (std::filesystem::is_directory(source, ec)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(source, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") AddFile(entry.path(), points);
    } else if (std::filesystem::is_regular_file(source, ec)) {
      AddFile(source, points);
    }
  }
  return points;
}

BuiltFonts BuildFonts(ImFontAtlas& atlas, const FontFiles& files, const std::set<char32_t>& codePoints, float pixels) {
  // The range lists below hold unsigned shorts and are passed to ImGui as ImWchar pointers, so the
  // sizes must agree.
  static_assert(sizeof(ImWchar) == sizeof(unsigned short), "this ImGui stores 16-bit characters");
  BuiltFonts built;
  auto latin = std::make_shared<std::vector<char>>(ReadFont(files.latin));
  auto japanese = std::make_shared<std::vector<char>>(ReadFont(files.japanese));
  auto icons = std::make_shared<std::vector<char>>(ReadFont(files.icons));
  auto ranges = std::make_shared<std::vector<unsigned short>>();
  auto iconRanges = std::make_shared<std::vector<unsigned short>>();
  for (char32_t cp : codePoints) {
    // Anything beyond the basic plane cannot be baked into 16-bit characters.
    if (cp > 0xFFFF) {
      built.missing.push_back(cp);
      continue;
    }
    auto& into = IsIconCodePoint(cp) ? *iconRanges : *ranges;
    const auto c = static_cast<unsigned short>(cp);
    // The set is sorted, so neighbours arrive in order and stretch the last first-last pair: 0x41,
    // 0x42, 0x43, 0x50 become the pairs 0x41-0x43 and 0x50-0x50.
    if (!into.empty() && into.back() + 1 == c) into.back() = c;
    else into.insert(into.end(), {c, c});
  }
  // ImGui reads a range list up to a zero. An icon list of size 1 therefore holds no icons.
  ranges->push_back(0);
  iconRanges->push_back(0);

  ImFontConfig config;
  // The vectors own the font bytes; the atlas must not free them.
  config.FontDataOwnedByAtlas = false;
  config.OversampleH = 2;
  config.OversampleV = 2;
  atlas.Clear();
  built.font = atlas.AddFontFromMemoryTTF(latin->data(), static_cast<int>(latin->size()), pixels, &config, ranges->data());
  config.MergeMode = true;  // only the glyphs DejaVu lacks come from VL Gothic
  atlas.AddFontFromMemoryTTF(japanese->data(), static_cast<int>(japanese->size()), pixels, &config, ranges->data());
  if (iconRanges->size() > 1) {
    // The icons alone, so the text fonts' own private glyphs never stand in for them.
    ImFontConfig iconConfig = config;
    // Narrow icons still advance by the full font size.
    iconConfig.GlyphMinAdvanceX = pixels;
    atlas.AddFontFromMemoryTTF(icons->data(), static_cast<int>(icons->size()), pixels, &iconConfig, iconRanges->data());
  }
  if (!built.font || !atlas.Build()) throw FontError("cannot build the font atlas from " + files.latin.string() + " and " +
                                                     files.japanese.string());
  built.bakedPixels = pixels;
  // Moving the shared pointers leaves the bytes where they are, so the addresses given to the
  // atlas stay good.
  built.latinBytes = std::move(latin);
  built.japaneseBytes = std::move(japanese);
  built.iconBytes = std::move(icons);
  built.ranges = std::move(ranges);
  built.iconRanges = std::move(iconRanges);
  // Points above 0xFFFF were listed in the first loop; skipping them here avoids a second entry
  // and a lookup of a truncated character.
  for (char32_t cp : codePoints)
    if (cp <= 0xFFFF && !built.font->FindGlyphNoFallback(static_cast<ImWchar>(cp))) built.missing.push_back(cp);
  return built;
}

}  // namespace cw
