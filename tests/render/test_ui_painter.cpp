// What the UI leaves open to see: the rows between the opaque covers that run the screen's width.
#include <gtest/gtest.h>

#include "render/ui_painter.h"

namespace cw::test {
namespace {

UiItem Cover(float y, float h, std::string picture = "", Color c = {0, 0, 0, 1}) {
  UiItem item;
  item.rect = {0, y, 1280, h};
  item.content = std::move(picture);
  item.color = c;
  return item;
}

TEST(UiPainter, OpenRowsLieBetweenTheOpaqueCoversOfTheWholeWidth) {
  UiItem button = Cover(0, 300);
  button.button = true;  // rounded corners: the world shows at them
  UiItem narrow = Cover(0, 300);
  narrow.rect.w = 1000;
  UiItem text = Cover(0, 300);
  text.kind = UiItem::Kind::kText;
  struct Case {
    const char* what;
    std::vector<UiItem> items;
    float bottom, top;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 720},
      {"the curtains", {Cover(420, 360), Cover(-20, 320)}, 300, 420},
      {"a cover over covers", {Cover(-20, 100), Cover(60, 100), Cover(600, 120), Cover(500, 150)}, 160, 500},
      {"a cover not at an edge", {Cover(200, 100)}, 0, 720},
      {"closed", {Cover(300, 420), Cover(0, 320)}, 720, 0},
      {"a full-screen blood wash is see-through", {Cover(0, 720, "blood", {0.6f, 0, 0, 0.6f})}, 0, 720},
      {"an opaque wash", {Cover(0, 400, "blood", {0.6f, 0, 0, 1})}, 400, 720},
      {"a button, a narrow panel, a text", {button, narrow, text}, 0, 720},
      {"a picture the table lacks", {Cover(0, 400, "no such picture")}, 0, 720},
  };
  for (const Case& c : cases) {
    const UiRows open = OpenRows(c.items, {1280, 720});
    EXPECT_FLOAT_EQ(open.bottom, c.bottom) << c.what;
    EXPECT_FLOAT_EQ(open.top, c.top) << c.what;
    EXPECT_EQ(open.empty(), c.bottom >= c.top) << c.what;
  }
  // Only what is painted from `from` on covers.
  const std::vector<UiItem> curtains{Cover(420, 360), Cover(-20, 320)};
  EXPECT_FLOAT_EQ(OpenRows(curtains, {1280, 720}, 1).top, 720);
  EXPECT_FLOAT_EQ(OpenRows(curtains, {1280, 720}, 1).bottom, 300);
}

}  // namespace
}  // namespace cw::test
