#pragma once
// How the window draws each UI picture the scenes and templates name: there are no picture files,
// so every picture is a surface, a glyph of the icon font and, where the picture carries a word,
// the text slot it shows. One table for the window and `check-scenes`: a picture name it lacks is
// drawn as a labelled placeholder and reported, so a new scene cannot ship a blank picture.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace cw {

struct PictureLook {
  enum class Kind {
    kIcon,     // a glyph on a surface, maybe with a word
    kSurface,  // a plain panel or button: what it shows is its children (texts, other pictures)
    kTint,     // a full-screen wash (the blood overlay): the image's own colour, nothing else
  };
  std::string_view name;
  Kind kind = Kind::kIcon;
  char32_t icon = 0;                 // a glyph of the icon font, 0 for none
  Color fill{0.22f, 0.16f, 0.12f, 0.92f};  // the surface, multiplied by the image's colour
  Color ink{0.96f, 0.91f, 0.82f, 1};       // the glyph and the word, tinted by the image's colour
  const std::string* slot = nullptr; // the word, in the player's language
  std::string_view word;             // or a word every language shares ("2")
  bool round = false;                // on-screen controls are discs
  bool selected = false;             // the chosen one of a set (a radio that is on)
};

// The look of a picture name, nullptr when the table lacks it. The empty name is a plain colour.
const PictureLook* FindPictureLook(std::string_view name);
const std::vector<PictureLook>& PictureLooks();
// A button that picks one of a set the game keeps in an integer preference (the mode screen's
// pursuer sets): drawn as chosen while the preference holds the button's argument, the
// preference's absence counting as `fallback`, as its reader counts it.
struct ChoiceMark {
  std::string_view type, operation;  // the button's binding
  std::string_view preference;
  int fallback = 0;
};
std::span<const ChoiceMark> ChoiceMarks();

// Icons the window draws outside the table: an inactive card's lock, and the adverts' own.
inline constexpr char32_t kLockIcon = 0xF023, kAdvertIcon = 0xF0A1, kCloseIcon = 0xF00D, kRewardIcon = 0xF06B;

}  // namespace cw
