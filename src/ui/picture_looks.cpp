/*
 * Holds the table from picture names to their looks and the search over it. Build puts the rows
 * together through small helpers that differ in which fields they set, then sorts them by name.
 * PictureLooks builds the table on its first call and keeps it for the life of the process, so the
 * pointers FindPictureLook gives out stay valid. ChoiceMarks is a separate constant list that ties
 * a button's operation to the preference it sets.
 */
#include "ui/picture_looks.h"

#include <algorithm>

#include "state/varibles_global_text.h"

namespace cw {

namespace {
using K = PictureLook::Kind;
using T = VariblesGlobalText;

// The icon font's code points, by what they show.
namespace icon {
constexpr char32_t kPlay = 0xF04B, kExit = 0xF08B, kSettings = 0xF013, kLanguage = 0xF0AC, kTrophy = 0xF091,
                   kGallery = 0xF0C0, kConsent = 0xF2B5, kPrivacy = 0xF132, kClose = 0xF00D, kBack = 0xF060,
                   kPlus = 0xF067, kMinus = 0xF068, kGift = 0xF06B, kEye = 0xF06E, kEyeOff = 0xF070,
                   kFilm = 0xF03D, kBolt = 0xF0E7, kDrink = 0xF0C3, kShoot = 0xF05B, kDrop = 0xF0A7,
                   kRing = 0xF1DB, kDisc = 0xF111, kRadioOn = 0xF192, kRadioOff = 0xF10C, kUp = 0xF077,
                   kDown = 0xF078, kJump = 0xF062, kStar = 0xF005, kHome = 0xF015, kBook = 0xF02D,
                   kWoman = 0xF182, kMan = 0xF183, kPaw = 0xF1B0, kChild = 0xF1AE, kWalk = 0xF21D,
                   kSearch = 0xF002, kFist = 0xF255, kPause = 0xF04C, kGhost = 0xF2AC, kFire = 0xF06D,
                   kLeaf = 0xF06C, kDeaths = 0xF235, kDied = 0xF119, kCar = 0xF1B9, kCheck = 0xF046;
}  // namespace icon

constexpr Color kButton{0.22f, 0.16f, 0.12f, 0.92f};
constexpr Color kWordedButton{0.90f, 0.84f, 0.72f, 0.95f};
constexpr Color kPrimary{0.52f, 0.10f, 0.08f, 0.95f};
constexpr Color kControl{0.05f, 0.05f, 0.06f, 0.45f};  // see-through: the room stays visible
constexpr Color kPanel{0.08f, 0.08f, 0.10f, 0.92f};
constexpr Color kChosen{0.86f, 0.62f, 0.16f, 0.95f};
constexpr Color kDark{0.12f, 0.10f, 0.08f, 1};

// The base of Worded, Numbered and Control. Kind, ink, slot and word keep the struct's defaults,
// so the result is a glyph without a word.
PictureLook Icon(std::string_view name, char32_t glyph, Color fill = kButton) {
  PictureLook l;
  l.name = name;
  l.icon = glyph;
  l.fill = fill;
  return l;
}
// Keeps the address of the slot, not its text, so wording loaded after the table was built is
// still picked up. The string must outlive the table, which a static member does.
PictureLook Worded(std::string_view name, char32_t glyph, const std::string& slot, Color fill = kButton) {
  PictureLook l = Icon(name, glyph, fill);
  l.slot = &slot;
  return l;
}
// The word is a view, not a copy: pass a literal or other text that lives as long as the table.
PictureLook Numbered(std::string_view name, char32_t glyph, std::string_view word, Color fill = kButton) {
  PictureLook l = Icon(name, glyph, fill);
  l.word = word;
  return l;
}
PictureLook Control(std::string_view name, char32_t glyph) {
  PictureLook l = Icon(name, glyph, kControl);
  l.round = true;
  return l;
}
// Leaves the glyph at 0. The fill is multiplied by the image's colour, so white {1, 1, 1, 1} shows
// that colour unchanged.
PictureLook Surface(std::string_view name, Color fill) {
  PictureLook l;
  l.name = name;
  l.kind = K::kSurface;
  l.fill = fill;
  return l;
}

std::vector<PictureLook> Build() {
  std::vector<PictureLook> t = {
      // The main menu.
      Worded("btn_play", icon::kPlay, T::Text25, kPrimary),
      Worded("btn_settings", icon::kSettings, T::Text26),
      Worded("btn_exit", icon::kExit, T::Text27),
      Icon("btn_characters", icon::kGallery),
      Icon("btn_achievements", icon::kTrophy),
      Icon("btn_language", icon::kLanguage),
      Icon("btn_consent", icon::kConsent),
      Icon("btn_privacy", icon::kPrivacy),
      Icon("ico_present", icon::kGift, kPrimary),
      Icon("check", icon::kCheck, {0, 0, 0, 0}),
      Icon("btn_back", icon::kBack),
      Worded("btn_close", icon::kClose, T::Text32),
      Icon("btn_minus", icon::kMinus),
      Icon("btn_plus", icon::kPlus),
      // The mode and pursuer choice.
      Icon("radio_off", icon::kRadioOff, {0.16f, 0.15f, 0.15f, 0.92f}),
      Icon("enemy_granny", icon::kWoman),
      Icon("enemy_both", icon::kGallery),
      // The chapter cards and titles.
      Numbered("chapter1", icon::kBook, "1"),
      Numbered("chapter2", icon::kBook, "2"),
      Numbered("chapter3", icon::kBook, "3"),
      Numbered("chapter1_title", icon::kBook, "1", {0, 0, 0, 0.6f}),
      Numbered("chapter2_title", icon::kBook, "2", {0, 0, 0, 0.6f}),
      // The gallery.
      Icon("btn_granny", icon::kWoman),
      Icon("btn_grandpa", icon::kMan),
      Icon("btn_dog", icon::kPaw),
      Icon("btn_son", icon::kChild),
      Icon("anim_walk", icon::kWalk),
      Icon("anim_idle", icon::kPause),
      Icon("anim_search", icon::kSearch),
      Icon("anim_attack", icon::kFist),
      // In play.
      Control("joystick_back", icon::kRing),
      Control("joystick_handle", icon::kDisc),
      Control("jump", icon::kJump),
      Control("ico_up", icon::kUp),
      Control("ico_down", icon::kDown),
      Control("ico_shoot", icon::kShoot),
      Control("ico_drop", icon::kDrop),
      Control("ico_energy", icon::kDrink),
      Control("ico_setup", icon::kSettings),
      Control("ico_showme", icon::kEye),
      Control("ico_hide", icon::kEyeOff),
      Control("ico_camera", icon::kFilm),
      Control("ico_bullet", icon::kBolt),
      Control("ico_skull", icon::kDeaths),
      Control("mode_ghost", icon::kGhost),
      Control("mode_chick", icon::kLeaf),
      Control("mode_devil", icon::kFire),
      // The ends.
      Icon("you_died", icon::kDied, {0, 0, 0, 0}),
      Icon("caption_escaped", icon::kCar, {0, 0, 0, 0}),
      Worded("button_rate", icon::kStar, T::Text30, kPrimary),
      Worded("button_menu", icon::kHome, T::Text31),
      // Surfaces whose children say what they are.
      Surface("", {1, 1, 1, 1}),
      // The scenes write dark words on this one (the consent answers, START, the language names).
      Surface("button", kWordedButton),
      Surface("panel", {1, 1, 1, 1}),
      Surface("panel_hint", {1, 1, 1, 1}),
      Surface("panel_load", {1, 1, 1, 1}),
      Surface("panel_death", {1, 1, 1, 1}),
      Surface("panel_win", {1, 1, 1, 1}),
      Surface("panel_promo", kPanel),
  };
  // Built apart from the list because no helper sets the ink or the selected flag: dark ink is for
  // the bright kChosen fill, where the default pale ink would be hard to read.
  PictureLook on = Icon("radio_on", icon::kRadioOn, kChosen);
  on.ink = kDark;
  on.selected = true;
  t.push_back(on);
  PictureLook blood;
  blood.name = "blood";
  blood.kind = K::kTint;
  t.push_back(blood);
  // FindPictureLook's binary search relies on this order, so rows added above may stand anywhere,
  // but a row pushed after the sort could be missed. Names must be unique, since the search yields
  // a single row per name. The empty name sorts first.
  std::sort(t.begin(), t.end(), [](const PictureLook& a, const PictureLook& b) { return a.name < b.name; });
  return t;
}
}  // namespace

std::span<const ChoiceMark> ChoiceMarks() {
  // Static storage keeps the array alive after the return; the span does not own its elements.
  static constexpr ChoiceMark kMarks[] = {{"pregame", "selectenemy", "enemy", 0}};
  return kMarks;
}

const std::vector<PictureLook>& PictureLooks() {
  static const std::vector<PictureLook> table = Build();
  return table;
}

const PictureLook* FindPictureLook(std::string_view name) {
  const auto& t = PictureLooks();
  // lower_bound gives the first name not less than the one asked for, which may be a different
  // name. Asking for "btn_pl" lands on "btn_play", the equality test fails and the result is
  // nullptr.
  auto it = std::lower_bound(t.begin(), t.end(), name, [](const PictureLook& l, std::string_view n) { return l.name < n; });
  return it != t.end() && it->name == name ? &*it : nullptr;
}

}  // namespace cw
