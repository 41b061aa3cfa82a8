// The two count-down rules differ only on a timer at exactly zero; a timed run hands over from one
// step to the next at once or in the next frame, as its caller chose.
#include <gtest/gtest.h>

#include "common/countdown.h"
#include "sequences/sequence.h"

namespace cw::test {
namespace {

TEST(CountDown, TheRulesDifferOnlyAtExactlyZero) {
  struct Case {
    float start, dt;
    bool toZero, belowZero;
  } cases[] = {{1.0f, 0.5f, false, false}, {0.5f, 0.5f, true, false}, {0.25f, 0.5f, true, true}};
  for (const Case& c : cases) {
    float a = c.start, b = c.start;
    EXPECT_EQ(CountDownToZero(a, c.dt), c.toZero) << c.start;
    EXPECT_EQ(CountDownBelowZero(b, c.dt), c.belowZero) << c.start;
    EXPECT_EQ(a, c.start - c.dt);
    EXPECT_EQ(b, a);
  }
}

// Once out it stays put, overshoot and all; an unset timer never moves.
TEST(CountDown, ThenStopHoldsWhereItRanOut) {
  struct Case {
    float start, dt, after;
    bool out;
  } cases[] = {{1.0f, 0.5f, 0.5f, false}, {0.5f, 0.5f, 0.0f, true}, {0.25f, 0.5f, -0.25f, true}, {0.0f, 0.5f, 0.0f, true}};
  for (const Case& c : cases) {
    float t = c.start;
    EXPECT_EQ(CountDownToZeroThenStop(t, c.dt), c.out) << c.start;
    EXPECT_EQ(t, c.after) << c.start;
    if (c.out) {
      EXPECT_TRUE(CountDownToZeroThenStop(t, c.dt));
      EXPECT_EQ(t, c.after) << "a second step moves it no further";
    }
  }
}

TEST(TimedSteps, ALongFrameAdvancesOneStepUnlessTheRunCarriesOn) {
  for (NextStep next : {NextStep::kNextFrame, NextStep::kSameFrame}) {
    float first = 0.2f, second = 0.2f, third = 5;
    const TimedStep steps[] = {{&first, RunsOut::kAtZero}, {&second, RunsOut::kBelowZero}, {&third, RunsOut::kAtZero}};
    int step = 0;
    EXPECT_TRUE(AdvanceStep(steps, step, 0.5f, next));
    if (next == NextStep::kNextFrame) {
      EXPECT_EQ(step, 1) << "the second step acts before it can run out";
      EXPECT_EQ(second, 0.2f);
    } else {
      EXPECT_EQ(step, 2) << "the second step counted in the same frame and ran out too";
      EXPECT_EQ(third, 4.5f);
    }
  }
}

TEST(TimedSteps, TheRunEndsAfterItsLastStepAndThenStays) {
  float only = 0;
  const TimedStep steps[] = {{&only, RunsOut::kBelowZero}};
  int step = 0;
  EXPECT_FALSE(AdvanceStep(steps, step, 0, NextStep::kNextFrame)) << "at exactly zero a below-zero step still runs";
  EXPECT_TRUE(AdvanceStep(steps, step, 0.1f, NextStep::kNextFrame));
  EXPECT_EQ(step, 1);
  EXPECT_FALSE(AdvanceStep(steps, step, 0.1f, NextStep::kNextFrame));
  EXPECT_EQ(only, -0.1f) << "a finished run counts nothing more";
}

}  // namespace
}  // namespace cw::test
