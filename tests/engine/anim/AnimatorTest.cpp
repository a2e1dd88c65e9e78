/*
 * Steps a runtime frame by frame and checks when an animator changes state, what it samples and
 * which events it sends. A test describes layers, states and transitions in a controller, hands it
 * to the animator, then changes parameters or calls Play between frames or from the probe's hooks.
 * Decisions fall in the animation phase, after update and before late update, so a trigger set in
 * update takes effect within the same frame. Most clips hold the entity's x at a distinct number,
 * so reading x tells which state was sampled last. Expected frame numbers rest on a step of one
 * sixtieth of a second.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnimTesting.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using animtest::HoldX;
using animtest::Probe;

using Cond = AnimatorCondition;

// One entity with an animator and a probe, and a controller the test fills in before Start().
class AnimatorFixture : public ::testing::Test {
 protected:
  void Start() { animator.SetController(controller); }
  float X() const { return hero.GetTransform().LocalPosition().x; }

  // Comes first so that it is constructed before the entity and its components, which are created
  // by the initialisers that follow.
  Runtime rt;
  Entity& hero = Entity::Create("Hero");
  Animator& animator = hero.AddComponent<Animator>();
  Probe& probe = hero.AddComponent<Probe>();
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
};

TEST_F(AnimatorFixture, TriggerSetInUpdateChangesStateInThatFramesAnimationPhase) {
  controller->AddLayer("Base")
      .AddState("Idle", HoldX("idle", 1, 0, WrapMode::Loop))
      .AddState("Jump", HoldX("jump", 1, 7))
      .AddTransition("Idle", "Jump")
      .When(Cond::Trigger("jump"));
  Start();
  std::string inUpdate, inLate;
  float xInLate = -1;
  // The state is read right after the trigger is set, yet must still be Idle: setting a trigger
  // records it, and the transition waits for the animation phase.
  probe.update = [&] {
    if (Time::FrameCount() == 3) animator.SetTrigger("jump");
    inUpdate = animator.CurrentState();
  };
  // Late update follows the animation phase, so it sees both the new state and the x that state
  // wrote.
  probe.late = [&] {
    inLate = animator.CurrentState();
    xInLate = X();
  };
  // Both hooks overwrite their records each frame, so after three steps the strings hold what
  // frame 3 saw.
  for (int i = 0; i < 3; ++i) rt.Step();
  EXPECT_EQ(inUpdate, "Idle");
  EXPECT_EQ(inLate, "Jump");
  EXPECT_FLOAT_EQ(xInLate, 7) << "the new state is sampled in the frame it is entered";
  EXPECT_FALSE(animator.GetTrigger("jump")) << "the transition consumed it";
}

TEST_F(AnimatorFixture, TriggerStaysSetUntilATransitionConsumesIt) {
  // The transition has two conditions and both must hold. With "grounded" unset the trigger alone
  // cannot fire it, and it must not be used up by the attempt.
  controller->AddLayer("Base")
      .AddState("Idle", HoldX("idle", 1, 0, WrapMode::Loop))
      .AddState("Jump", HoldX("jump", 1, 7))
      .AddTransition("Idle", "Jump")
      .When(Cond::Trigger("jump"))
      .When(Cond::IsTrue("grounded"));
  Start();
  animator.SetTrigger("jump");
  for (int i = 0; i < 10; ++i) rt.Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_TRUE(animator.GetTrigger("jump")) << "no transition could use it yet";

  animator.SetBool("grounded", true);
  rt.Step();
  EXPECT_TRUE(animator.IsInState("Jump"));
  EXPECT_FALSE(animator.GetTrigger("jump"));
  EXPECT_TRUE(animator.GetBool("grounded")) << "bools are not consumed";
}

TEST_F(AnimatorFixture, ResetTriggerWithdrawsItBeforeTheAnimationPhase) {
  controller->AddLayer("Base")
      .AddState("Idle", HoldX("idle", 1, 0, WrapMode::Loop))
      .AddState("Jump", HoldX("jump", 1, 7))
      .AddTransition("Idle", "Jump")
      .When(Cond::Trigger("jump"));
  Start();
  // Set and cleared within one update, so by the animation phase there is nothing left for the
  // transition to consume.
  probe.update = [&] {
    animator.SetTrigger("jump");
    animator.ClearTrigger("jump");
  };
  rt.Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorExitTime, TransitionFiresInTheFrameTheNormalisedTimeIsReached) {
  struct Case {
    const char* what;
    float length;  // 0: an empty state
    bool loop;
    float speed;
    float exitTime;
    int goFrame;  // frame whose update sets the transition's bool; 0: no condition
    int expectedFrame;
  };
  // Frames come from time over length times sixty. A loop at speed 2 reaches 0.75 after 0.375 s,
  // which is 22.5 frames, so it fires in frame 23; 1.5 passes of half a second take 0.75 s, or 45
  // frames. With the bool set in frame 40, a loop has already gone past 0.25 and waits for 1.25,
  // frame 75, while a clip played once needs no second pass and leaves at 40.
  const Case cases[] = {
      {"end of a clip played once", 1, false, 1, 1, 0, 60},
      {"half way through a loop", 1, true, 1, 0.5f, 0, 30},
      {"half way through a once clip", 1, false, 1, 0.5f, 0, 30},
      {"beyond one pass of a loop", 0.5f, true, 1, 1.5f, 0, 45},
      {"state speed counts", 1, true, 2, 0.75f, 0, 23},
      {"an empty state lasts a second", 0, false, 1, 1, 0, 60},
      {"a loop waits for the point of the next pass", 1, true, 1, 0.25f, 40, 75},
      {"a once clip leaves as soon as the condition holds", 1, false, 1, 0.25f, 40, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Entity& e = Entity::Create("E");
    auto& animator = e.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    // Length 0 passes a null clip, which makes a state with nothing to sample; its normalised time
    // then runs as if it were one second long.
    ClipRef clip = c.length > 0 ? HoldX("a", c.length, 1) : nullptr;
    auto& layer = controller->AddLayer("Base").AddState("A", clip, c.speed, c.loop).AddState("B", HoldX("b", 1, 2));
    auto& t = layer.AddTransition("A", "B").ExitTime(c.exitTime);
    if (c.goFrame > 0) t.When(Cond::IsTrue("go"));
    animator.SetController(controller);
    int firedAt = 0;
    // Stops at the first frame found in B. If the transition never fires, the limit ends the loop
    // with firedAt at 0, which matches no case.
    for (int frame = 1; frame <= 200 && firedAt == 0; ++frame) {
      // Set before the step, so the condition already holds in the animation phase of that same
      // frame.
      if (frame == c.goFrame) animator.SetBool("go", true);
      rt.Step();
      if (animator.IsInState("B")) firedAt = frame;
    }
    EXPECT_EQ(firedAt, c.expectedFrame);
    EXPECT_FLOAT_EQ(animator.CurrentStateNormalizedTime(), 0) << "the next state starts at its beginning";
  }
}

TEST(AnimatorAnyState, FiresFromEveryStateAndRestartsItsTargetOnlyIfAllowed) {
  struct Case {
    bool toSelf;
    bool restarts;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.toSelf ? "may transition to self" : "not to self");
    Runtime rt;
    Entity& e = Entity::Create("E");
    auto& animator = e.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    auto& layer = controller->AddLayer("Base")
                      .AddState("Idle", HoldX("idle", 1, 0, WrapMode::Loop))
                      .AddState("Run", HoldX("run", 1, 1, WrapMode::Loop))
                      .AddState("Hit", HoldX("hit", 1, 2, WrapMode::Loop));
    auto& any = layer.AddAnyStateTransition("Hit").When(Cond::Trigger("hit"));
    if (!c.toSelf) any.NotToSelf();
    animator.SetController(controller);

    // Play puts the animator into each starting state directly, and a step with no trigger set
    // confirms that it stays there before the hit arrives.
    for (const char* from : {"Idle", "Run"}) {
      animator.Play(from);
      rt.Step();
      ASSERT_TRUE(animator.IsInState(from));
      animator.SetTrigger("hit");
      rt.Step();
      EXPECT_TRUE(animator.IsInState("Hit")) << "from " << from;
    }
    // Thirty frames bring Hit to about half of its one-second loop. After the next step a
    // restarted state is back near 0, while one left alone stands at about 0.52, so 0.1 separates
    // them clearly.
    for (int i = 0; i < 30; ++i) rt.Step();
    animator.SetTrigger("hit");
    rt.Step();
    EXPECT_TRUE(animator.IsInState("Hit"));
    EXPECT_EQ(animator.CurrentStateNormalizedTime() < 0.1f, c.restarts);
  }
}

TEST_F(AnimatorFixture, LayersAreFoundByNameAndPlayApart) {
  controller->AddLayer("Base").AddState("Idle", HoldX("idle", 1, 1, WrapMode::Loop));
  auto& face = controller->AddLayer("Face");
  face.AddState("Blink", HoldX("blink", 1, 5, WrapMode::Loop)).AddState("Smile", HoldX("smile", 1, 9, WrapMode::Loop));
  face.defaultState = "Blink";
  Start();
  EXPECT_EQ(animator.LayerIndex("Base"), 0);
  EXPECT_EQ(animator.LayerIndex("Face"), 1);
  EXPECT_EQ(animator.LayerIndex("Body"), -1);
  EXPECT_EQ(animator.CurrentState(1), "Blink") << "the named default state";

  // The layer is given by index, and the base layer must stay in Idle. Both layers write the same
  // x, 1 from the first and 9 from the second, so the final 9 shows the order of sampling.
  animator.Play("Smile", animator.LayerIndex("Face"));
  rt.Step();
  EXPECT_EQ(animator.CurrentState(0), "Idle");
  EXPECT_EQ(animator.CurrentState(1), "Smile");
  EXPECT_FLOAT_EQ(X(), 9) << "a later layer writes after an earlier one";
  // An index past the last layer yields an empty name.
  EXPECT_EQ(animator.CurrentState(5), "");
}

TEST_F(AnimatorFixture, PlayJumpsToAStateAtANormalisedTime) {
  auto walk = std::make_shared<AnimationClip>("walk", 1, WrapMode::Loop);
  walk->AddKey("", AnimProperty::PositionX, 0, 0).AddKey("", AnimProperty::PositionX, 1, 60);
  controller->AddLayer("Base").AddState("Idle", HoldX("idle", 1, -1)).AddState("Walk", walk);
  Start();
  rt.Step();
  // The state changes at once but is sampled in the next step, which first moves it on by one
  // frame: 0.5 + 1/60 is about 0.517, and 60 times that gives x = 31.
  animator.Play("Walk", 0, 0.5f);
  EXPECT_EQ(animator.CurrentState(), "Walk") << "at once";
  rt.Step();
  EXPECT_NEAR(animator.CurrentStateNormalizedTime(), 0.5f + 1.0f / 60, 1e-5);
  EXPECT_NEAR(X(), 31, 1e-3);

  animator.Play("Fly");
  rt.Step();
  EXPECT_EQ(animator.CurrentState(), "Walk") << "an unknown state is refused";
}

TEST_F(AnimatorFixture, EnablingResetsStateAndParameters) {
  // "speed" is declared in the controller with a default of 2.5. "extra" is not declared and comes
  // into being through SetBool, so after enabling again the first returns to its default and the
  // second is gone.
  controller->AddParameter("speed", AnimatorParameterType::Float, 2.5);
  controller->AddLayer("Base").AddState("Idle", HoldX("idle", 1, 0)).AddState("Run", HoldX("run", 1, 1));
  Start();
  animator.Play("Run");
  animator.SetFloat("speed", 9);
  animator.SetBool("extra", true);
  rt.Step();
  // Switching off and on is what causes the reset; no step is needed before the checks.
  hero.SetActive(false);
  hero.SetActive(true);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 2.5f);
  EXPECT_FALSE(animator.HasParameter("extra"));
}

TEST(AnimatorTime, SpeedAndUnscaledTimeDecideHowFarAFrameGoes) {
  struct Case {
    float speed;
    bool unscaled;
    float timeScale;
    float expected;  // normalised time after 30 frames of a 1 s loop
  };
  // Thirty frames are half a second. Animator speed and time scale multiply, so 0.5 at scale 2
  // also gives 0.5, while speed 2 makes one whole pass and leaves a fraction of 0. With unscaled
  // updates the animator goes on at scale 0.
  const Case cases[] = {
      {1, false, 1, 0.5f}, {2, false, 1, 0}, {1, false, 0, 0}, {1, true, 0, 0.5f}, {0.5f, false, 2, 0.5f}};
  for (const auto& c : cases) {
    Runtime rt;
    Time::SetScale(c.timeScale);
    Entity& e = Entity::Create("E");
    auto& animator = e.AddComponent<Animator>();
    animator.speed = c.speed;
    animator.updateUnscaled = c.unscaled;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddLayer("Base").AddState("Loop", HoldX("loop", 1, 0, WrapMode::Loop));
    animator.SetController(controller);
    for (int i = 0; i < 30; ++i) rt.Step();
    float n = animator.CurrentStateNormalizedTime();
    // Takes off whole passes, since the normalised time may count beyond 1 on a loop.
    EXPECT_NEAR(n - std::floor(n), c.expected, 1e-5)
        << "speed " << c.speed << " unscaled " << c.unscaled << " scale " << c.timeScale;
    // The scale is set through a static call, so the case puts it back itself instead of leaving
    // it to whatever runs next.
    Time::SetScale(1);
  }
}

TEST_F(AnimatorFixture, ClipEventsFireOncePerPassAndOnEnteringAState) {
  auto tick = std::make_shared<AnimationClip>("tick", 0.5f, WrapMode::Loop);
  // A pass lasts 30 frames. The end of one pass and the start of the next fall on the same moment,
  // so frame 30 hears End first and Start after it.
  tick->AddEvent(0, "Start").AddEvent(0.5f, "End", 2);
  auto done = std::make_shared<AnimationClip>("done", 1);
  done->AddEvent(0, "Done");
  controller->AddLayer("Base")
      .AddState("Tick", tick)
      .AddState("Done", done)
      .AddTransition("Tick", "Done")
      .When(Cond::Trigger("stop"));
  Start();
  probe.Listen("Start");
  probe.Listen("End");
  probe.Listen("Done");
  for (int i = 0; i < 60; ++i) rt.Step();
  animator.SetTrigger("stop");
  // The trigger is consumed in frame 61 and the new state's event at time 0 fires in that frame.
  // The extra step shows that it does not fire again.
  rt.Step();
  rt.Step();
  EXPECT_EQ(probe.heard,
            (std::vector<std::string>{"1:Start", "30:End=2", "30:Start", "60:End=2", "60:Start", "61:Done"}));
}

TEST_F(AnimatorFixture, AnEventHandlerMayPlayAnotherState) {
  auto a = std::make_shared<AnimationClip>("a", 1);
  // Both events share 0.5, reached in frame 30. "Go" runs first and its handler leaves the state,
  // so "Late" must not be heard even though it was due in the same frame.
  a->AddEvent(0.5f, "Go").AddEvent(0.5f, "Late");
  auto b = std::make_shared<AnimationClip>("b", 1);
  b->AddEvent(0, "InB");
  controller->AddLayer("Base").AddState("A", a).AddState("B", b);
  Start();
  probe.Listen("Late");
  probe.Listen("InB");
  probe.BindMessage("Go", [&](const MessageArg&) { animator.Play("B"); });
  // Thirty frames reach the events, and one more lets B be entered and send its own.
  for (int i = 0; i < 31; ++i) rt.Step();
  EXPECT_TRUE(animator.IsInState("B"));
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"31:InB"}))
      << "the rest of A's frame is dropped; B starts in the next animation phase";
}

}  // namespace
}  // namespace engine
