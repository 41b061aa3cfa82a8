// What a transform write marks: only real changes, only the written object's subtree.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace cw::test {
namespace {

std::vector<std::string> Drain(Scene& scene) {
  std::vector<std::string> names;
  scene.DrainMoved([&](GameObject& o) { names.push_back(o.name()); });
  return names;
}

TEST(TransformMarks, OnlyRealChangesMarkAndAMoveMarksTheWholeSubtreeOnce) {
  Harness h;
  h.Scene(R"([{"name": "Cart", "children": [{"name": "Box", "children": [{"name": "Lid"}]}]}, {"name": "Other"}])");
  Scene& scene = h.engine().scene();
  Drain(scene);
  Transform& cart = h.Get("Cart").transform();
  Transform& box = h.Get("Box").transform();

  const auto epoch = scene.transformEpoch();
  cart.SetLocalPosition(cart.localPosition());
  cart.SetLocalRotation(cart.localRotation());
  cart.SetLocalScale(cart.localScale());
  EXPECT_EQ(scene.transformEpoch(), epoch) << "restating a place changes nothing";
  EXPECT_TRUE(Drain(scene).empty());

  box.SetLocalPosition({0, 1, 0});
  cart.SetLocalPosition({2, 0, 0});
  box.SetLocalPosition({0, 2, 0});
  EXPECT_EQ(Drain(scene), (std::vector<std::string>{"Box", "Lid", "Cart"})) << "each once, in the order marked";
  EXPECT_TRUE(Drain(scene).empty());

  // A new parent marks the moved subtree even where its world place is kept.
  h.Get("Box").SetParent(&h.Get("Other"));
  EXPECT_EQ(Drain(scene), (std::vector<std::string>{"Box", "Lid"}));
}

}  // namespace
}  // namespace cw::test
