// The hint box: one at a time, five seconds, dropped while another is open.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

constexpr const char* kCanvas = R"([{"name": "Canvas", "components": [{"type": "Canvas"}]}])";

TEST(Hint, ShowsItsSentenceUnderTheCanvasForFiveSeconds) {
  Harness h;
  h.Scene(kCanvas);
  h.Frame();
  ASSERT_TRUE(OpenHint(h.engine(), "Find the car wheels."));
  GameObject* box = h.Find("infobox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parent()->name(), "Canvas");
  h.Frame(0.1f);
  EXPECT_EQ(h.Component<Text>("infoboxText").text, "Find the car wheels.");
  EXPECT_EQ(h.Count("hint", "text", "Find the car wheels."), 1);
  // Changing the shared field while the box is open shows that the box keeps its own copy of the
  // sentence.
  VariblesGlobal::infoboxText = "changed";
  h.Frame(0.1f);
  EXPECT_EQ(h.Component<Text>("infoboxText").text, "Find the car wheels.") << "read once at start";
  // Tenths do not add up exactly in floating point, so this test looks 0.1 s to either side of the
  // five seconds: 0.1 + 0.1 + 4.7 = 4.9, then 5.1.
  h.Seconds(4.7f, 0.1f);
  EXPECT_NE(h.Find("infobox"), nullptr) << "4.9 s in";
  h.Seconds(0.2f, 0.1f);
  EXPECT_EQ(h.Find("infobox"), nullptr) << "5.1 s in";
}

// Quarter seconds add up exactly: the box goes in the frame its five seconds reach zero, not after.
TEST(Hint, TheBoxGoesInTheFrameItsTimeReachesZero) {
  Harness h;
  h.Scene(kCanvas);
  h.Frame();
  ASSERT_TRUE(OpenHint(h.engine(), "exact"));
  // 19 * 0.25 = 4.75, and the twentieth frame makes exactly 5.
  h.Frames(19, 0.25f);
  EXPECT_NE(h.Find("infobox"), nullptr) << "4.75 s shown";
  h.Frame(0.25f);
  EXPECT_EQ(h.Find("infobox"), nullptr) << "5 s shown";
}

// OpenHint reports through its result whether the sentence was taken. Of the four calls two are
// refused, and these leave neither a hint record nor a changed text.
TEST(Hint, ASecondHintWhileOneIsOpenIsDropped) {
  Harness h;
  h.Scene(kCanvas);
  h.Frame();
  EXPECT_TRUE(OpenHint(h.engine(), "first"));
  EXPECT_FALSE(OpenHint(h.engine(), "second")) << "two openers in the same frame";
  h.Seconds(4.9f, 0.1f);
  EXPECT_FALSE(OpenHint(h.engine(), "late"));
  EXPECT_EQ(h.Component<Text>("infoboxText").text, "first");
  h.Seconds(0.3f, 0.1f);
  EXPECT_TRUE(OpenHint(h.engine(), "after")) << "the old box has gone";
  // The new box needs a frame to start before its text can be read.
  h.Frame(0.1f);
  EXPECT_EQ(h.Events("hint").size(), 2u);
  EXPECT_EQ(h.Component<Text>("infoboxText").text, "after");
}

TEST(Hint, LoadingAnotherSceneRemovesTheBox) {
  Harness h;
  h.Scene(kCanvas);
  h.Frame();
  OpenHint(h.engine(), "x");
  // No frame follows, so the load itself must have removed the box.
  h.Scene(kCanvas);
  EXPECT_EQ(h.Find("infobox"), nullptr);
}

}  // namespace
}  // namespace cw::test
