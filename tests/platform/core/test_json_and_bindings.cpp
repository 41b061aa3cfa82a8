// The JSON parser every loader shares, and button bindings checked when the scene loads.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/resources.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Feeds faulty text to the shared parser and faulty button bindings to the scene loader, and
// checks that each fails with a LoadError whose message says where the fault lies. The limits are
// tested from the good side as well: the deepest nesting allowed, brackets inside strings, and
// bindings to objects further down the file.
TEST(ParseJsonText, NamesTheFileForEveryFault) {
  struct Case {
    std::string text;
    const char* mentions;
  };
  // Well-formed numbers can fail too: 4E444 is valid JSON but too large for a double, whose limit
  // is about 1.8e308.
  for (const Case& c : {Case{"4E444", "number overflow"},
                        Case{R"({"DestroyTimer": 1e999})", "number overflow"},
                        Case{"{\"a\": [1,", "not valid JSON"},
                        Case{std::string(65, '[') + std::string(65, ']'), "nested deeper than 64"}}) {
    try {
      ParseJsonText(c.text, "odd.json");
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const LoadError& e) {
      const std::string msg = e.what();
      EXPECT_TRUE(msg.starts_with("odd.json: ")) << msg;
      EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
      EXPECT_EQ(msg.find("json.exception"), std::string::npos) << "the library's tag stays out: " << msg;
    }
  }
}

TEST(ParseJsonText, CountsDepthOutsideStringsOnly) {
  // Exactly 64 levels pass, while the test above has 65 refused.
  const std::string deep64 = std::string(64, '[') + std::string(64, ']');
  EXPECT_NO_THROW(ParseJsonText(deep64, "a.json"));
  // Brackets and escaped quotes inside strings are text, not nesting.
  const std::string text = R"({"s": ")" + std::string(200, '[') + R"(\"[[[", "t": [1]})";
  // Reading "t" afterwards shows that the string was also ended in the right place, past its
  // escaped quote.
  EXPECT_EQ(ParseJsonText(text, "b.json")["t"][0], 1);
}

// `binding` is the JSON text of one faulty entry, `mentions` what its message must contain, and
// `label` becomes the test's name.
struct BadBinding {
  const char* label;
  const char* binding;
  std::vector<std::string> mentions;
};

class BrokenBindings : public ::testing::TestWithParam<BadBinding> {};

TEST_P(BrokenBindings, FailTheLoadNamingFileObjectAndBinding) {
  Harness h;
  const auto& c = GetParam();
  // A valid binding comes first and the faulty one second, so the message must count entries from
  // one and say "binding 2", not merely report the list.
  const std::string scene = std::string(R"([{"name": "Beeper", "components": [{"type": "AudioSource"}]},
      {"name": "Go", "components": [{"type": "Image"}, {"type": "Button", "onClick": [)") +
                            R"({"target": "Beeper", "call": "AudioSource.Play"}, )" + c.binding + "]}]}]";
  try {
    // The scene's name is given so that the message can refer to it as bindings.json.
    h.Scene(scene, "bindings");
    FAIL() << "loaded a button that can never do what it says";
  } catch (const LoadError& e) {
    const std::string msg = e.what();
    // These four parts locate the fault and are required in every case; the case's own words then
    // explain it.
    for (const std::string& m : {std::string("bindings.json"), std::string("Go"), std::string("Button.onClick"), std::string("binding 2")})
      EXPECT_NE(msg.find(m), std::string::npos) << "'" << m << "' missing from: " << msg;
    for (auto& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << "'" << m << "' missing from: " << msg;
  }
}

// The last case leaves out the target, so the call falls to the button's own object, Go, which has
// no AudioSource.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBindings,
    ::testing::Values(BadBinding{"no_object", R"({"target": "Nobody", "call": "AudioSource.Play"})", {"Nobody", "names no object"}},
                      BadBinding{"no_operation", R"({"target": "Beeper", "call": "AudioSource.Jump"})", {"no operation Jump"}},
                      BadBinding{"no_component", R"({"target": "Beeper", "call": "NavMeshAgent.ResetPath"})", {"no component NavMeshAgent"}},
                      BadBinding{"own_object", R"({"call": "AudioSource.Play"})", {"'Go' has no component AudioSource"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ButtonBindings, MayNameObjectsThatComeLaterInTheFile) {
  Harness h;
  // The target is both later in the file and inactive, so bindings can be checked only once all
  // objects exist, with a lookup that includes inactive ones.
  EXPECT_NO_THROW(h.Scene(R"([{"name": "Go", "components": [{"type": "Button", "onClick": [{"target": "Later", "call": "AudioSource.Play"}]}]},
                              {"name": "Later", "active": false, "components": [{"type": "AudioSource"}]}])"));
}

}  // namespace
}  // namespace cw::test
