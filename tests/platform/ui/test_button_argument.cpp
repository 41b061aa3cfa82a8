// A button binding may carry one argument for an operation that takes one.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "state/varibles_global.h"
#include "support/harness.h"
#include "ui/ch_info.h"

namespace cw::test {
namespace {

// The argument is spliced in as raw JSON, so the caller supplies any quotes: R"("idle")" becomes a
// JSON string and "7" an integer.
std::string Scene(const std::string& argument) {
  return R"([{"name": "GrandMA", "components": [{"type": "Animator", "parameters": {"walk": false, "idle": false}},
                                                  {"type": "ChInfoMa"}]},
             {"name": "CameraGrandMA"},
             {"name": "Btn", "components": [{"type": "Button", "onClick": [
               {"target": "GrandMA", "call": "ChInfoMa.SetAnimate", "argument": )" + argument + R"(}]}]}])";
}

TEST(ButtonArgument, AStringArgumentReachesTheOperation) {
  Harness h;
  h.Scene(Scene(R"("idle")"));
  h.Frame();
  h.Component<Button>("Btn").Click();
  auto& animator = h.Component<Animator>("GrandMA");
  EXPECT_TRUE(animator.GetBool("idle"));
  // SetAnimate must set only the named parameter; both start false in the scene.
  EXPECT_FALSE(animator.GetBool("walk"));
}

TEST(ButtonArgument, AnArgumentOfTheWrongKindIsLoggedAndNothingRuns) {
  Harness h;
  // A bare 7 is valid in a scene, so the load succeeds and the mismatch with SetAnimate shows only
  // on the click.
  h.Scene(Scene("7"));
  h.Frame();
  h.Component<Button>("Btn").Click();
  // The scene gives AnimT2 no value, so "walk" is the component's own, still in place because the
  // operation did not run.
  EXPECT_EQ(h.Component<ChInfoMa>("GrandMA").AnimT2, "walk");
  ASSERT_FALSE(h.Events("log").empty());
  EXPECT_NE(h.Events("log").back()["text"].get<std::string>().find("wrong kind"), std::string::npos);
}

TEST(ButtonArgument, AnArgumentThatIsNeitherAnIntegerNorAStringFailsTheLoad) {
  // The last value is 2^32, an integer too large for 32 bits; the others are a fraction, an array
  // and a boolean.
  for (const char* bad : {"1.5", "[1]", "true", "4294967296"}) {
    Harness h;
    try {
      h.Scene(Scene(bad));
      // ADD_FAILURE records the failure and lets the loop try the remaining values.
      ADD_FAILURE() << bad << " loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("fixture.json"), std::string::npos) << what;
      EXPECT_NE(what.find("Btn"), std::string::npos) << what;
      EXPECT_NE(what.find("argument"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace cw::test
