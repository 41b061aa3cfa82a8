/*
 * Draws UI items, world labels and captions onto an ImGui draw list. PaintUi first runs from the
 * last item to the first to learn which rows later full-width covers leave open, then paints from
 * first to last, each item clipped to its rows. An item's kind and its picture's look choose
 * between text, tint, surface, icon and placeholder. Rectangles keep a bottom-left origin until
 * TopLeft and BottomRight flip them for drawing. The draw list belongs to the caller, so each clip
 * pushed here is popped again.
 */
#include "render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "render/fonts.h"
#include "ui/picture_looks.h"

namespace cw {

namespace {
// Shade darkens the colour but leaves alpha alone, so a pressed button gets darker without turning
// see-through.
ImU32 ToImColor(Color c, float shade = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * shade, c.g * shade, c.b * shade, c.a));
}

// ImGui's origin is the top-left corner; the UI model's is the bottom-left.
ImVec2 TopLeft(const UiRect& r, Vec2 screen) { return {r.x, screen.y - (r.y + r.h)}; }
// The flip swaps the edges: on a screen 1080 high, a box at y 100 and 50 high runs from 930 down
// to 980.
ImVec2 BottomRight(const UiRect& r, Vec2 screen) { return {r.x + r.w, screen.y - r.y}; }

// Wrapped lines centred in the rectangle, clipped to it. A box that runs off the screen (a landscape
// layout on a portrait phone) wraps to the part of it on screen, so no line runs off the edges.
void CentredText(ImDrawList& list, ImFont* font, float pixels, const UiRect& box, Vec2 screen, ImU32 color,
                 const std::string& text) {
  UiRect r = box;
  // A box at x -100 and 500 wide on a 360 wide screen becomes 0 to 360. One wholly off the screen
  // fails the test below and keeps its own rectangle.
  const float left = std::max(r.x, 0.0f), right = std::min(r.x + r.w, screen.x);
  if (screen.x > 0 && right > left && right - left < r.w) {
    r.x = left;
    r.w = right - left;
  }
  // Also catches a size of 0, which FitLine returns when there is no width to fit into.
  if (pixels <= 0.5f || r.w <= 0 || r.h <= 0) return;
  // The pairs point into `text`, so it must stay unchanged until the lines are drawn.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* end = text.c_str() + text.size();
  // The test is <= so that a newline at the very end still yields an empty last line: "a\n" gives
  // "a" and "". An empty line takes up its height like the others.
  for (const char* para = text.c_str(); para <= end;) {
    const char* paraEnd = std::find(para, end, '\n');
    if (para == paraEnd) lines.emplace_back(para, para);
    for (const char* s = para; s < paraEnd;) {
      const char* next = font->CalcWordWrapPositionA(pixels / font->FontSize, s, paraEnd, r.w);
      if (next <= s) {  // a glyph wider than the box still moves on, by a whole character
        next = s + 1;
        while (next < paraEnd && (static_cast<unsigned char>(*next) & 0xC0) == 0x80) ++next;
      }
      // Spaces at a break are dropped from the end of this line and the start of the next; counted
      // in the width, they would push the line off centre.
      const char* stop = next;
      while (stop > s && stop[-1] == ' ') --stop;
      lines.emplace_back(s, stop);
      s = next;
      while (s < paraEnd && *s == ' ') ++s;
    }
    para = paraEnd + 1;
  }
  const ImVec2 tl = TopLeft(r, screen), br = BottomRight(r, screen);
  // Three lines of 20 pixels in a box 100 high start 20 below its top. When the lines need more
  // than the box, y starts above it and the clip cuts both ends alike.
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

namespace {
std::string Where(const UiItem& item) { return item.object ? item.object->name() : std::string("?"); }

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// One line of `text` at most `pixels` tall, shrunk to fit `width`.
float FitLine(ImFont* font, float pixels, float width, const std::string& text) {
  // Width grows in step with size, so one division is enough: 20 pixels giving a width of 300
  // become 10 for a width of 150. A text of no width keeps its size, which also avoids dividing by
  // zero.
  const float w = font->CalcTextSizeA(pixels, FLT_MAX, 0, text.c_str()).x;
  return w > width && w > 0 ? pixels * std::max(0.0f, width) / w : pixels;
}

// The range test comes first because ImWchar can be 16 bits wide, and the cast would then turn a
// higher code into some other character. The lookup without fallback returns null for a missing
// glyph instead of the font's substitute.
bool HasGlyph(ImFont* font, char32_t c) { return c <= 0xFFFF && font->FindGlyphNoFallback(static_cast<ImWchar>(c)); }

// Whether a later item lies on an object below `item`'s: a surface shows its children.
bool ShowsChildren(const std::vector<UiItem>& items, std::size_t index) {
  // Items come parent first, so looking after `index` is enough. The climb starts at the parent,
  // so a text on the surface's own object does not count as a child.
  const GameObject* surface = items[index].object;
  for (std::size_t i = index + 1; i < items.size(); ++i)
    for (const GameObject* o = items[i].object ? items[i].object->parent() : nullptr; o; o = o->parent())
      if (o == surface) return true;
  return false;
}

void Placeholder(ImDrawList& list, ImFont* font, const UiItem& item, Vec2 screen) {
  const ImVec2 tl = TopLeft(item.rect, screen), br = BottomRight(item.rect, screen);
  list.AddRectFilled(tl, br, IM_COL32(70, 20, 70, 200));
  list.PushClipRect(tl, br, true);
  // The stripes rise at 45 degrees, so the first must start one height left of the box to reach
  // its top-left corner. The clip trims what sticks out.
  for (float x = tl.x - item.rect.h; x < br.x; x += 24)
    list.AddLine(ImVec2(x, br.y), ImVec2(x + item.rect.h, tl.y), IM_COL32(230, 60, 230, 140), 3);
  list.PopClipRect();
  list.AddRect(tl, br, IM_COL32(255, 120, 255, 255), 0, 0, 2);
  const std::string name = item.content.empty() ? "?" : item.content;
  // The name takes 30% of the height, held between 10 and 28 pixels, then shrinks to leave 4
  // pixels free on each side. CentredText drops it if the box is too narrow for that.
  const float pixels = FitLine(font, std::clamp(item.rect.h * 0.3f, 10.0f, 28.0f), item.rect.w - 8, name);
  CentredText(list, font, pixels, item.rect, screen, IM_COL32(255, 255, 255, 255), name);
}

void IconPicture(ImDrawList& list, ImFont* font, const UiItem& item, const PictureLook& look, Vec2 screen) {
  const UiRect& r = item.rect;
  const ImVec2 tl = TopLeft(r, screen), br = BottomRight(r, screen);
  const float fade = item.disabled ? 0.4f : 1.0f;
  const float shade = item.pressed ? 0.6f : 1.0f;
  // A choice the game holds takes the look of the ticked radio button.
  const PictureLook* tick = item.chosen ? FindPictureLook("radio_on") : nullptr;
  // If the table has no such entry, tick is null and the button keeps its own colours; the ring
  // drawn below still marks it.
  Color fill = tick ? tick->fill : look.fill;
  fill.a *= item.color.a * fade;
  Color ink = Times(tick ? tick->ink : look.ink, item.color);
  ink.a *= fade;
  const float side = std::min(r.w, r.h);
  const ImVec2 centre((tl.x + br.x) * 0.5f, (tl.y + br.y) * 0.5f);
  if (look.round) {
    if (fill.a > 0) list.AddCircleFilled(centre, side * 0.5f, ToImColor(fill, shade));
    // The rim takes its strength from the ink, so it fades with a disabled button too.
    if (fill.a > 0) list.AddCircle(centre, side * 0.5f, ToImColor({1, 1, 1, 0.35f * ink.a}), 0, 2);
  } else if (fill.a > 0) {
    const float rounding = side * 0.12f;
    list.AddRectFilled(tl, br, ToImColor(fill, shade), rounding);
    list.AddRect(tl, br, ToImColor({0, 0, 0, 0.6f * fill.a}), rounding, 0, item.pressed ? 3.0f : 1.5f);
  }
  if (look.selected || item.chosen)
    list.AddRect(ImVec2(tl.x - 4, tl.y - 4), ImVec2(br.x + 4, br.y + 4), ToImColor({1, 0.92f, 0.6f, ink.a}), side * 0.15f, 0, 4);

  // A slot takes the place of the fixed word and is read at each paint, so a change to the string
  // shows on the next one.
  const std::string word = look.slot ? *look.slot : std::string(look.word);
  const std::string glyph = look.icon ? Utf8(look.icon) : std::string();
  const ImU32 inkColour = ToImColor(ink, shade);
  if (word.empty()) {
    const float px = side * (look.round ? 0.55f : 0.6f);
    const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, glyph.c_str());
    // Centring uses the measured width but the nominal size for the height, so glyphs of one size
    // share a line whatever their shape.
    list.AddText(font, px, ImVec2(centre.x - size.x * 0.5f, centre.y - px * 0.5f), inkColour, glyph.c_str());
  } else if (r.w >= 1.6f * r.h) {
    // A row: the icon, then the word.
    const float iconPx = r.h * 0.5f;
    // The gap of 0.2 heights is part of iconW, so a button without an icon has no gap either and
    // its word sits in the middle.
    const float iconW = glyph.empty() ? 0 : font->CalcTextSizeA(iconPx, FLT_MAX, 0, glyph.c_str()).x + r.h * 0.2f;
    // In a button 300 by 100 with a glyph 50 wide, iconW is 70 and the word gets 300 - 70 - 40 =
    // 190, at no more than 36 pixels tall. The 40 is a margin of 20 on each side.
    const float wordPx = FitLine(font, r.h * 0.36f, r.w - iconW - r.h * 0.4f, word);
    const float wordW = font->CalcTextSizeA(wordPx, FLT_MAX, 0, word.c_str()).x;
    float x = centre.x - (iconW + wordW) * 0.5f;
    if (!glyph.empty()) list.AddText(font, iconPx, ImVec2(x, centre.y - iconPx * 0.5f), inkColour, glyph.c_str());
    x += iconW;
    list.AddText(font, wordPx, ImVec2(x, centre.y - wordPx * 0.5f), inkColour, word.c_str());
  } else {
    // A column: the icon above, the word below.
    const float iconPx = std::min(r.w * 0.5f, r.h * 0.4f);
    const float wordPx = FitLine(font, std::min(r.h * 0.3f, r.w * 0.4f), r.w - 8, word);
    // For a button 80 by 100 the icon is 40 and the word at most 30, so the column is 44 + 30 = 74
    // tall and starts 37 above the centre.
    const float total = (glyph.empty() ? 0 : iconPx * 1.1f) + wordPx;
    float y = centre.y - total * 0.5f;
    if (!glyph.empty()) {
      const float w = font->CalcTextSizeA(iconPx, FLT_MAX, 0, glyph.c_str()).x;
      list.AddText(font, iconPx, ImVec2(centre.x - w * 0.5f, y), inkColour, glyph.c_str());
      y += iconPx * 1.1f;
    }
    const float w = font->CalcTextSizeA(wordPx, FLT_MAX, 0, word.c_str()).x;
    list.AddText(font, wordPx, ImVec2(centre.x - w * 0.5f, y), inkColour, word.c_str());
  }
  // Drawn last and without the fade, so the lock stays clear on a dimmed button. Its 12 pixel
  // minimum keeps it readable on small ones.
  if (item.disabled) {
    const std::string lock = Utf8(kLockIcon);
    const float px = std::max(12.0f, side * 0.3f);
    list.AddText(font, px, ImVec2(br.x - px * 1.2f, tl.y + px * 0.2f), ToImColor({1, 1, 1, 0.9f}), lock.c_str());
  }
}

// The widest line of a text as CentredText wraps it, and whether it leaves the screen.
bool RunsOffScreen(ImFont* font, const UiItem& item, Vec2 screen) {
  // The same size limit as in CentredText: a text that is not drawn cannot be cut off.
  if (item.fontPixels <= 0.5f || item.rect.w <= 0) return false;
  const UiRect& r = item.rect;
  const float wrap = r.w;
  const ImVec2 size = font->CalcTextSizeA(item.fontPixels, FLT_MAX, wrap, item.content.c_str());
  const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  const float left = cx - std::min(size.x, r.w) * 0.5f, right = cx + std::min(size.x, r.w) * 0.5f;
  const float visible = std::min(size.y, r.h);
  // Half a pixel of slack on each edge keeps rounding from reporting a text that ends right at the
  // border.
  return left < -0.5f || right > screen.x + 0.5f || cy - visible * 0.5f < -0.5f || cy + visible * 0.5f > screen.y + 0.5f;
}
// Whether the painter fills the item's whole rectangle with an opaque colour: a tint or a plain
// surface at full strength, square-cornered.
bool PaintsOpaqueRect(const UiItem& item) {
  if (item.kind != UiItem::Kind::kImage) return false;
  const PictureLook* look = FindPictureLook(item.content);
  if (!look) return false;
  // These rules must match how PaintUi draws tints and surfaces. What lies behind an item called
  // opaque here is clipped away, so a see-through or rounded one would leave a hole. Buttons are
  // left out for their rounded corners and disabled surfaces for their fade.
  if (look->kind == PictureLook::Kind::kTint) return item.color.a >= 1;
  return look->kind == PictureLook::Kind::kSurface && !item.button && !item.disabled && Times(look->fill, item.color).a >= 1;
}

// Clips what follows to the open rows, a pixel wider each way than they are so that no row a
// cover only grazes is lost. Returns false when nothing is clipped (no clip pushed).
bool PushOpenRows(ImDrawList& list, UiRows open, Vec2 screen) {
  if (open.bottom <= 0 && open.top >= screen.y) return false;
  const float bottom = std::max(0.0f, std::floor(open.bottom) - 1);
  // Rows 100.4 to 700.2 widen to 99 and 702. When nothing is open, top is raised to bottom, which
  // gives a clip of no height instead of an inverted one.
  const float top = std::max(bottom, std::min(screen.y, std::ceil(open.top) + 1));
  list.PushClipRect(ImVec2(0, screen.y - top), ImVec2(screen.x, screen.y - bottom), true);
  return true;
}
}  // namespace

namespace {
using Covers = std::vector<std::pair<float, float>>;  // rows, from the bottom

bool IsCover(const UiItem& item, Vec2 screen) {
  // The full width is required because hidden areas are tracked as rows alone; a narrower panel
  // would hide things beside it.
  const UiRect& r = item.rect;
  return r.x <= 0 && r.x + r.w >= screen.x && r.h > 0 && PaintsOpaqueRect(item);
}

// The covers' rows merged: the open rows are those between the cover over the bottom edge and the
// cover under the top edge.
UiRows Between(Covers covers, Vec2 screen) {
  // On a screen 1080 high, covers 0-200, 150-400 and 900-1080 leave 400 to 900 open. One at
  // 500-600 touches neither end and is ignored, so the result may show too much but does not hide
  // a visible row.
  UiRows open{0, screen.y};
  // Ascending order lets one pass join overlapping covers: 150-400 counts only once 0-200 has
  // raised the bottom to 200. The pass from the top needs the reverse order by upper edge.
  std::sort(covers.begin(), covers.end());
  for (const auto& [lo, hi] : covers)
    if (lo <= open.bottom) open.bottom = std::max(open.bottom, hi);
  std::sort(covers.begin(), covers.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [lo, hi] : covers)
    if (hi >= open.top) open.top = std::min(open.top, lo);
  return open;
}
}  // namespace

// With no cover at or after `from`, or with `from` past the end, the whole screen counts as open.
UiRows OpenRows(const std::vector<UiItem>& items, Vec2 screen, std::size_t from) {
  Covers covers;
  for (std::size_t i = from; i < items.size(); ++i)
    if (IsCover(items[i], screen)) covers.emplace_back(items[i].rect.y, items[i].rect.y + items[i].rect.h);
  return Between(std::move(covers), screen);
}

void PaintUi(ImDrawList& list, const std::vector<UiItem>& items, Vec2 screen, const PaintOptions& options,
             PaintReport* report) {
  ImFont* font = options.font ? options.font : ImGui::GetFont();
  // What each item shows through: the rows the covers painted after it leave, gathered from the end.
  std::vector<UiRows> openAfter(items.size(), UiRows{0, screen.y});
  Covers covers;
  // Item i decides what i - 1 shows through, so a cover is not clipped by itself and the last item
  // keeps the whole screen. Stopping at 1 also handles an empty list.
  for (std::size_t i = items.size(); i-- > 1;) {
    if (IsCover(items[i], screen)) {
      covers.emplace_back(items[i].rect.y, items[i].rect.y + items[i].rect.h);
      // Between sorts its own copy, so `covers` can go on growing here.
      openAfter[i - 1] = Between(covers, screen);
    } else {
      openAfter[i - 1] = openAfter[i];
    }
  }
  for (std::size_t index = 0; index < items.size(); ++index) {
    const UiItem& item = items[index];
    const bool clipped = PushOpenRows(list, openAfter[index], screen);
    // A destructor pops the clip because the loop body leaves through several `continue`
    // statements; a missed pop would clip all later drawing.
    struct PopClip {
      ImDrawList& list;
      bool clipped;
      ~PopClip() {
        if (clipped) list.PopClipRect();
      }
    } popClip{list, clipped};
    const ImVec2 tl = TopLeft(item.rect, screen), br = BottomRight(item.rect, screen);
    if (item.kind == UiItem::Kind::kText) {
      CentredText(list, font, item.fontPixels, item.rect, screen, ToImColor(item.color), item.content);
      if (report && item.color.a > 0 && RunsOffScreen(font, item, screen)) report->cutOff.push_back(Where(item));
      continue;
    }
    // Invisible images are skipped and not reported, unless the picture names are on, when they go
    // through so that their names can be shown.
    if (item.color.a <= 0 && !options.pictureNames) continue;
    const PictureLook* look = FindPictureLook(item.content);
    if (!look) {
      Placeholder(list, font, item, screen);
      if (report) report->blank.push_back(Where(item) + " (picture '" + item.content + "' has no look)");
      continue;
    }
    switch (look->kind) {
      case PictureLook::Kind::kTint: list.AddRectFilled(tl, br, ToImColor(item.color)); break;
      case PictureLook::Kind::kSurface: {
        // Changes to this colour or to the rounding below must be carried over to
        // PaintsOpaqueRect.
        Color fill = Times(look->fill, item.color);
        if (item.disabled) fill.a *= 0.4f;
        const float rounding = item.button ? std::min(item.rect.w, item.rect.h) * 0.12f : 0.0f;
        list.AddRectFilled(tl, br, ToImColor(fill, item.pressed ? 0.6f : 1.0f), rounding);
        if (item.button) list.AddRect(tl, br, ToImColor({0, 0, 0, 0.6f * fill.a}), rounding, 0, item.pressed ? 3.0f : 1.5f);
        // A look with an empty name is exempt from the report, as is a surface with a later item
        // on an object below it.
        if (report && !look->name.empty() && !ShowsChildren(items, index))
          report->blank.push_back(Where(item) + " (surface '" + item.content + "' with nothing on it)");
        break;
      }
      case PictureLook::Kind::kIcon:
        IconPicture(list, font, item, *look, screen);
        if (report && look->icon && !HasGlyph(font, look->icon))
          report->blank.push_back(Where(item) + " (no glyph for the icon of '" + item.content + "')");
        break;
    }
    if (options.pictureNames && !item.content.empty()) {
      // The name goes on top of the picture, sized at 18% of its height between 9 and 16 pixels: a
      // height of 60 gives 10.8.
      float pixels = std::clamp(item.rect.h * 0.18f, 9.0f, 16.0f);
      pixels = FitLine(font, pixels, item.rect.w - 8, item.content);
      // Along the top edge, clear of child images drawn in the middle (a joystick's handle).
      const UiRect inner{item.rect.x + 2, item.rect.y + item.rect.h - pixels * 1.4f, item.rect.w - 4, pixels * 1.3f};
      CentredText(list, font, pixels, inner, screen, IM_COL32(255, 255, 160, 230), item.content);
    }
  }
}

void PaintLabels(ImDrawList& list, const std::vector<WorldLabel>& labels, Vec2 screen, const PaintOptions& options,
                 UiRows open) {
  ImFont* font = options.font ? options.font : ImGui::GetFont();
  const bool clipped = PushOpenRows(list, open, screen);
  for (const WorldLabel& l : labels) {
    if (l.pixels < 2) continue;  // too far to read
    // Size grows without limit as the eye nears a text, so it is capped at the screen's height.
    const float pixels = std::min(l.pixels, screen.y);
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, l.text.c_str());
    ImVec2 at(l.screen.x - size.x * 0.5f, screen.y - l.screen.y - size.y * 0.5f);
    if (l.backed) {
      // Kept whole on the screen, on a dark plate, so a name reads over a dark room or a lamp.
      const float pad = pixels * 0.35f;
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // does not allow. A label wider than the screen then starts at the left pad and runs off the
      // right.
      at.x = std::clamp(at.x, pad, std::max(pad, screen.x - size.x - pad));
      at.y = std::clamp(at.y, pad, std::max(pad, screen.y - size.y - pad));
      list.AddRectFilled(ImVec2(at.x - pad, at.y - pad * 0.5f), ImVec2(at.x + size.x + pad, at.y + size.y + pad * 0.5f),
                         IM_COL32(0, 0, 0, 190), pad);
      list.AddRect(ImVec2(at.x - pad, at.y - pad * 0.5f), ImVec2(at.x + size.x + pad, at.y + size.y + pad * 0.5f),
                   IM_COL32(255, 230, 160, 120), pad, 0, 1.5f);
    }
    list.AddText(font, pixels, at, ToImColor(l.color), l.text.c_str());
  }
  if (clipped) list.PopClipRect();
}

void PaintCaptions(ImDrawList& list, const std::vector<std::string>& lines, Vec2 screen, const PaintOptions& options) {
  if (lines.empty() || screen.x <= 0 || screen.y <= 0) return;
  ImFont* font = options.font ? options.font : ImGui::GetFont();
  const float pixels = std::clamp(screen.y * 0.03f, 12.0f, 28.0f);
  // With two lines on a screen 1080 high, the size is 28 and y starts at 1080 - 89.6 - 22.4 = 968,
  // the second line following at 1012.8.
  float y = screen.y - pixels * 1.6f * static_cast<float>(lines.size()) - pixels * 0.8f;
  for (const std::string& line : lines) {
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, line.c_str());
    const float x = (screen.x - size.x) * 0.5f;
    // Each plate is 1.4 sizes tall and lines are 1.6 apart, so a strip of 0.2 stays free between
    // plates.
    list.AddRectFilled(ImVec2(x - pixels * 0.5f, y - pixels * 0.2f), ImVec2(x + size.x + pixels * 0.5f, y + pixels * 1.2f),
                       IM_COL32(0, 0, 0, 170), pixels * 0.3f);
    list.AddText(font, pixels, ImVec2(x, y), IM_COL32(255, 255, 230, 255), line.c_str());
    y += pixels * 1.6f;
  }
}

}  // namespace cw
