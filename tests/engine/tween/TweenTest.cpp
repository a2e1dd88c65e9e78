/*
 * Tests the life of a single tween: when it first advances, what it writes in each frame, how
 * loops, delays and pauses count, and how it ends. Most tests record written values or callback
 * frames and compare them with frame numbers worked out at 60 frames a second. Table tests that
 * depend on the frame count build their own runtime for each case, while the others share the one
 * in the fixture. Handles are copied freely into callbacks and routines and keep referring to the
 * same tween, also once it has finished.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTesting.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::Entity;
using engine::LoopType;
using engine::Phase;
using engine::Routine;
using engine::Time;
using engine::Tween;
using engine::Vec3;
namespace tw = engine::tw;

using tweentest::Frames;

class TweenTest : public ::testing::Test {
 protected:
  void Steps(int n) { frames_.Steps(n); }
  // Gives the number of the frame in which the tween was done, or -1 if it did not finish within
  // the limit.
  int RunUntilDone(const Tween& t, int limit = 600) { return frames_.RunUntilDone(t, limit); }

 private:
  Frames frames_;
};

// A linear 0 -> 1 value tween that records every value written.
struct Recorded {
  // The values sit behind a shared pointer because the struct is returned by value while the
  // tween's callback goes on writing. Both hold the same vector wherever the struct ends up.
  std::shared_ptr<std::vector<float>> values = std::make_shared<std::vector<float>>();
  Tween tween;
  // The value -1 stands for "nothing written yet", which lies outside the 0 to 1 that the tween
  // produces.
  float Last() const { return values->empty() ? -1.0f : values->back(); }
};

Recorded RecordValue(float duration) {
  Recorded r;
  // The callback captures this copy of the pointer and not r, which is a local and gone once the
  // function returns.
  auto values = r.values;
  r.tween = tw::Value(0, 1, duration, [values](float v) { values->push_back(v); });
  r.tween.SetEase(Ease::Linear);
  return r;
}

// Where a tween is created during frame 2, and the frame it must first advance in.
enum class Where { BetweenFrames, OnUpdate, Routine, Invoke, OnLateUpdate };
// One way of creating a tween, and the number of the frame in which its first write must happen.
struct FirstAdvanceCase {
  const char* name;
  Where where;
  int firstFrame;
};

// Both parameters are taken by value, since the routine is suspended across frames and outlives
// the call that started it. If the wanted frame has already come, it creates at once without
// waiting.
Routine CreateInFrame(int frame, std::function<void()> create) {
  while (Time::FrameCount() < frame) co_await engine::NextFrame{};
  create();
}

// A frame runs updates and routines before its tween phase and late updates after it. A tween
// created ahead of that phase advances in the same frame, and one created during or after it has
// to wait for the next. An invoke runs inside the tween phase, so its tween, created in frame 2,
// first moves in frame 3.
TEST(TweenFrameTest, FirstAdvanceFollowsTheCreationPhase) {
  const FirstAdvanceCase cases[] = {
      {"between frames", Where::BetweenFrames, 2}, {"OnUpdate", Where::OnUpdate, 2},
      {"routine", Where::Routine, 2},              {"invoke in the tween phase", Where::Invoke, 3},
      {"OnLateUpdate", Where::OnLateUpdate, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    engine::Runtime& local = frames.rt;
    Entity& e = Entity::Create("Host");
    auto& probe = e.AddComponent<tweentest::Probe>();
    int firstFrame = -1;
    std::int64_t firstDeltaUs = 0;
    float firstValue = -1;
    bool created = false;
    auto create = [&]() {
      // Guards against a second tween, as the hooks below may be called again while the frames go
      // on.
      if (created) return;
      created = true;
      tw::Value(0, 1, 1.0f, [&](float v) {
        // Notes the first write alone. Later frames would otherwise overwrite the frame number and
        // the delta that are checked below.
        if (firstFrame >= 0) return;
        firstFrame = Time::FrameCount();
        firstDeltaUs = Time::State().deltaUs;
        firstValue = v;
      }).SetEase(Ease::Linear);
    };
    // Wraps a function so that a hook called every frame runs it in frame 2 and then no more. The
    // function is copied into the wrapper, because the wrapper is stored in the probe and used
    // after this call has returned.
    auto inFrame2 = [&](std::function<void()> fn) {
      return [fn, &created]() {
        if (Time::FrameCount() == 2 && !created) fn();
      };
    };
    switch (c.where) {
      case Where::BetweenFrames: break;
      case Where::OnUpdate: probe.update = inFrame2(create); break;
      case Where::Routine: engine::MainScheduler().Start(CreateInFrame(2, create)); break;
      // A delay of 0 set during the update still comes due in the same frame, but later in it, in
      // the tween phase.
      case Where::Invoke: probe.update = inFrame2([&]() { probe.InvokeAfter(0, create); }); break;
      case Where::OnLateUpdate: probe.late = inFrame2(create); break;
    }
    // Runs frame 1, so that the case between frames creates its tween after one frame and before
    // the next. The three further steps reach frame 4, past the latest frame expected.
    local.Step();
    if (c.where == Where::BetweenFrames) create();
    for (int i = 0; i < 3; ++i) local.Step();
    EXPECT_EQ(firstFrame, c.firstFrame);
    // The first advance is by that frame's whole delta.
    EXPECT_NEAR(firstValue, static_cast<float>(firstDeltaUs) / 1e6f, 1e-6f);
  }
}

// Times are in seconds and frames count from 1. The start frame is also the frame of the first
// write.
struct TimingCase {
  float delay, duration;
  int startFrame, completeFrame;
};

// A delay of 0.1 s ends on frame 6, and 0.5 s more makes 30 further frames, so completion falls on
// frame 36. With no duration, start and completion share a frame: frame 1 without a delay, frame
// 15 after 0.25 s.
TEST(TweenFrameTest, DelayCountsFirstAndCompletionLandsOnTheExactFrame) {
  // At 60 fps n frames last exactly n/60 s, so these are exact frame numbers.
  const TimingCase cases[] = {
      {0, 0.5f, 1, 30}, {0.1f, 0.5f, 6, 36}, {0, 0, 1, 1}, {0.25f, 0, 15, 15}, {0.25f, 0.25f, 15, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " duration " << c.duration);
    Frames frames;
    engine::Runtime& local = frames.rt;
    int started = -1, completed = -1, firstWrite = -1;
    float last = -1;
    Tween t = tw::Value(0, 1, c.duration, [&](float v) {
                if (firstWrite < 0) firstWrite = Time::FrameCount();
                last = v;
              })
                  .SetDelay(c.delay)
                  .OnStart([&] { started = Time::FrameCount(); })
                  .OnComplete([&] { completed = Time::FrameCount(); });
    // Stops at completion, or after 60 frames if it does not come, in which case completed stays
    // -1 and the checks fail.
    for (int i = 0; i < 60 && completed < 0; ++i) local.Step();
    EXPECT_EQ(started, c.startFrame);
    EXPECT_EQ(firstWrite, c.startFrame);  // nothing is written during the delay
    EXPECT_EQ(completed, c.completeFrame);
    // Holds for the tweens without duration too: they still write their end value once.
    EXPECT_EQ(last, 1.0f);
  }
}

// The object is moved after 3 of the 6 frames of delay. The relative step of 1 is added to the 5
// found when the delay ends. Had the start been read at creation, the result would be 3.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Entity& e = Entity::Create("Chip");
  e.GetTransform().SetLocalPosition({2, 0, 0});
  Tween t = tw::LocalMove(e.GetTransform(), {1, 0, 0}, 0.25f).SetRelative().SetDelay(0.1f);
  Steps(3);
  e.GetTransform().SetLocalPosition({5, 0, 0});  // moved while the tween waits
  RunUntilDone(t);
  EXPECT_EQ(e.GetTransform().LocalPosition(), (Vec3{6, 0, 0}));
}

struct EndCase {
  const char* name;
  // Builds the objects and the tween; returns a check of the end state.
  std::function<std::function<void()>(Tween&)> make;
};

TEST_F(TweenTest, EveryTargetLandsExactlyOnItsEndValue) {
  // Awkward values and overshooting eases: a plain lerp to the end misses by an ulp.
  const EndCase cases[] = {
      {"Move at a root",
       [](Tween& t) {
         auto& tr = Entity::Create("A").GetTransform();
         tr.SetPosition({0.1f, 0.2f, 0.3f});
         t = tw::Move(tr, {0.7f, -0.3f, 0.9f}, 0.3f).SetEase(Ease::OutBack);
         return [&tr] { EXPECT_EQ(tr.Position(), (Vec3{0.7f, -0.3f, 0.9f})); };
       }},
      {"Move under a rotated, scaled parent",
       [](Tween& t) {
         auto& parent = Entity::Create("P").GetTransform();
         parent.SetLocalPosition({3, 1, 0});
         parent.SetLocalEuler({0, 0, 30});
         parent.SetLocalScale({2, 0.5f, 1});
         auto& tr = Entity::Create("C", &parent).GetTransform();
         t = tw::Move(tr, {0.7f, -0.3f, 0}, 0.3f);
         // Compared within a tolerance, since a world position under a turned and scaled parent is
         // converted to local space and back, which rounds.
         return [&tr] { EXPECT_TRUE(engine::NearlyEqual(tr.Position(), {0.7f, -0.3f, 0}, 1e-5f)); };
       }},
      {"LocalMove",
       [](Tween& t) {
         auto& parent = Entity::Create("P").GetTransform();
         parent.SetLocalPosition({3, 1, 0});
         auto& tr = Entity::Create("C", &parent).GetTransform();
         tr.SetLocalPosition({0.1f, 0.1f, 0.1f});
         t = tw::LocalMove(tr, {0.3f, 0.7f, -0.1f}, 0.3f).SetEase(Ease::InOutBack);
         return [&tr] { EXPECT_EQ(tr.LocalPosition(), (Vec3{0.3f, 0.7f, -0.1f})); };
       }},
      {"MoveX keeps y and z",
       [](Tween& t) {
         auto& tr = Entity::Create("A").GetTransform();
         tr.SetPosition({0.1f, 0.2f, 0.3f});
         t = tw::MoveX(tr, 0.7f, 0.3f);
         return [&tr] { EXPECT_EQ(tr.Position(), (Vec3{0.7f, 0.2f, 0.3f})); };
       }},
      {"LocalMoveY keeps x and z",
       [](Tween& t) {
         auto& tr = Entity::Create("A").GetTransform();
         tr.SetLocalPosition({0.1f, 0.2f, 0.3f});
         t = tw::LocalMoveY(tr, -0.7f, 0.3f);
         return [&tr] { EXPECT_EQ(tr.LocalPosition(), (Vec3{0.1f, -0.7f, 0.3f})); };
       }},
      {"Scale",
       [](Tween& t) {
         auto& tr = Entity::Create("A").GetTransform();
         t = tw::Scale(tr, 0.3f, 0.3f).SetEase(Ease::OutBounce);
         return [&tr] { EXPECT_EQ(tr.LocalScale(), (Vec3{0.3f, 0.3f, 0.3f})); };
       }},
      {"ScaleFrom returns to the scale it had",
       [](Tween& t) {
         auto& tr = Entity::Create("A").GetTransform();
         tr.SetLocalScale({0.7f, 1.1f, 1});
         // The end value here is the scale found at the call, and 0.1 is where it starts.
         t = tw::ScaleFrom(tr, 0.1f, 0.3f);
         return [&tr] { EXPECT_EQ(tr.LocalScale(), (Vec3{0.7f, 1.1f, 1})); };
       }},
      {"SizeDelta",
       [](Tween& t) {
         auto* rect = Entity::Create("R", nullptr, true).GetRectTransform();
         t = tw::SizeDelta(*rect, {33.3f, 0.7f}, 0.3f);
         return [rect] { EXPECT_EQ(rect->SizeDelta(), (engine::Vec2{33.3f, 0.7f})); };
       }},
      {"AnchoredPosition",
       [](Tween& t) {
         auto* rect = Entity::Create("R", nullptr, true).GetRectTransform();
         t = tw::AnchoredPosition(*rect, {-12.1f, 0.3f}, 0.3f).SetEase(Ease::OutBack);
         return [rect] { EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{-12.1f, 0.3f})); };
       }},
      {"Property<int>",
       [](Tween& t) {
         auto v = std::make_shared<int>(3);
         // OutBack runs past its target before it settles, so the integer goes beyond 17 on the
         // way and still has to finish on it.
         t = tw::Property([v] { return *v; }, [v](int x) { *v = x; }, 17, 0.3f).SetEase(Ease::OutBack);
         return [v] { EXPECT_EQ(*v, 17); };
       }},
      {"Property<int64>",
       [](Tween& t) {
         // At this size neighbouring floats are 1024 apart, so a value that went through a float
         // could not end in 7. The end must be written as the integer that was given.
         auto v = std::make_shared<std::int64_t>(10'000'000'000);
         t = tw::Property([v] { return *v; }, [v](std::int64_t x) { *v = x; }, std::int64_t{10'000'000'007}, 0.3f);
         return [v] { EXPECT_EQ(*v, 10'000'000'007); };
       }},
      {"Property<double>",
       [](Tween& t) {
         auto v = std::make_shared<double>(0.1);
         // The end is the double 0.3, which differs from 0.3f, so narrowing it to a float would
         // fail the exact comparison.
         t = tw::Property([v] { return *v; }, [v](double x) { *v = x; }, 0.3, 0.3f).SetEase(Ease::InOutSine);
         return [v] { EXPECT_EQ(*v, 0.3); };
       }},
      {"Property<Color>",
       [](Tween& t) {
         auto v = std::make_shared<engine::Color>(0.1f, 0.2f, 0.3f, 1.0f);
         engine::Color end{0.7f, 0.3f, 0.9f, 0.3f};
         t = tw::Color([v] { return *v; }, [v](engine::Color c) { *v = c; }, end, 0.3f);
         return [v, end] { EXPECT_EQ(*v, end); };
       }},
      {"Value",
       [](Tween& t) {
         auto v = std::make_shared<float>(0);
         t = tw::Value(0.1f, 0.3f, 0.3f, [v](float x) { *v = x; }).SetEase(Ease::InBack);
         return [v] { EXPECT_EQ(*v, 0.3f); };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tween t;
    auto check = c.make(t);
    // Stops the whole test if a tween does not finish, as the check of its end state would then
    // mean nothing.
    ASSERT_NE(RunUntilDone(t), -1);
    check();
  }
}

struct PingPongCase {
  int loops;
  float endValue;
};

// A pass is 30 frames. After 10 of them a forward pass shows 1/3 and a backward one 2/3. An even
// number of passes therefore ends at 0, back at the start, and an odd number at 1. The step
// callback fires at the end of every pass, the last one included.
TEST(TweenFrameTest, PingPongPassesAlternateDirection) {
  // Pass 1 runs forwards, pass 2 backwards, pass 3 forwards again...
  const PingPongCase cases[] = {{1, 1.0f}, {2, 0.0f}, {3, 1.0f}, {4, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loops << " loops");
    Frames frames;
    engine::Runtime& local = frames.rt;
    Recorded r = RecordValue(0.5f);
    int steps = 0, completed = -1;
    r.tween.SetLoops(c.loops, LoopType::PingPong)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { completed = Time::FrameCount(); });
    for (int pass = 0; pass < c.loops; ++pass) {
      for (int i = 0; i < 10; ++i) local.Step();
      // A third of the way into the pass, in its direction.
      EXPECT_NEAR(r.Last(), pass % 2 == 0 ? 1.0f / 3 : 2.0f / 3, 1e-5f) << "pass " << pass + 1;
      // Finishes the pass, so that the next turn of the loop begins exactly on a boundary.
      for (int i = 0; i < 20; ++i) local.Step();
    }
    EXPECT_EQ(r.Last(), c.endValue);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completed, 30 * c.loops);
  }
}

TEST(TweenFrameTest, EveryFrameShowsItsPlaceInItsPassAndUpdatesOnce) {
  // A tween of 10 frames, written each frame it moves; most of those frames step inside a pass, the
  // others start one, end one or the tween, or are changed by the tween's own update callback.
  struct Case {
    const char* name;
    // Changes the tween before the first frame. It is also given the update counter, for setups
    // that install an update callback of their own.
    std::function<void(Tween&, int&)> setup;
    // How many frames to step. In the cases that end, this goes past the end, to show that the
    // value then stays put and no more updates arrive.
    int frames;
    // The value shown after frame f (1-based; -1 before the first write).
    std::function<float(int)> valueAfter;
    int updates;
    bool activeAfter = false;
  };
  // Frame 4 gives 0.4, and from frame 10 on the value stays 1.
  const auto forward = [](int f) { return static_cast<float>(std::min(f, 10)) / 10; };
  const auto pingPong = [](int f) {
    // Finds the pass, counted from 0, and the frame within it, counted from 1. Frame 10 is frame
    // 10 of pass 0 and shows 1. Frame 11 is frame 1 of pass 1 and shows 0.9, and frame 20 is back
    // at 0.
    const int pass = (f - 1) / 10, in = (f - 1) % 10 + 1;
    return pass % 2 == 0 ? static_cast<float>(in) / 10 : static_cast<float>(10 - in) / 10;
  };
  // The update callback counts, and on the fourth frame does `act` to its own tween.
  const auto onFourth = [](std::function<void(const Tween&)> act) {
    return [act](Tween& t, int& updates) {
      // Copies the handle, since t is a reference to a variable of the test loop and the callback
      // is kept by the tween itself.
      Tween self = t;
      t.OnUpdate([self, act, &updates] {
        ++updates;
        // Compares with the frame count of the runtime, which works because each case starts its
        // own.
        if (Time::FrameCount() == 4) act(self);
      });
    };
  };
  const Case cases[] = {
      {"one pass", [](Tween&, int&) {}, 14, forward, 10},
      {"two passes from the start", [](Tween& t, int&) { t.SetLoops(2, LoopType::Restart); }, 22,
       [](int f) { return static_cast<float>((std::min(f, 20) - 1) % 10 + 1) / 10; }, 21},
      {"two passes there and back", [](Tween& t, int&) { t.SetLoops(2, LoopType::PingPong); }, 22,
       [pingPong](int f) { return pingPong(std::min(f, 20)); }, 21},
      {"endless passes there and back", [](Tween& t, int&) { t.SetLoops(-1, LoopType::PingPong); }, 35, pingPong, 35,
       true},
      {"a delay of four frames", [](Tween& t, int&) { t.SetDelay(4.0f / 60); }, 16,
       [](int f) { return f < 4 ? -1.0f : static_cast<float>(std::min(f - 4, 10)) / 10; }, 12},
      {"completed by its update on the fourth frame", onFourth([](const Tween& self) { self.Complete(); }), 8,
       [](int f) { return f < 4 ? static_cast<float>(f) / 10 : 1.0f; }, 5},
      {"restarted by its update on the fourth frame", onFourth([](const Tween& self) { self.Restart(); }), 16,
       [](int f) { return f < 4 ? static_cast<float>(f) / 10 : static_cast<float>(std::min(f - 4, 10)) / 10; }, 15},
      {"killed by its update on the fourth frame", onFourth([](const Tween& self) { self.Kill(); }), 8,
       [](int f) { return static_cast<float>(std::min(f, 4)) / 10; }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    Recorded r = RecordValue(10.0f / 60);
    int updates = 0;
    // Setting an update callback replaces the one before. The setups that install their own
    // therefore count again themselves, and no frame is counted twice.
    r.tween.OnUpdate([&updates] { ++updates; });
    c.setup(r.tween, updates);
    for (int f = 1; f <= c.frames; ++f) {
      frames.rt.Step();
      EXPECT_NEAR(r.Last(), c.valueAfter(f), 1e-5f) << "after frame " << f;
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(r.tween.IsActive(), c.activeAfter);
    // The endless case is still running here. Killing it ends its callback before the counter it
    // refers to goes out of scope.
    r.tween.Kill();
  }
}

// Frame 30 shows the end of the first pass, not the start of the second, so the value 1 is seen.
// Frame 31 is already one step into the next pass and shows 1/30. Three passes of 30 frames end on
// frame 90.
TEST_F(TweenTest, RestartLoopsBeginEachPassAtTheStart) {
  Recorded r = RecordValue(0.5f);
  int steps = 0;
  r.tween.SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
  Steps(30);
  EXPECT_EQ(r.Last(), 1.0f);
  EXPECT_EQ(steps, 1);
  Steps(1);
  EXPECT_NEAR(r.Last(), 1.0f / 30, 1e-5f);
  EXPECT_EQ(RunUntilDone(r.tween), 90);
  EXPECT_EQ(r.Last(), 1.0f);
  EXPECT_EQ(steps, 3);
}

// After 310 frames ten passes are complete and the eleventh is a third done. Complete has no last
// pass to jump to, so it finishes the current one, which raises the count to 11. The duration of
// an endless tween reads as infinity.
TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfThePass) {
  Recorded r = RecordValue(0.5f);
  r.tween.SetLoops(-1);
  Steps(310);
  EXPECT_FALSE(r.tween.IsDone());
  EXPECT_EQ(r.tween.CompletedLoops(), 10);
  EXPECT_TRUE(std::isinf(r.tween.Duration()));
  r.tween.Complete();
  EXPECT_TRUE(r.tween.IsDone());
  EXPECT_EQ(r.Last(), 1.0f);
  EXPECT_EQ(r.tween.CompletedLoops(), 11);
}

// The step callback fires for the last pass as well, ahead of completion. The kill callback also
// comes at a natural end, as the very last event, and not just after a call to Kill.
TEST_F(TweenTest, CallbacksFireInLifecycleOrder) {
  std::vector<std::string> events;
  Tween t = tw::Value(0, 1, 0.1f, [](float) {})
                .SetLoops(2)
                .OnStart([&] { events.push_back("start"); })
                .OnStepComplete([&] { events.push_back("step"); })
                .OnComplete([&] { events.push_back("complete"); })
                .OnKill([&] { events.push_back("kill"); });
  RunUntilDone(t);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
  Recorded scaled = RecordValue(1.0f);
  Recorded unscaled = RecordValue(1.0f);
  unscaled.tween.SetUnscaled();
  Steps(6);
  const float before = scaled.Last();
  Time::SetScale(0);
  Steps(12);
  EXPECT_EQ(scaled.Last(), before);
  // 6 frames before the scale changed and 12 after it all count for the unscaled tween.
  EXPECT_NEAR(unscaled.Last(), 18.0f / 60, 1e-5f);
  Time::SetScale(1);
  Steps(1);
  EXPECT_GT(scaled.Last(), before);
}

// The pause adds its own length: 10 frames of play, 30 of standing still and the remaining 20 end
// on frame 60. Comparing the number of writes also rules out that the same value is written over
// and over during the pause.
TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Recorded r = RecordValue(0.5f);
  Steps(10);
  r.tween.Pause();
  EXPECT_FALSE(r.tween.IsPlaying());
  const size_t writes = r.values->size();
  Steps(30);
  EXPECT_EQ(r.values->size(), writes);
  r.tween.Play();
  EXPECT_EQ(RunUntilDone(r.tween), 60);
}

enum class Death { Destroy, DestroyComponent, Despawn };
struct DeathCase {
  const char* name;
  Death death;
};

TEST_F(TweenTest, DeadTargetKillsTheTweenSilently) {
  const DeathCase cases[] = {
      {"entity destroyed", Death::Destroy},
      {"target component destroyed", Death::DestroyComponent},
      // A despawn retires the handles of the pooled entity.
      {"entity despawned", Death::Despawn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = Entity::Create("Chip");
    auto& probe = e.AddComponent<tweentest::Probe>();
    int updates = 0, completes = 0, kills = 0, writes = 0;
    // The component case needs a tween that belongs to the probe, so it passes the probe as the
    // target of a plain value tween. In the other cases the transform is the target.
    Tween t = c.death == Death::DestroyComponent
                  ? tw::Value(0, 1, 0.5f, [&](float) { ++writes; }, &probe)
                  : tw::LocalMove(e.GetTransform(), {1, 0, 0}, 0.5f);
    t.OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Steps(5);
    switch (c.death) {
      case Death::Destroy: engine::Object::Destroy(&e); break;
      case Death::DestroyComponent: engine::Object::Destroy(&probe); break;
      // Retires the existing handles to the entity without destroying it, which is what the tween
      // must notice.
      case Death::Despawn: engine::ObjectTable::Get().BumpIncarnation(e.TableIndex()); break;
    }
    // Leaves time for the destruction to take effect and for the tween to find its target gone.
    Steps(2);
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(t.IsActive());
    const int updatesAtDeath = updates;
    Steps(40);
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_EQ(completes, 0);
    // Not even the kill callback runs. A target that dies differs in this from a call to Kill,
    // where it does run.
    EXPECT_EQ(kills, 0);
    // Five frames ran while the target was alive, and at most one more update may slip in before
    // its death is noticed.
    EXPECT_LE(updates, 6);
  }
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfTheTargetAndNothingElse) {
  Entity& a = Entity::Create("A");
  Entity& b = Entity::Create("B");
  auto& probe = a.AddComponent<tweentest::Probe>();
  Tween moveA = tw::LocalMove(a.GetTransform(), {1, 0, 0}, 0.5f);
  Tween scaleA = tw::Scale(a.GetTransform(), 2.0f, 0.5f);
  Tween valueA = tw::Value(0, 1, 0.5f, [](float) {}, &probe);
  Tween moveB = tw::LocalMove(b.GetTransform(), {1, 0, 0}, 0.5f);
  // This tween drives no object of its own. Naming b as its target is what makes the queries and
  // kills for b find it.
  Tween loose = tw::Value(0, 1, 0.5f, [](float) {}).SetTarget(&b);
  Steps(3);
  // By entity: tweens of its components count as its own.
  EXPECT_EQ(tw::KillAll(a), 3);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_FALSE(valueA.IsActive());
  EXPECT_TRUE(moveB.IsPlaying());
  EXPECT_TRUE(loose.IsPlaying());
  EXPECT_TRUE(tw::IsTweening(b));
  EXPECT_FALSE(tw::IsTweening(a));
  EXPECT_EQ(tw::KillAll(a), 0);
}

// Keep-alive lets a tween stay active after completing, so completing it is not enough here: the
// call must also kill it. Position, completion and kill callback are each checked, and each
// callback may run just once.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
  Entity& a = Entity::Create("A");
  int completes = 0, kills = 0;
  Tween t = tw::LocalMove(a.GetTransform(), {1, 2, 0}, 0.5f)
                .SetKeepAlive()
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
  Steps(3);
  EXPECT_EQ(tw::KillAll(a.GetTransform(), /*complete*/ true), 1);
  EXPECT_EQ(a.GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillByIdAndBySubtree) {
  Entity& root = Entity::Create("Board");
  Entity& child = Entity::Create("Chip", &root.GetTransform());
  Entity& other = Entity::Create("Other");
  Tween inTree = tw::LocalMove(child.GetTransform(), {1, 0, 0}, 0.5f);
  Tween outside = tw::LocalMove(other.GetTransform(), {1, 0, 0}, 0.5f).SetId("hud");
  Tween idOnly = tw::Value(0, 1, 0.5f, [](float) {}).SetId("hud");
  // The kill by subtree reaches the child through the parent's transform, although the tween's
  // target is not the root itself.
  EXPECT_EQ(tw::KillAllInTree(root), 1);
  EXPECT_FALSE(inTree.IsActive());
  EXPECT_TRUE(outside.IsActive());
  // An id matches whether or not the tween has an object as its target, so both are counted.
  EXPECT_EQ(tw::KillById("hud"), 2);
  EXPECT_FALSE(outside.IsActive());
  EXPECT_FALSE(idOnly.IsActive());
}

// Both tweens are done at frame 30, but just the kept one is still active, so IsDone and IsActive
// can be true together. Restart writes the start value at once, without waiting for a frame, and
// the second run ends on frame 60. For the other tween Restart has no effect and its last value
// stays 1.
TEST_F(TweenTest, KeepAliveTweenCanBeRestartedAfterFinishing) {
  Recorded kept = RecordValue(0.5f);
  kept.tween.SetKeepAlive();
  Recorded gone = RecordValue(0.5f);
  Steps(30);
  ASSERT_TRUE(kept.tween.IsDone());
  EXPECT_TRUE(kept.tween.IsActive());
  EXPECT_FALSE(gone.tween.IsActive());

  kept.tween.Restart();
  gone.tween.Restart();
  EXPECT_EQ(kept.Last(), 0.0f);  // shown at its start at once
  EXPECT_FALSE(kept.tween.IsDone());
  EXPECT_EQ(gone.Last(), 1.0f);
  EXPECT_EQ(RunUntilDone(kept.tween), 60);
  EXPECT_EQ(kept.Last(), 1.0f);
  EXPECT_EQ(gone.Last(), 1.0f);
}

TEST_F(TweenTest, CallbacksMayRestartOrKillTheirOwnTween) {
  int completes = 0;
  Tween again = tw::Value(0, 1, 0.25f, [](float) {});
  // The callback holds its own copy of the handle and restarts the tween from within its
  // completion. Three runs of 15 frames end at frame 45, inside the 60 that are stepped, and the
  // third completion lets the tween end.
  again.OnComplete([&completes, again] {
    if (++completes < 3) again.Restart();
  });
  int writesAfterKill = 0;
  bool killed = false;
  Tween self = tw::Value(0, 1, 0.5f, [&](float) { writesAfterKill += killed ? 1 : 0; });
  self.OnUpdate([&killed, self] {
    if (Time::FrameCount() == 4) {
      // Set before the call, so that a value written by Kill itself would be counted as well.
      killed = true;
      self.Kill();
    }
  });
  Steps(60);
  EXPECT_EQ(completes, 3);
  EXPECT_FALSE(again.IsActive());
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(writesAfterKill, 0);
}

// Takes the handle by value, as the routine stays suspended for many frames. The results go out
// through pointers to variables that must live until the routine has resumed.
Routine AwaitTween(Tween t, int* frame, Phase* phase) {
  co_await t;
  *frame = Time::FrameCount();
  *phase = engine::Runtime::Current().CurrentPhase();
}

// Routines run before tweens within a frame. A tween that completes in frame 30 therefore wakes
// its routine in frame 31, while one killed between frames 5 and 6 wakes it in frame 6. Being
// killed ends the wait just as completing does.
TEST(TweenFrameTest, RoutineAwaitingATweenResumesInTheRoutinePhaseAfterIt) {
  struct Case {
    const char* name;
    bool kill;
    int resumeFrame;
  };
  const Case cases[] = {{"completed in frame 30", false, 31}, {"killed after frame 5", true, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    engine::Runtime& local = frames.rt;
    Tween t = tw::Value(0, 1, 0.5f, [](float) {});
    int frame = -1;
    // Starts from a phase other than the expected one, so that a routine which did not resume
    // cannot pass the check.
    Phase phase = Phase::Platform;
    engine::MainScheduler().Start(AwaitTween(t, &frame, &phase));
    for (int i = 0; i < 40; ++i) {
      local.Step();
      if (c.kill && i == 4) t.Kill();
    }
    EXPECT_EQ(frame, c.resumeFrame);
    EXPECT_EQ(phase, Phase::Routines);
  }
}

// The callback throws in its first update. The exception must not leave the frame: it is logged
// with the tween's id and its message, that tween is killed, and the other one still finishes on
// frame 30.
TEST_F(TweenTest, ThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
  tweentest::LogCapture log;
  Tween bad = tw::Value(0, 1, 0.5f, [](float) {}).SetId("bad").OnUpdate([] { throw std::runtime_error("boom"); });
  Recorded good = RecordValue(0.5f);
  EXPECT_NO_THROW(Steps(2));
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(log.Contains("'bad'"));
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(RunUntilDone(good.tween), 30);
}

// At frame 30 the curve is at its middle key and gives 1, and at the end it gives 0. The tween
// completes normally although its last value is its start value.
TEST_F(TweenTest, CurveReplacesTheEase) {
  // There and back: the curve, not a straight ease, decides where the value ends.
  engine::AnimationCurve there({{0, 0}, {0.5f, 1}, {1, 0}}, engine::AnimationCurve::Interpolation::Linear);
  Recorded r = RecordValue(1.0f);
  r.tween.SetEase(there);
  Steps(30);
  EXPECT_NEAR(r.Last(), 1.0f, 1e-5f);
  RunUntilDone(r.tween);
  EXPECT_EQ(r.Last(), 0.0f);
}

// Calls on a handle without a tween may be chained and do nothing. The completion callback would
// fail the test if it ran, even through Complete. Reading as done means that code waiting for such
// a handle does not wait forever.
TEST_F(TweenTest, EmptyHandleIsInertAndReadsDone) {
  Tween none;
  none.SetDelay(1).SetLoops(3).OnComplete([] { FAIL(); });
  none.Kill();
  none.Restart();
  none.Complete();
  EXPECT_TRUE(none.IsDone());
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.Duration(), 0.0f);
}

}  // namespace
