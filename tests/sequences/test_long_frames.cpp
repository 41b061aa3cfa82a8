// A long frame skips no side effect: the endings play the same events at 240 frames a second and at
// one frame a second, the car passing the 2 m finish between two frames included.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "sequence_support.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

struct EndingCase {
  const char* scene;
  int game2Final;
  int badEnd;
};

std::vector<std::string> PlayAt(const EndingCase& c, float dt) {
  Harness h(EndingOptions());
  VariblesGlobal::game2_Final = c.game2Final;
  VariblesGlobal::BadEndNumber = c.badEnd;
  h.SceneNamed(c.scene);
  h.Seconds(40, dt);
  return Sorted(Trail(h));
}

TEST(LongFrames, TheEndingsPlayTheSameEventsAtEveryFrameTime) {
  const EndingCase cases[] = {{"final", 0, 0}, {"final2", 0, 0}, {"final2", 1, 0}, {"final2", 2, 0},
                              {"badend", 0, 0}, {"badend", 0, 1}};
  for (const EndingCase& c : cases) {
    const std::vector<std::string> reference = PlayAt(c, 1.0f / 240);
    for (float dt : {1.0f / 60, 0.5f, 1.0f})
      EXPECT_EQ(PlayAt(c, dt), reference) << c.scene << " game2_Final " << c.game2Final << " BadEndNumber " << c.badEnd
                                          << " at dt " << dt;
  }
}

TEST(LongFrames, TheCarReachesTheFinishInOneSecondFrames) {
  Harness h(EndingOptions());
  h.SceneNamed("final");
  h.Seconds(10, 1.0f);
  ASSERT_NE(h.Find("Panel"), nullptr) << "the win panel";
  ASSERT_NE(h.Find("Panel2"), nullptr) << "its second page";
  h.Run("click ButtonMain");
  h.Frame(1.0f);
  EXPECT_EQ(h.engine().activeSceneName(), "main");
}

}  // namespace
}  // namespace cw::test
