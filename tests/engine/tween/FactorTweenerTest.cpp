/*
 * Drives a component that turns elapsed time into a factor between 0 and 1, and checks what it
 * reports frame by frame. A recording subclass stores the factor and finished flag of each report,
 * while the fixture counts the finished callbacks. Frames last 1/60 s, so a duration of 0.5 s is
 * 30 frames and one frame moves the factor by 1/30.
 */
#include "engine/tween/FactorTweener.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TweenTesting.h"
#include "engine/core/Entity.h"
#include "engine/time/Time.h"

namespace {

using engine::Entity;
using engine::FactorTweener;
using engine::Time;
using Style = engine::FactorTweener::Style;

class Recorder : public FactorTweener {
 public:
  std::vector<std::pair<float, bool>> calls;
  // Gives -1 before the first report, which no factor in these tests can equal, so "not called"
  // and "called with 0" stay apart.
  float Last() const { return calls.empty() ? -1.0f : calls.back().first; }

 protected:
  void OnFactor(float f, bool finished) override { calls.emplace_back(f, finished); }
};

class FactorTweenerTest : public ::testing::Test {
 protected:
  Recorder& Make(float duration, Style style = Style::Once) {
    auto& r = Entity::Create("Widget").AddComponent<Recorder>();
    r.duration = duration;
    r.style = style;
    r.onFinished.push_back([this] { ++finished; });
    return r;
  }
  void Steps(int n) { frames_.Steps(n); }
  int finished = 0;

 private:
  tweentest::Frames frames_;
};

TEST_F(FactorTweenerTest, OnceRunsToOneThenDisablesAndReportsOnce) {
  Recorder& r = Make(0.5f);
  Steps(1);
  EXPECT_NEAR(r.Last(), 1.0f / 30, 1e-4f);
  Steps(28);
  EXPECT_FALSE(r.calls.back().second);
  Steps(1);
  EXPECT_EQ(r.calls.back(), (std::pair<float, bool>{1.0f, true}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(r.IsEnabled());
  const size_t calls = r.calls.size();
  Steps(10);
  EXPECT_EQ(r.calls.size(), calls);
  EXPECT_EQ(finished, 1);
}

TEST(FactorTweenerStyleTest, StylesDifferAfterTheEnd) {
  struct Case {
    const char* name;
    Style style;
    float at40;  // factor 10 frames past the end of a 30-frame run
    bool forward;
  };
  const Case cases[] = {
      {"Once stops", Style::Once, 1.0f, true},
      {"Loop starts over", Style::Loop, 1.0f / 3, true},
      {"PingPong turns round", Style::PingPong, 2.0f / 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each style gets its own runtime, so every case starts counting from a fresh first frame.
    tweentest::Frames frames;
    auto& r = Entity::Create("Widget").AddComponent<Recorder>();
    r.duration = 0.5f;
    r.style = c.style;
    frames.Steps(40);
    EXPECT_NEAR(r.Last(), c.at40, 1e-4f);
    EXPECT_EQ(r.PlayingForward(), c.forward);
  }
}

TEST_F(FactorTweenerTest, DelayHoldsTheStart) {
  Recorder& r = Make(0.5f);
  r.delay = 0.1f;
  Steps(5);
  EXPECT_TRUE(r.calls.empty());
  Steps(1);
  // The delay of 0.1 s ends exactly on frame 6, with no time left over, so that frame reports 0.
  // Frame 7 is the first to move.
  EXPECT_EQ(r.Last(), 0.0f);
  Steps(1);
  EXPECT_NEAR(r.Last(), 1.0f / 30, 1e-4f);
}

TEST_F(FactorTweenerTest, IgnoreTimeScaleKeepsRunningAtScaleZero) {
  Recorder& scaled = Make(0.5f);
  Recorder& unscaled = Make(0.5f);
  unscaled.ignoreTimeScale = true;
  Time::SetScale(0);
  Steps(15);
  // A factor of 0 rather than -1 shows that the scaled tweener was still called while its time
  // stood still.
  EXPECT_EQ(scaled.Last(), 0.0f);
  EXPECT_NEAR(unscaled.Last(), 0.5f, 1e-4f);
}

TEST_F(FactorTweenerTest, PlayReverseRunsBackToZero) {
  Recorder& r = Make(0.5f);
  Steps(30);
  ASSERT_FALSE(r.IsEnabled());
  r.PlayReverse();
  EXPECT_TRUE(r.IsEnabled());
  Steps(15);
  EXPECT_NEAR(r.Last(), 0.5f, 1e-4f);
  Steps(15);
  EXPECT_EQ(r.calls.back(), (std::pair<float, bool>{0.0f, true}));
  // The run forwards and the run back each report a finish.
  EXPECT_EQ(finished, 2);
}

// The delay takes 6 frames and the run 15, so the first finish falls on frame 21. The reset
// reports the start at once, unfinished. After PlayForward the delay counts again: five silent
// frames, 0 on the sixth, 1/15 on the seventh.
TEST_F(FactorTweenerTest, ResetToBeginningShowsTheStartAndRearmsTheDelay) {
  Recorder& r = Make(0.25f);
  r.delay = 0.1f;
  Steps(21);
  ASSERT_EQ(finished, 1);
  r.ResetToBeginning();
  EXPECT_EQ(r.calls.back(), (std::pair<float, bool>{0.0f, false}));
  r.PlayForward();
  const size_t calls = r.calls.size();
  Steps(5);
  EXPECT_EQ(r.calls.size(), calls);
  Steps(2);
  EXPECT_NEAR(r.Last(), 1.0f / 15, 1e-4f);
}

TEST_F(FactorTweenerTest, CurveShapesTheFactor) {
  Recorder& r = Make(0.5f);
  r.curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  Steps(10);
  EXPECT_NEAR(r.Last(), 7.0f / 27, 1e-4f);  // smoothstep(1/3)
}

TEST_F(FactorTweenerTest, DisabledTweenerDoesNotAdvance) {
  Recorder& r = Make(0.5f);
  r.SetEnabled(false);
  Steps(10);
  EXPECT_TRUE(r.calls.empty());
  r.PlayForward();
  // The ten disabled frames are not caught up: the first enabled frame moves by a single step.
  Steps(1);
  EXPECT_NEAR(r.Last(), 1.0f / 30, 1e-4f);
}

}  // namespace
