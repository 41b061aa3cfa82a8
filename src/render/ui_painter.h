#pragma once
// Paints the laid-out UI, the world's texts and the captions onto an ImGui draw list, over the
// world. Pictures are drawn from the picture table (a surface, an icon, a word); a name the table
// lacks is a striped placeholder with its name on it. Texts wrap inside their rectangle, centred;
// buttons darken while pressed, fade with a lock while not interactable, and the chosen one of a
// set is ringed.

#include <string>
#include <vector>

#include "render/ui_layout.h"
#include "render/world_view.h"

struct ImDrawList;
struct ImFont;

namespace cw {

// What the painter could not show properly, for tests and the F3 overlay: pictures drawn blank
// (no table entry, an icon the font lacks, a surface with nothing on it) and texts that run off
// the screen's edge.
struct PaintReport {
  std::vector<std::string> blank;
  std::vector<std::string> cutOff;
};

struct PaintOptions {
  ImFont* font = nullptr;
  bool pictureNames = false;  // the debug switch
};

// The rows of the screen (origin bottom-left) that the items from `from` on leave uncovered by the
// opaque rectangles that run the screen's whole width (the closing curtains, a full-screen panel):
// whatever is painted before them shows only there. Empty when they cover the whole screen.
struct UiRows {
  float bottom = 0, top = 0;
  bool empty() const { return bottom >= top; }
};
UiRows OpenRows(const std::vector<UiItem>& items, Vec2 screen, std::size_t from = 0);

// Paints each item clipped to the rows the items after it leave open.
void PaintUi(ImDrawList& list, const std::vector<UiItem>& items, Vec2 screen, const PaintOptions& options,
             PaintReport* report = nullptr);
// Clipped to `open` (what the UI over them leaves to see).
void PaintLabels(ImDrawList& list, const std::vector<WorldLabel>& labels, Vec2 screen, const PaintOptions& options,
                 UiRows open);
// Lines at the bottom of the screen, newest last, on a dark band.
void PaintCaptions(ImDrawList& list, const std::vector<std::string>& lines, Vec2 screen, const PaintOptions& options);

}  // namespace cw
