#pragma once
// Paints the laid-out UI, the world's texts and the captions onto an ImGui draw list, over the
// world. Images without a picture file are their colour (with the picture's name in small type
// when asked); texts wrap inside their rectangle, centred; buttons darken while pressed.

#include <string>
#include <vector>

#include "render/ui_layout.h"
#include "render/world_view.h"

struct ImDrawList;
struct ImFont;

namespace cw {

struct PaintOptions {
  ImFont* font = nullptr;
  bool pictureNames = false;  // the debug switch
};

void PaintUi(ImDrawList& list, const std::vector<UiItem>& items, Vec2 screen, const PaintOptions& options);
void PaintLabels(ImDrawList& list, const std::vector<WorldLabel>& labels, Vec2 screen, const PaintOptions& options);
// Lines at the bottom of the screen, newest last, on a dark band.
void PaintCaptions(ImDrawList& list, const std::vector<std::string>& lines, Vec2 screen, const PaintOptions& options);

}  // namespace cw
