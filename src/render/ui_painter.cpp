#include "render/ui_painter.h"

#include <algorithm>

#include <imgui.h>

namespace cw {

namespace {
ImU32 ToImColor(Color c, float shade = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * shade, c.g * shade, c.b * shade, c.a));
}

// ImGui's origin is the top-left corner; the UI model's is the bottom-left.
ImVec2 TopLeft(const UiRect& r, Vec2 screen) { return {r.x, screen.y - (r.y + r.h)}; }
ImVec2 BottomRight(const UiRect& r, Vec2 screen) { return {r.x + r.w, screen.y - r.y}; }

// Wrapped lines centred in the rectangle, clipped to it. A box that runs off the screen (a landscape
// layout on a portrait phone) wraps to the part of it on screen, so no line runs off the edges.
void CentredText(ImDrawList& list, ImFont* font, float pixels, const UiRect& box, Vec2 screen, ImU32 color,
                 const std::string& text) {
  UiRect r = box;
  const float left = std::max(r.x, 0.0f), right = std::min(r.x + r.w, screen.x);
  if (screen.x > 0 && right > left && right - left < r.w) {
    r.x = left;
    r.w = right - left;
  }
  if (pixels <= 0.5f || r.w <= 0 || r.h <= 0) return;
  std::vector<std::pair<const char*, const char*>> lines;
  const char* end = text.c_str() + text.size();
  for (const char* para = text.c_str(); para <= end;) {
    const char* paraEnd = std::find(para, end, '\n');
    if (para == paraEnd) lines.emplace_back(para, para);
    for (const char* s = para; s < paraEnd;) {
      const char* next = font->CalcWordWrapPositionA(pixels / font->FontSize, s, paraEnd, r.w);
      if (next <= s) {  // a glyph wider than the box still moves on, by a whole character
        next = s + 1;
        while (next < paraEnd && (static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
      }
      const char* stop = next;
      while (stop > s && stop[-1] == ' ') --stop;
      lines.emplace_back(s, stop);
      s = next;
      while (s < paraEnd && *s == ' ') ++s;
    }
    para = paraEnd + 1;
  }
  const ImVec2 tl = TopLeft(r, screen), br = BottomRight(r, screen);
  float y = tl.y + (r.h - pixels * static_cast<float>(lines.size())) * 0.5f;
  list.PushClipRect(tl, br, true);
  for (auto [s, e] : lines) {
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, s, e);
    list.AddText(font, pixels, ImVec2(tl.x + (r.w - size.x) * 0.5f, y), color, s, e);
    y += pixels;
  }
  list.PopClipRect();
}
}  // namespace

void PaintUi(ImDrawList& list, const std::vector<UiItem>& items, Vec2 screen, const PaintOptions& options) {
  ImFont* font = options.font ? options.font : ImGui::GetFont();
  for (const UiItem& item : items) {
    const ImVec2 tl = TopLeft(item.rect, screen), br = BottomRight(item.rect, screen);
    if (item.kind == UiItem::Kind::kText) {
      CentredText(list, font, item.fontPixels, item.rect, screen, ToImColor(item.color), item.content);
      continue;
    }
    if (item.color.a <= 0 && !options.pictureNames) continue;
    const float shade = item.pressed ? 0.6f : item.disabled ? 0.8f : 1.0f;
    Color fill = item.color;
    if (item.disabled) fill.a *= 0.5f;
    const float rounding = item.button ? std::min(item.rect.w, item.rect.h) * 0.12f : 0.0f;
    list.AddRectFilled(tl, br, ToImColor(fill, shade), rounding);
    // An outline keeps a picture drawn as plain colour apart from what lies around it.
    if ((item.button || !item.content.empty()) && item.color.a > 0)
      list.AddRect(tl, br, ToImColor({0, 0, 0, 0.55f * item.color.a}), rounding, 0, item.pressed ? 3.0f : 1.5f);
    if (options.pictureNames && !item.content.empty()) {
      float pixels = std::clamp(item.rect.h * 0.18f, 9.0f, 16.0f);
      const float width = font->CalcTextSizeA(pixels, FLT_MAX, 0, item.content.c_str()).x;
      if (width > item.rect.w - 8 && width > 0) pixels *= std::max(0.0f, item.rect.w - 8) / width;  // one line, shrunk to fit
      // Along the top edge, clear of child images drawn in the middle (a joystick's handle).
      const UiRect inner{item.rect.x + 2, item.rect.y + item.rect.h - pixels * 1.4f, item.rect.w - 4, pixels * 1.3f};
      CentredText(list, font, pixels, inner, screen, IM_COL32(40, 40, 40, 230), item.content);
    }
  }
}

void PaintLabels(ImDrawList& list, const std::vector<WorldLabel>& labels, Vec2 screen, const PaintOptions& options) {
  ImFont* font = options.font ? options.font : ImGui::GetFont();
  for (const WorldLabel& l : labels) {
    if (l.pixels < 2) continue;  // too far to read
    const float pixels = std::min(l.pixels, screen.y);
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, l.text.c_str());
    const ImVec2 at(l.screen.x - size.x * 0.5f, screen.y - l.screen.y - size.y * 0.5f);
    list.AddText(font, pixels, at, ToImColor(l.color), l.text.c_str());
  }
}

void PaintCaptions(ImDrawList& list, const std::vector<std::string>& lines, Vec2 screen, const PaintOptions& options) {
  if (lines.empty() || screen.x <= 0 || screen.y <= 0) return;
  ImFont* font = options.font ? options.font : ImGui::GetFont();
  const float pixels = std::clamp(screen.y * 0.03f, 12.0f, 28.0f);
  float y = screen.y - pixels * 1.6f * static_cast<float>(lines.size()) - pixels * 0.8f;
  for (const std::string& line : lines) {
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, line.c_str());
    const float x = (screen.x - size.x) * 0.5f;
    list.AddRectFilled(ImVec2(x - pixels * 0.5f, y - pixels * 0.2f), ImVec2(x + size.x + pixels * 0.5f, y + pixels * 1.2f),
                       IM_COL32(0, 0, 0, 170), pixels * 0.3f);
    list.AddText(font, pixels, ImVec2(x, y), IM_COL32(255, 255, 230, 255), line.c_str());
    y += pixels * 1.6f;
  }
}

}  // namespace cw
