/*
 * Places tweens, waits, callbacks and other sequences on a shared timeline and checks the frames
 * and the order in which they act. The sequence drives what it contains, so the tests control and
 * await the outer handle and then inspect the targets or the child handles. Frame numbers follow
 * from 60 frames a second, except where a test steps by a chosen number of microseconds to cross
 * several events at once. Contents have to be added before the sequence first advances.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTesting.h"
#include "engine/core/Entity.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"

namespace {

using engine::Ease;
using engine::Entity;
using engine::LoopType;
using engine::Sequence;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Vec3;
namespace tw = engine::tw;

class SequenceTest : public ::testing::Test {
 protected:
  void Steps(int n) { frames_.Steps(n); }
  // Gives the frame number at which the tween was done, counted from the start of the runtime and
  // not from this call: after 45 frames of stepping, a one-second timeline still yields 60.
  int RunUntilDone(const Tween& t) { return frames_.RunUntilDone(t); }
  Transform& NewTransform(const char* name = "Chip") { return Entity::Create(name).GetTransform(); }
  engine::Runtime& Rt() { return frames_.rt; }

 private:
  tweentest::Frames frames_;
};

// A linear value tween that notes the frames it starts and completes in.
struct Watched {
  // The callbacks of the tween keep a reference to this struct, so it must stay in place for as
  // long as the tween can run. A frame of -1 means the event has not happened.
  Tween tween;
  int started = -1, completed = -1;
};

// Stores the handle in w and also returns it, so that the call can be written straight into a
// sequence chain.
Tween Watch(Watched& w, float duration) {
  w.tween = tw::Value(0, 1, duration, [](float) {})
                .SetEase(Ease::Linear)
                .OnStart([&w] { w.started = Time::FrameCount(); })
                .OnComplete([&w] { w.completed = Time::FrameCount(); });
  return w.tween;
}

// Then starts at the end of what has been placed so far, With at the start of the entry before it,
// and At at a given time. So c begins at 0.5 s, after a and not after the shorter b, and ends at
// 1.0 s. Entry d runs from 0.1 to 0.35 s, frame 21, and e joins it until 0.2 s, frame 12.
TEST_F(SequenceTest, ThenAppendsWithJoinsAndAtInserts) {
  Watched a, b, c, d, e;
  Sequence seq = Sequence::Create();
  seq.Then(Watch(a, 0.5f)).With(Watch(b, 0.25f)).Then(Watch(c, 0.5f)).At(0.1f, Watch(d, 0.25f)).With(Watch(e, 0.1f));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  struct Expect {
    const char* name;
    const Watched& w;
    int started, completed;
  };
  // 60 fps: 0.1 s is frame 6, 0.25 s frame 15, 0.5 s frame 30.
  const Expect expected[] = {
      {"Then at 0", a, 1, 30},          {"With joins Then at 0", b, 1, 15},  {"Then after the longest", c, 30, 60},
      {"At 0.1", d, 6, 21},             {"With joins At at 0.1", e, 6, 12},
  };
  EXPECT_EQ(RunUntilDone(seq), 60);
  for (const auto& x : expected) {
    SCOPED_TRACE(x.name);
    EXPECT_EQ(x.w.started, x.started);
    EXPECT_EQ(x.w.completed, x.completed);
  }
}

TEST_F(SequenceTest, NestedDelayShiftsATweenAlongTheTimeline) {
  std::vector<int> writeFrames;
  Sequence seq = Sequence::Create();
  seq.At(0.25f, tw::Value(0, 1, 0.25f, [&](float) { writeFrames.push_back(Time::FrameCount()); }).SetDelay(0.1f));
  // The child's own delay counts towards the length: 0.25 + 0.1 + 0.25 s, which is 36 frames.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.6f);
  EXPECT_EQ(RunUntilDone(seq), 36);
  ASSERT_FALSE(writeFrames.empty());
  EXPECT_EQ(writeFrames.front(), 21);  // 0.35 s
  EXPECT_EQ(writeFrames.back(), 36);
}

// Both moves are created while x is 0. The second has to read its start when its turn comes,
// otherwise x would fall back to 0 and climb again during the second half.
TEST_F(SequenceTest, ChainedMovesOfOneObjectFollowOn) {
  Transform& t = NewTransform();
  Sequence seq = Sequence::Create();
  seq.Then(tw::LocalMove(t, {1, 0, 0}, 0.5f)).Then(tw::LocalMove(t, {1, 1, 0}, 0.5f));
  Steps(30);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 0, 0}));
  Steps(15);
  EXPECT_EQ(t.LocalPosition().x, 1.0f);  // the second move starts where the first ended
  EXPECT_GT(t.LocalPosition().y, 0.5f);
  EXPECT_EQ(RunUntilDone(seq), 60);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 1, 0}));
}

TEST_F(SequenceTest, CallbacksFireOnceInTimelineOrder) {
  struct Case {
    const char* name;
    bool oneLongFrame;
  };
  const Case cases[] = {{"frame by frame", false}, {"in one two-second frame", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string order;
    Sequence seq = Sequence::Create();
    // On the timeline a is at 0, d at 0.1 s, b at 0.25 s and c at 0.5 s. Although d is added last,
    // it fires second, because time decides and not the order of the calls.
    seq.Call([&] { order += "a"; })
        .Then(tw::Value(0, 1, 0.25f, [](float) {}))
        .Call([&] { order += "b"; })
        .Wait(0.25f)
        .Call([&] { order += "c"; })
        .CallAt(0.1f, [&] { order += "d"; })
        .OnComplete([&] { order += "."; });
    if (c.oneLongFrame) {
      // Raises the limit on a frame's delta, so that the two-second step passes the whole
      // half-second timeline in one go.
      Time::SetMaxDelta(10);
      Rt().StepMicros(2'000'000);
    } else {
      RunUntilDone(seq);
    }
    EXPECT_EQ(order, "adbc.");
    // Stepping on after the end shows that no callback fires a second time.
    Steps(30);
    EXPECT_EQ(order, "adbc.");
  }
}

// One pass lasts 30 frames. Frame 30 still shows the end of the first pass, and the rewind shows
// in frame 31, where the move is 1 of 15 frames in. The scale must be reset by then too, although
// its own turn in the second pass comes 15 frames later.
TEST_F(SequenceTest, RestartLoopsRewindAndReplayTheTimeline) {
  Transform& t = NewTransform();
  int calls = 0, steps = 0;
  Sequence seq = Sequence::Create();
  seq.Call([&] { ++calls; })
      .Then(tw::LocalMove(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear))
      .Then(tw::Scale(t, 2.0f, 0.25f))
      .SetLoops(2)
      .OnStepComplete([&] { ++steps; });
  Steps(30);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(calls, 1);
  Steps(1);
  // Both tweens went back to their starts before the second pass began, the later one too.
  EXPECT_NEAR(t.LocalPosition().x, 1.0f / 15, 1e-5f);
  EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(RunUntilDone(seq), 60);
  EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(steps, 2);
}

// Frame 38 is 8 frames into the way back, so the timeline stands at frame 22, which is 7 of 15
// frames into the second move. At frame 45 it is back on the boundary, and one frame later the
// first move is at 14/15. The callback at the boundary fires in both directions, in frames 15 and
// 45.
TEST_F(SequenceTest, PingPongPlaysTheTimelineBackwards) {
  Transform& t = NewTransform();
  std::vector<int> middleFrames;
  Sequence seq = Sequence::Create();
  seq.Then(tw::LocalMove(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear))
      .Then(tw::LocalMove(t, {1, 1, 0}, 0.25f).SetEase(Ease::Linear))
      .CallAt(0.25f, [&] { middleFrames.push_back(Time::FrameCount()); })
      .SetLoops(2, LoopType::PingPong);
  Steps(30);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 1, 0}));
  Steps(8);
  EXPECT_EQ(t.LocalPosition().x, 1.0f);
  EXPECT_NEAR(t.LocalPosition().y, 7.0f / 15, 1e-5f);
  Steps(7);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 0, 0}));
  // Backwards the earlier move has the last word once the timeline is back in its span.
  Steps(1);
  EXPECT_NEAR(t.LocalPosition().x, 14.0f / 15, 1e-5f);
  EXPECT_EQ(t.LocalPosition().y, 0.0f);
  EXPECT_EQ(RunUntilDone(seq), 60);
  EXPECT_EQ(t.LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(middleFrames, (std::vector<int>{15, 45}));
}

// On the way back one frame goes from 0.3 s to 0.2 s and touches both moves. The second is put
// back to its start, x = 1, and the first to x = 0.8. The first has to write last, or the object
// would show the wrong place for that frame.
TEST_F(SequenceTest, AFrameAcrossTwoMovesLeavesTheOneItEndsInInCharge) {
  Transform& t = NewTransform();
  Sequence seq = Sequence::Create();
  seq.Then(tw::LocalMove(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear))
      .Then(tw::LocalMove(t, {1, 1, 0}, 0.25f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::PingPong);
  // 0.1 s frames cross the 0.25 s boundary, forwards at 0.3 s and backwards at 0.8 s.
  const Vec3 expected[] = {{0.4f, 0, 0}, {0.8f, 0, 0}, {1, 0.2f, 0}, {1, 0.6f, 0}, {1, 1, 0},
                           {1, 0.6f, 0}, {1, 0.2f, 0}, {0.8f, 0, 0}, {0.4f, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 10; ++i) {
    Rt().StepMicros(100'000);
    EXPECT_TRUE(engine::NearlyEqual(t.LocalPosition(), expected[i], 1e-5f))
        << "frame " << i + 1 << ": " << t.LocalPosition().x << ", " << t.LocalPosition().y;
  }
  EXPECT_TRUE(seq.IsDone());
}

TEST_F(SequenceTest, NestedTweenIsAdvancedOnlyByItsSequence) {
  tweentest::LogCapture log;
  Transform& t = NewTransform();
  Tween child = tw::LocalMove(t, {1, 0, 0}, 0.25f);
  Sequence seq = Sequence::Create();
  // The pause acts on the sequence, as Then returns the sequence and not the child. The child
  // standing still for 20 frames shows that nothing else advances it.
  seq.Then(child).Pause();
  Steps(20);
  EXPECT_EQ(t.LocalPosition(), (Vec3{0, 0, 0}));
  // Killing a child directly is refused with a log message, and the child stays active and plays
  // once its sequence resumes.
  child.Kill();
  EXPECT_TRUE(log.Contains("belongs to a sequence"));
  EXPECT_TRUE(child.IsActive());
  seq.Play();
  RunUntilDone(seq);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 0, 0}));
  EXPECT_TRUE(child.IsDone());
}

TEST_F(SequenceTest, DeadTargetOfANestedTweenSkipsOnlyThatTween) {
  Entity& a = Entity::Create("A");
  Transform& b = NewTransform("B");
  int done = 0;
  Sequence seq = Sequence::Create();
  seq.Then(tw::LocalMove(a.GetTransform(), {1, 0, 0}, 0.5f))
      .With(tw::LocalMove(b, {2, 0, 0}, 0.5f))
      .OnComplete([&] { ++done; });
  Steps(5);
  engine::Object::Destroy(&a);
  // The loss of one target leaves the length of the timeline alone: the other move lands on frame
  // 30 as planned and the sequence still completes.
  EXPECT_EQ(RunUntilDone(seq), 30);
  EXPECT_EQ(b.LocalPosition(), (Vec3{2, 0, 0}));
  EXPECT_EQ(done, 1);
}

// The callback y, at the end of the inner sequence, and z, right after it in the outer one, fall
// on the same moment, and y must come first. Looping the outer sequence replays the inner one with
// its callbacks, 15 frames a pass.
TEST_F(SequenceTest, NestedSequencesKeepTheirCallbacksInOrder) {
  std::string order;
  Sequence inner = Sequence::Create();
  inner.Call([&] { order += "x"; }).Then(tw::Value(0, 1, 0.25f, [](float) {})).Call([&] { order += "y"; });
  Sequence outer = Sequence::Create();
  outer.Call([&] { order += "w"; }).Then(inner).Call([&] { order += "z"; }).SetLoops(2);
  EXPECT_EQ(RunUntilDone(outer), 30);
  EXPECT_EQ(order, "wxyzwxyz");
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineAtOnce) {
  Transform& t = NewTransform();
  std::string order;
  Sequence seq = Sequence::Create();
  seq.Call([&] { order += "a"; })
      .Then(tw::LocalMove(t, {1, 0, 0}, 0.25f))
      .Call([&] { order += "b"; })
      .Then(tw::LocalMove(t, {1, 1, 0}, 0.25f))
      .Call([&] { order += "c"; });
  Steps(2);
  // Callback a has already fired and must not repeat. The rest fires in timeline order, and the
  // second move has the last word on the position.
  seq.Complete();
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 1, 0}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsWhatItOwns) {
  Transform& t = NewTransform();
  Tween child = tw::LocalMove(t, {1, 0, 0}, 0.5f);
  Sequence seq = Sequence::Create();
  seq.Then(child);
  Steps(5);
  // Killing stops the move where it is, without a jump to the end, so this position must still
  // hold ten frames later.
  const Vec3 at = t.LocalPosition();
  seq.Kill();
  Steps(10);
  EXPECT_TRUE(child.IsDone());
  EXPECT_EQ(t.LocalPosition(), at);
}

TEST_F(SequenceTest, NestedHandleOutlivesItsFinishedSequence) {
  Tween child = tw::Value(0, 1, 0.1f, [](float) {});
  {
    Sequence seq = Sequence::Create();
    seq.Then(child);
  }
  Steps(10);  // the sequence finishes and the manager lets go of it
  EXPECT_TRUE(child.IsDone());
  // Kill and Restart on the handle of a child whose sequence has gone must do nothing, and above
  // all not bring it back to life.
  child.Kill();
  child.Restart();
  EXPECT_FALSE(child.IsActive());
}

// The timeline closes with the first advance, so both Then and Wait are refused and the duration
// stays 0.25 s. The late tween is created after frame 1, first moves in frame 2 and ends in frame
// 16.
TEST_F(SequenceTest, ContentsAreFixedOnceStarted) {
  tweentest::LogCapture log;
  Sequence seq = Sequence::Create();
  seq.Then(tw::Value(0, 1, 0.25f, [](float) {}));
  Steps(1);
  Tween late = tw::Value(0, 1, 0.25f, [](float) {});
  seq.Then(late).Wait(1);
  EXPECT_TRUE(log.Contains("cannot change"));
  EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
  EXPECT_EQ(RunUntilDone(late), 16);  // refused, so it runs on its own
}

// The child is linear, so v shows the eased position of the timeline itself. After 30 frames of
// delay and 30 of play the timeline is halfway, and InQuad turns 0.5 into 0.25.
TEST_F(SequenceTest, DelayAndEaseApplyToTheWholeTimeline) {
  float v = 0;
  Sequence seq = Sequence::Create();
  seq.Then(tw::Value(0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear)).SetDelay(0.5f).SetEase(Ease::InQuad);
  Steps(30);
  EXPECT_EQ(v, 0.0f);
  Steps(30);
  EXPECT_NEAR(v, 0.25f, 1e-5f);
  EXPECT_EQ(RunUntilDone(seq), 90);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(SequenceTest, CallbacksOnlySequenceFinishesInItsFirstFrame) {
  std::string order;
  Sequence seq = Sequence::Create();
  seq.Call([&] { order += "a"; }).Call([&] { order += "b"; });
  EXPECT_EQ(RunUntilDone(seq), 1);
  EXPECT_EQ(order, "ab");
}

}  // namespace
