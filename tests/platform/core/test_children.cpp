// A parent's children stay in the order they were attached whatever leaves: destroyed in any order
// in one frame, taken to another parent, or destroyed together with their own children.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace cw::test {
namespace {

std::vector<std::string> ChildNames(const GameObject& o) {
  std::vector<std::string> names;
  for (const GameObject* child : o.children()) names.push_back(child->name());
  return names;
}

TEST(Children, KeepTheirOrderWhileManyLeaveInOneFrame) {
  constexpr int kCount = 60;
  std::string json = R"([{"name": "P", "children": [)";
  for (int i = 0; i < kCount; ++i)
    json += std::string(i ? ", " : "") + R"({"name": "c)" + std::to_string(i) + R"(", "children": [{"name": "g)" +
            std::to_string(i) + R"("}]})";
  json += R"(]}, {"name": "Q"}])";
  Harness h;
  h.Scene(json);
  GameObject& p = h.Get("P");
  // Destroyed back to front and every third one: the queue's order is not the children's order.
  for (int i = kCount - 1; i >= 0; --i)
    if (i % 3 == 0) h.engine().Destroy(&h.Get("c" + std::to_string(i)));
  h.Get("c1").SetParent(&h.Get("Q"));
  h.Frame();
  std::vector<std::string> expected;
  for (int i = 0; i < kCount; ++i)
    if (i % 3 != 0 && i != 1) expected.push_back("c" + std::to_string(i));
  EXPECT_EQ(ChildNames(p), expected);
  EXPECT_EQ(h.engine().scene().FindIncludingInactive("g3"), nullptr) << "a destroyed child takes its own along";
  EXPECT_EQ(p.FindChild("g4"), &h.Get("g4"));

  // A child attached afterwards comes last, and one taken away and back comes last again.
  h.Get("c1").SetParent(&p);
  h.Get("c2").SetParent(&h.Get("Q"));
  h.Get("c2").SetParent(&p);
  expected.erase(expected.begin());
  expected.push_back("c1");
  expected.push_back("c2");
  EXPECT_EQ(ChildNames(p), expected);
  EXPECT_EQ(ChildNames(h.Get("Q")), std::vector<std::string>{});
}

}  // namespace
}  // namespace cw::test
