// Which camera's picture is on screen: the deepest enabled one on an active object, the main camera
// among equals.
#include <gtest/gtest.h>

#include <string>

#include "platform/media.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// One scene and the camera expected on screen. The others text is pasted into a JSON array after
// "Eye", so it holds bare objects separated by commas, or nothing.
struct ShowingCase {
  const char* what;
  const char* others;  // objects beside the main camera "Eye" (depth 0)
  const char* shown;
};

// Builds a new scene for each case and asks for the showing camera straight after loading, with no
// frame run.
TEST(Cameras, TheDeepestEnabledCameraOnAnActiveObjectIsOnScreen) {
  const ShowingCase cases[] = {
      {"the main camera alone", "", "Eye"},
      {"a cabinet's view over it", R"({"name": "Cabinet", "components": [{"type": "Camera", "depth": 1}]})", "Cabinet"},
      {"a switched-off one does not draw",
       R"({"name": "Cabinet", "components": [{"type": "Camera", "depth": 1, "enabled": false}]})", "Eye"},
      {"nor one on a hidden object",
       R"({"name": "Catch", "active": false, "components": [{"type": "Camera", "depth": 2}]})", "Eye"},
      {"one beneath it is covered", R"({"name": "Under", "components": [{"type": "Camera", "depth": -1}]})", "Eye"},
      {"the main camera wins a tie", R"({"name": "Same", "components": [{"type": "Camera"}]})", "Eye"},
      {"else the first of equals",
       R"({"name": "A", "components": [{"type": "Camera", "depth": 3}]}, {"name": "B", "components": [{"type": "Camera", "depth": 3}]})",
       "A"},
  };
  for (const ShowingCase& c : cases) {
    Harness h;
    std::string objects = R"([{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
    // The comma goes in only when something follows; a trailing one would not be valid JSON.
    if (*c.others) objects += std::string(", ") + c.others;
    h.Scene(objects + "]");
    Camera* shown = Camera::Showing(h.engine());
    // A null result ends the whole test, not just this case, because the next line dereferences
    // it.
    ASSERT_NE(shown, nullptr) << c.what;
    EXPECT_EQ(shown->gameObject().name(), c.shown) << c.what;
  }
  // The only camera is untagged and at depth -1, so a search that starts from depth 0 or insists
  // on the main camera would find nothing.
  Harness none;
  none.Scene(R"([{"name": "Lone", "components": [{"type": "Camera", "depth": -1}]}])");
  ASSERT_NE(Camera::Showing(none.engine()), nullptr) << "without a main camera, any camera";
  EXPECT_EQ(Camera::Showing(none.engine())->gameObject().name(), "Lone");
}

}  // namespace
}  // namespace cw::test
