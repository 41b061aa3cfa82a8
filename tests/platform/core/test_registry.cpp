// One class registered under several type names, each configured by its own factory: the name is
// the type, for creating, for fields and operations, and for what a component says it is.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/registry.h"

namespace cw::test {
namespace {

class Tinted : public Component {
 public:
  explicit Tinted(const char* tint) : tint(tint) {}
  const char* tint;
  int count = 0;
  void Bump() { ++count; }
};

TEST(RegistryVariants, EachNameMakesItsOwnConfiguredComponent) {
  Registry r;
  r.AddVariant<Tinted>("Red", [] { return std::make_unique<Tinted>("red"); }).Field("count", &Tinted::count);
  r.AddVariant<Tinted>("Blue", [] { return std::make_unique<Tinted>("blue"); }).Op("Bump", &Tinted::Bump);
  for (const char* name : {"Red", "Blue"}) {
    SCOPED_TRACE(name);
    const ComponentType* type = r.Find(name);
    ASSERT_NE(type, nullptr);
    auto c = r.Create(*type);
    EXPECT_EQ(c->typeName(), name);
    EXPECT_STREQ(static_cast<Tinted&>(*c).tint, name == std::string("Red") ? "red" : "blue");
  }
  EXPECT_EQ(r.Find("Red")->fields.count("count"), 1u) << "each name keeps its own fields";
  EXPECT_EQ(r.Find("Blue")->fields.count("count"), 0u);
  EXPECT_EQ(r.Find("Blue")->operations.count("Bump"), 1u);
  // The class alone names neither, so asking for it by class is refused rather than guessed.
  EXPECT_EQ(r.Find(std::type_index(typeid(Tinted))), nullptr);
  EXPECT_THROW(r.TypeOf<Tinted>(), std::logic_error);
}

}  // namespace
}  // namespace cw::test
