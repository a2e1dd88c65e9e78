/*
 * Drives coroutines by hand through the main and level schedulers and checks in which frame they
 * resume and what ends them. A test makes a Runtime, starts small routines that write to counters,
 * logs or frame numbers through pointers, then calls Step once per frame and compares. A routine's
 * first step runs inside Start, so a counter raised before the first wait already reads 1 when no
 * frame has passed. The waits covered are frames, scaled and real seconds, predicates, fixed
 * steps, child routines and async operations; the endings are completion, exceptions, handles,
 * owners, dead watches and StopAll.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/BusyCounter.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
};

// The frame number is written after the wait, so a caller that starts it at -1 can tell "still
// waiting" from any real frame.
Routine WaitSecondsThenMark(float s, int* resumedFrame) {
  co_await Seconds{s};
  *resumedFrame = Time::FrameCount();
}

struct SecondsCase {
  int fps;
  float seconds;
  int expectedFrames;
};

class SecondsWait : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsWait, ResumesOnTheFirstFrameAtOrPastTheDeadline) {
  Runtime rt;
  Time::SetTargetFrameRate(GetParam().fps);
  int resumed = -1;
  MainScheduler().Start(WaitSecondsThenMark(GetParam().seconds, &resumed));
  // The bound of 200 frames turns a wait that never ends into a failed comparison with -1 instead
  // of a hang; the longest case needs 60.
  for (int i = 0; i < 200 && resumed < 0; ++i) rt.Step();
  EXPECT_EQ(resumed, GetParam().expectedFrames);
}

// The expected frame is seconds times frame rate: 0.5 s at 60 gives 30, at 50 gives 25. 0.1f is
// slightly more than a tenth, yet must not slip to a seventh frame at 60. A wait of zero still
// suspends, so it resumes in frame 1, not inside Start.
INSTANTIATE_TEST_SUITE_P(FrameRates, SecondsWait,
                         ::testing::Values(SecondsCase{60, 0.5f, 30}, SecondsCase{50, 0.5f, 25},
                                           SecondsCase{60, 0.1f, 6}, SecondsCase{50, 0.1f, 5},
                                           SecondsCase{60, 0.0f, 1}, SecondsCase{60, 1.0f, 60}));

Routine Steps(std::vector<std::string>* log) {
  log->push_back("first");
  co_await NextFrame{};
  log->push_back("second");
  co_await NextFrame{};
  log->push_back("third");
}

TEST(RoutineStart, FirstStepRunsInsideStartThenOneStepPerFrame) {
  Runtime rt;
  std::vector<std::string> log;
  auto h = MainScheduler().Start(Steps(&log));
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_TRUE(h.IsRunning());
  rt.Step();
  EXPECT_EQ(log.size(), 2u);
  rt.Step();
  EXPECT_EQ(log.size(), 3u);
  // "third" is logged after the last wait, so the same Step that logs it also runs the routine to
  // its end.
  EXPECT_FALSE(h.IsRunning());
}

Routine Child(std::vector<std::string>* log) {
  log->push_back("child-start");
  co_await NextFrame{};
  log->push_back("child-end");
}

Routine Parent(std::vector<std::string>* log) {
  log->push_back("parent-start");
  co_await Child(log);
  log->push_back("parent-after-child");
}

TEST(RoutineStart, ChildRoutineRunsInlineAndResumesParentAtOnce) {
  Runtime rt;
  std::vector<std::string> log;
  MainScheduler().Start(Parent(&log));
  // Start runs through the parent into the child and returns at the child's first wait; awaiting a
  // child costs no frame of its own.
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-after-child"}));
}

Routine Throws(int* after) {
  co_await NextFrame{};
  throw std::runtime_error("boom");
  ++*after;
}

Routine CatchesChild(std::string* caught) {
  try {
    // The null pointer is never dereferenced, because the throw comes before the increment.
    co_await Throws(nullptr);
  } catch (const std::exception& e) {
    *caught = e.what();
  }
}

TEST(RoutineErrors, ExceptionEndsTheRoutineIsLoggedAndTheFrameGoesOn) {
  Runtime rt;
  std::vector<std::string> errors;
  // The sink captures the local vector by reference, so the old sink goes back before the ASSERT
  // below, which can leave the test early.
  auto old = SetLogSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  int after = 0;
  std::vector<std::string> log;
  auto bad = MainScheduler().Start(Throws(&after));
  // Started after the failing routine, so it comes later in the pass. It logs "first" inside Start
  // and "second" in the Step; a log of one entry would mean the exception had cut the pass short.
  MainScheduler().Start(Steps(&log));
  rt.Step();
  SetLogSink(old);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_EQ(after, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_EQ(log.size(), 2u) << "a routine after the failing one still ran this frame";
}

TEST(RoutineErrors, ChildExceptionPropagatesToAwaitingParent) {
  Runtime rt;
  std::string caught;
  MainScheduler().Start(CatchesChild(&caught));
  rt.Step();
  EXPECT_EQ(caught, "boom");
}

Routine Counter(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

// The count reads 1 after Start and 2 after the next frame. StopAll is called while this routine's
// own frame is executing, so the frame has to stay alive until the step reaches its next wait.
Routine StopAllFromInside(int* n) {
  ++*n;
  co_await NextFrame{};
  LevelScheduler().StopAll();
  ++*n;  // the step that called StopAll finishes
  co_await NextFrame{};
  ++*n;  // never reached
}

TEST(LevelSchedulerStopAll, FromInsideARoutineNoStepIsCutAndLaterStartsSurvive) {
  Runtime rt;
  int a = 0, b = 0, c = 0, late = 0;
  LevelScheduler().Start(Counter(&a));
  LevelScheduler().Start(StopAllFromInside(&b));
  LevelScheduler().Start(Counter(&c));  // after the stopper in start order: its resume is skipped
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 1);
  rt.Step();
  EXPECT_EQ(a, 2) << "resumed before the stopper in the same pass";
  EXPECT_EQ(b, 2) << "the stopping step ran to its end";
  EXPECT_EQ(c, 1) << "the rest of the pass is skipped";
  LevelScheduler().Start(Counter(&late));
  for (int i = 0; i < 3; ++i) rt.Step();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 1);
  // One tick inside Start plus three frames makes 4.
  EXPECT_EQ(late, 4) << "a routine started after StopAll runs normally";
  // The three stopped routines must have left the scheduler, not merely stopped resuming.
  EXPECT_EQ(LevelScheduler().Count(), 1);
}

struct Owner : Component {
  int ticks = 0;
  RoutineHandle handle;
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

enum class StopBy { Deactivate, DeactivateParent, Destroy, StopAll };

class OwnedRoutineStops : public ::testing::TestWithParam<StopBy> {};

TEST_P(OwnedRoutineStops, NeverResumesAgain) {
  Runtime rt;
  Entity& root = Entity::Create("root");
  Entity& e = Entity::Create("child", &root.GetTransform());
  auto& o = e.AddComponent<Owner>();
  o.handle = o.StartRoutine(o.Tick());
  rt.Step();
  ASSERT_EQ(o.ticks, 2);
  // Taken before the stop because destroying the entity frees the component: from here on it is
  // reached through the reference, which then yields null, and not through o.
  Ref<Owner> ref(o);
  switch (GetParam()) {
    case StopBy::Deactivate: e.SetActive(false); break;
    case StopBy::DeactivateParent: root.SetActive(false); break;
    case StopBy::Destroy: Object::Destroy(&e); break;
    case StopBy::StopAll: o.StopAllRoutines(); break;
  }
  rt.Step();
  rt.Step();
  if (Owner* alive = ref.Get()) {
    EXPECT_EQ(alive->ticks, 2);
    EXPECT_FALSE(alive->handle.IsRunning());
    // Reactivation does not bring the routine back.
    e.SetActive(true);
    // Needed for the case that deactivated the parent; with the root still inactive, the child
    // would not be active in the tree and the check would prove nothing.
    root.SetActive(true);
    rt.Step();
    EXPECT_EQ(alive->ticks, 2);
  } else {
    // Of the four ways to stop, destruction alone may make the component disappear.
    EXPECT_EQ(GetParam(), StopBy::Destroy);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, OwnedRoutineStops,
                         ::testing::Values(StopBy::Deactivate, StopBy::DeactivateParent, StopBy::Destroy,
                                           StopBy::StopAll));

TEST(OwnedRoutine, StartOnInactiveEntityStartsNothing) {
  Runtime rt;
  Entity& e = Entity::Create("inactive");
  auto& o = e.AddComponent<Owner>();
  e.SetActive(false);
  // Calling Tick only creates the coroutine, suspended before its first line. With the entity
  // inactive, StartRoutine returns an empty handle and ticks stays 0, where a normal start would
  // give 1.
  auto h = o.StartRoutine(o.Tick());
  EXPECT_TRUE(h.Empty());
  EXPECT_EQ(o.ticks, 0) << "the frame is destroyed unrun";
  e.SetActive(true);
  rt.Step();
  EXPECT_EQ(o.ticks, 0);
}

TEST(OwnedRoutine, DisablingTheComponentDoesNotStopItsRoutines) {
  Runtime rt;
  Entity& e = Entity::Create("e");
  auto& o = e.AddComponent<Owner>();
  o.StartRoutine(o.Tick());
  o.SetEnabled(false);
  rt.Step();
  EXPECT_EQ(o.ticks, 2);
}

Routine WatchedTicker(Ref<Owner> watch, int* n) {
  (void)watch;  // held by value, as level routines do
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

TEST(LevelScheduler, DeadWatchDestroysTheRoutine) {
  Runtime rt;
  Entity& e = Entity::Create("watched");
  auto& o = e.AddComponent<Owner>();
  int n = 0;
  // The second argument is what ties the routine's life to the component; the Ref passed to the
  // coroutine is not read by it. The count goes 1 in Start, 2 in the first frame, 3 in the frame
  // that destroys the entity, and then stays.
  auto h = LevelScheduler().Start(WatchedTicker(Ref<Owner>(o), &n), Ref<Object>(o));
  rt.Step();
  EXPECT_EQ(n, 2);
  Object::Destroy(&e);
  rt.Step();  // destroyed at the end of this frame; the routine already ran in it
  rt.Step();
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(h.IsRunning());
}

TEST(TimeScale, ZeroStopsScaledWaitsButNotRealOnes) {
  Runtime rt;
  int scaled = -1, real = -1;
  MainScheduler().Start(WaitSecondsThenMark(0.1f, &scaled));
  // The pointer is a parameter and not a capture: parameters are copied into the coroutine frame,
  // while captures would stay in the lambda object.
  auto realWait = [](int* out) -> Routine {
    co_await RealSeconds{0.1f};
    *out = Time::FrameCount();
  };
  MainScheduler().Start(realWait(&real));
  Time::SetScale(0);
  for (int i = 0; i < 20; ++i) rt.Step();
  EXPECT_EQ(scaled, -1);
  EXPECT_EQ(real, 6);
  Time::SetScale(1);
  for (int i = 0; i < 6; ++i) rt.Step();
  // The scaled clock stood still for 20 frames, so the whole 0.1 s remained: six more frames, 20 +
  // 6 = 26. The real wait took its six frames from the start.
  EXPECT_EQ(scaled, 26);
}

Routine UntilFlag(bool* flag, int* resumed) {
  // The predicate captures the pointer, so a check sees the flag's value at that moment rather
  // than a copy from when the wait began.
  co_await Until{[flag] { return *flag; }};
  *resumed = Time::FrameCount();
}

TEST(PredicateWait, ChecksFromTheNextFrameOn) {
  Runtime rt;
  // Already true before the start, so a resume in frame 1 comes from the rule about when checks
  // begin, not from a change of the flag.
  bool flag = true;
  int resumed = -1;
  MainScheduler().Start(UntilFlag(&flag, &resumed));
  EXPECT_EQ(resumed, -1) << "never resumes in the frame it suspended in";
  rt.Step();
  EXPECT_EQ(resumed, 1);
}

Routine FixedSteps(int* n) {
  for (int i = 0; i < 3; ++i) {
    co_await FixedStep{};
    ++*n;
  }
}

TEST(FixedStepWait, ResumesOncePerFixedStep) {
  Runtime rt;
  Time::SetTargetFrameRate(50);  // one 0.02 s fixed step per frame
  int n = 0;
  MainScheduler().Start(FixedSteps(&n));
  rt.Step();
  EXPECT_EQ(n, 1);
  rt.Step();
  rt.Step();
  EXPECT_EQ(n, 3);
}

Routine FixedThenFrames(int* n) {
  co_await FixedStep{};
  ++*n;
  for (;;) {
    co_await NextFrame{};
    ++*n;
  }
}

// The fixed-step waits begin inside the child while the handle belongs to this outer routine, so
// the count must follow the innermost wait.
Routine FixedInChild(int* n) {
  co_await FixedSteps(n);
  co_await NextFrame{};
  ++*n;
}

struct FixedOwner : Component {
  int n = 0;
  Routine Wait() {
    for (;;) {
      co_await FixedStep{};
      ++n;
    }
  }
};

// The fixed step walks a scheduler's routines only while one waits for it, so the count of
// fixed-step waiters must follow every way a wait begins and ends: a resume, a wait of another
// kind, a stop by handle, owner or StopAll, a child's wait, the end of the routine. Each case
// compares the count with the waits a walk finds, and checks that a later waiter still resumes.
TEST(FixedStepWait, TheWaiterCountFollowsEveryWayAWaitEnds) {
  struct CountCase {
    const char* what;
    // Starts what the case waits on; returns its handle.
    std::function<RoutineHandle(Entity&, int&)> start;
    // Waiters right after start returns, before any frame; waitingAfter is the number once change
    // has been applied and five frames have run.
    int waitingAtStart;
    std::function<void(RoutineHandle&, Entity&)> change;
    int waitingAfter;
  };
  const auto none = [](RoutineHandle&, Entity&) {};
  const CountCase cases[] = {
      {"three fixed steps, then the routine ends", [](Entity&, int& n) { return MainScheduler().Start(FixedSteps(&n)); },
       1, none, 0},
      {"a fixed step, then frame waits", [](Entity&, int& n) { return MainScheduler().Start(FixedThenFrames(&n)); }, 1,
       none, 0},
      {"a fixed step in a child routine, then a frame wait",
       [](Entity&, int& n) { return LevelScheduler().Start(FixedInChild(&n)); }, 1, none, 0},
      {"a waiter stopped by its handle", [](Entity&, int& n) { return MainScheduler().Start(FixedThenFrames(&n)); }, 1,
       [](RoutineHandle& h, Entity&) { h.Stop(); }, 0},
      {"a waiter stopped with every other", [](Entity&, int& n) { return LevelScheduler().Start(FixedSteps(&n)); }, 1,
       [](RoutineHandle&, Entity&) { LevelScheduler().StopAll(); }, 0},
      {"a waiter whose owner is deactivated",
       [](Entity& e, int&) {
         auto& o = e.AddComponent<FixedOwner>();
         return o.StartRoutine(o.Wait());
       },
       1, [](RoutineHandle&, Entity& e) { e.SetActive(false); }, 0},
      {"a waiter whose owner is destroyed",
       [](Entity& e, int&) {
         auto& o = e.AddComponent<FixedOwner>();
         return o.StartRoutine(o.Wait());
       },
       1, [](RoutineHandle&, Entity& e) { Object::Destroy(&e); }, 0},
      {"a waiter that waits on", [](Entity& e, int&) {
         auto& o = e.AddComponent<FixedOwner>();
         return o.StartRoutine(o.Wait());
       },
       1, none, 1},
  };
  // Summed over both schedulers because the cases start routines on either one, and the owned ones
  // through their component.
  const auto counted = [] { return MainScheduler().FixedWaiterCount() + LevelScheduler().FixedWaiterCount(); };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected counts are absolute, so a case must begin with no waiters. The later routine
    // below still has two fixed steps to go when its case ends, and its wait must not carry over
    // into the next.
    Runtime rt;
    Time::SetTargetFrameRate(50);  // one 0.02 s fixed step per frame
    Entity& e = Entity::Create("owner");
    int n = 0;
    RoutineHandle h = c.start(e, n);
    EXPECT_EQ(counted(), c.waitingAtStart);
    c.change(h, e);
    // Five frames cover the longest chain that ends by itself: three fixed steps in the child,
    // then one frame wait in the parent.
    for (int i = 0; i < 5; ++i) rt.Step();
    EXPECT_EQ(counted(), c.waitingAfter);
    // A waiter started now resumes at the next fixed step.
    int later = 0;
    MainScheduler().Start(FixedSteps(&later));
    EXPECT_EQ(counted(), c.waitingAfter + 1);
    rt.Step();
    EXPECT_EQ(later, 1);
  }
}

// The token lives in the coroutine frame, so destroying the suspended routine destroys the token
// and releases its hold. The test runs no frames, which leaves Stop as what ends the wait.
Routine HoldWhileWaiting(BusyCounter* counter) {
  auto token = counter->Hold();
  co_await Seconds{10};
}

TEST(BusyCounterTokens, CancelledRoutineReleasesAndResetIgnoresOldTokens) {
  Runtime rt;
  BusyCounter counter;
  auto h = MainScheduler().Start(HoldWhileWaiting(&counter));
  auto h2 = MainScheduler().Start(HoldWhileWaiting(&counter));
  EXPECT_EQ(counter.Value(), 2);
  h.Stop();
  EXPECT_EQ(counter.Value(), 1);
  counter.Reset();
  // Raises the count to 1 in the new epoch, so that a wrong release by the older token of h2 would
  // show as 0.
  auto h3 = MainScheduler().Start(HoldWhileWaiting(&counter));
  EXPECT_EQ(counter.Value(), 1);
  h2.Stop();  // an older epoch's token releases nothing
  EXPECT_EQ(counter.Value(), 1);
  h3.Stop();
  EXPECT_EQ(counter.Value(), 0);
  counter.Decrement();
  EXPECT_EQ(counter.Value(), 0) << "never negative";
}

// The operation is taken by value, so the coroutine frame keeps its own copy for as long as the
// routine exists.
Routine AwaitOp(AsyncOp<int> op, int* got, int* frame) {
  int v = co_await op;
  *got = v;
  *frame = Time::FrameCount();
}

TEST(AsyncOpWait, ResumesInTheRoutinePhaseOfTheFrameItCompletes) {
  Runtime rt;
  AsyncOp<int> op;
  auto completer = op.MakeCompleter();
  int got = 0, frame = -1;
  MainScheduler().Start(AwaitOp(op, &got, &frame));
  rt.Step();
  rt.AddHook(Phase::Platform, [&] {
    // The platform phase runs before the frame count advances: a count of 2 here is seen at the
    // beginning of frame 3, and the routine, resumed later in the same Step, reads 3.
    if (Time::FrameCount() == 2) completer.Complete(7);
  });
  rt.Step();
  rt.Step();
  EXPECT_EQ(got, 7);
  EXPECT_EQ(frame, 3) << "completed in frame 3's platform phase, resumed in its routine phase";
}

TEST(AsyncOpWait, StoppedAwaiterAbandonsTheOp) {
  Runtime rt;
  int got = 0, frame = -1;
  // Declared outside the inner block so that it outlives both the local operation and the copy in
  // the stopped routine; with those gone, nobody is left to receive a value.
  AsyncOp<int>::Completer completer;
  {
    AsyncOp<int> op;
    completer = op.MakeCompleter();
    auto h = MainScheduler().Start(AwaitOp(op, &got, &frame));
    h.Stop();
  }
  EXPECT_TRUE(completer.Abandoned());
  // Completing an abandoned operation must have no effect: the following frame resumes nothing and
  // got keeps its 0.
  completer.Complete(3);
  rt.Step();
  EXPECT_EQ(got, 0);
}

}  // namespace
}  // namespace engine
