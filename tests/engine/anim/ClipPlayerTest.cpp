/*
 * Plays single clips on an entity without a state machine and checks position, events and playing
 * state after a known number of frames. Clips are added by name, started with Play or CrossFade
 * and observed through the ClipState that the player keeps for each name. Speed, time and enabled
 * can be changed on that state directly, and the next step or Sample picks them up. A step is one
 * sixtieth of a second, so 15 steps are a quarter of the sliding clip.
 */
#include "engine/anim/ClipPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimTesting.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

using animtest::Probe;

// x runs 0 → 10 over one second.
std::shared_ptr<AnimationClip> Slide(WrapMode mode = WrapMode::Once, const char* name = "slide") {
  // The slide is linear, so x is ten times the clip's local time and a wrong time can be read
  // straight from the position.
  auto clip = std::make_shared<AnimationClip>(name, 1, mode);
  clip->AddKey("", AnimProperty::PositionX, 0, 0).AddKey("", AnimProperty::PositionX, 1, 10);
  return clip;
}

class ClipPlayerFixture : public ::testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
  float X() const { return e.GetTransform().LocalPosition().x; }

  Runtime rt;
  Entity& e = Entity::Create("Actor");
  ClipPlayer& player = e.AddComponent<ClipPlayer>();
  Probe& probe = e.AddComponent<Probe>();
};

TEST_F(ClipPlayerFixture, StateReportsTimeLengthAndWeightWhilePlaying) {
  player.AddClip(Slide());
  ASSERT_TRUE(player.Play("slide"));
  // The pointer is kept across steps, and the speed written through it later affects the running
  // clip.
  ClipState* s = player.State("slide");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->enabled);
  EXPECT_FLOAT_EQ(s->weight, 1);
  EXPECT_FLOAT_EQ(s->Length(), 1);
  Steps(15);
  EXPECT_FLOAT_EQ(s->Time(), 0.25f);
  EXPECT_FLOAT_EQ(s->NormalizedTime(), 0.25f);
  EXPECT_NEAR(X(), 2.5f, 1e-5);
  // The new speed counts from here on: 0.25 s already played plus 15 frames at double speed, 0.5
  // s, gives 0.75.
  s->speed = 2;
  Steps(15);
  EXPECT_FLOAT_EQ(s->Time(), 0.75f);
  EXPECT_EQ(player.State("nothing"), nullptr);
}

TEST(ClipPlayerWrap, EachWrapModeEndsWhereItShould) {
  struct Case {
    WrapMode mode;
    int frames;
    bool playing;
    float x;
  };
  // Ninety frames are 1.5 s: a loop is halfway through its second pass at 5, a clamped clip stays
  // at 10 and still counts as playing. A ping-pong is on its way back at 75 frames, 2 - 1.25 =
  // 0.75 or x 7.5, and at its start again after 120.
  const Case cases[] = {
      {WrapMode::Once, 30, true, 5},          {WrapMode::Once, 60, false, 10},  // samples its end, then stops
      {WrapMode::ClampForever, 90, true, 10}, {WrapMode::Loop, 90, true, 5},
      {WrapMode::PingPong, 75, true, 7.5f},   {WrapMode::PingPong, 120, true, 0},
  };
  for (const auto& c : cases) {
    Runtime rt;
    Entity& e = Entity::Create("E");
    auto& player = e.AddComponent<ClipPlayer>();
    player.AddClip(Slide(c.mode));
    player.Play("slide");
    for (int i = 0; i < c.frames; ++i) rt.Step();
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + ", " + std::to_string(c.frames) + " frames");
    EXPECT_EQ(player.IsPlaying("slide"), c.playing);
    EXPECT_NEAR(e.GetTransform().LocalPosition().x, c.x, 1e-4);
    if (!c.playing) {
      EXPECT_FLOAT_EQ(player.State("slide")->Time(), 0) << "a finished clip rewinds";
    }
  }
}

TEST_F(ClipPlayerFixture, SampleAppliesTheCurrentTimeWithoutAdvancingOrFiringEvents) {
  auto clip = Slide();
  // Placed at 0.1 so that setting the time to 0.25 skips over it; a jump must not count as playing
  // through.
  clip->AddEvent(0.1f, "Passed");
  player.AddClip(clip);
  probe.Listen("Passed");
  ClipState* s = player.State("slide");
  // Enabled by hand instead of through Play, since Sample applies clips that are enabled and
  // nothing here should advance.
  s->enabled = true;
  s->SetTime(0.25f);
  player.Sample();
  EXPECT_FLOAT_EQ(X(), 2.5f);
  s->SetNormalizedTime(0.75f);
  player.Sample();
  EXPECT_FLOAT_EQ(X(), 7.5f);
  EXPECT_FLOAT_EQ(s->Time(), 0.75f);
  EXPECT_TRUE(probe.heard.empty());

  s->enabled = false;
  s->SetTime(0.5f);
  player.Sample();
  EXPECT_FLOAT_EQ(X(), 7.5f) << "disabled clips are not sampled";
}

TEST_F(ClipPlayerFixture, EventsFireOncePerPassIncludingStartAndEndAcrossWraps) {
  auto clip = std::make_shared<AnimationClip>("tick", 0.5f, WrapMode::Loop);
  clip->AddEvent(0, "Start").AddEvent(0.25f, "Mid", 1).AddEvent(0.5f, "End");
  player.AddClip(clip);
  for (const char* m : {"Start", "Mid", "End"}) probe.Listen(m);
  // Sixty frames cover two passes of half a second. End and the next Start share frames 30 and 60,
  // and frame 1 hears the opening Start.
  player.Play("tick");
  Steps(60);
  EXPECT_EQ(probe.heard,
            (std::vector<std::string>{"1:Start", "15:Mid=1", "30:End", "30:Start", "45:Mid=1", "60:End", "60:Start"}));
}

TEST_F(ClipPlayerFixture, AFrameThatJumpsSeveralEventsFiresThemAllInOrder) {
  auto clip = std::make_shared<AnimationClip>("tick", 0.5f, WrapMode::Loop);
  clip->AddEvent(0, "Start").AddEvent(0.25f, "Mid").AddEvent(0.5f, "End");
  player.AddClip(clip);
  for (const char* m : {"Start", "Mid", "End"}) probe.Listen(m);
  player.Play("tick");
  // Raised above the step below, because a lower limit on the frame's delta would cut the 1.25 s
  // short.
  Time::SetMaxDelta(10);
  // One frame covers two and a half passes, so it has to send Start, Mid and End twice and then
  // Start and Mid, in that order.
  rt.StepMicros(1'250'000);
  EXPECT_EQ(probe.heard,
            (std::vector<std::string>{"1:Start", "1:Mid", "1:End", "1:Start", "1:Mid", "1:End", "1:Start", "1:Mid"}));
}

TEST_F(ClipPlayerFixture, PlayAutomaticallyStartsTheDefaultClipAndRestartsItOnEnable) {
  player.clip = Slide();
  rt.Step();
  EXPECT_TRUE(player.IsPlaying("slide")) << "a clip set after AddComponent starts in the start phase";
  // With the step above this makes 30 frames, and the time of 0.5 shows that the first frame
  // already counted.
  Steps(29);
  EXPECT_FLOAT_EQ(player.State("slide")->Time(), 0.5f);
  e.SetActive(false);
  e.SetActive(true);
  EXPECT_TRUE(player.IsPlaying("slide"));
  EXPECT_FLOAT_EQ(player.State("slide")->Time(), 0) << "back from the pool, it starts over";

  Entity& quiet = Entity::Create("Quiet");
  // Inactive while the component is set up, so the flag is already false when the entity is
  // enabled.
  quiet.SetActive(false);
  auto& manual = quiet.AddComponent<ClipPlayer>();
  manual.playAutomatically = false;
  manual.clip = Slide();
  quiet.SetActive(true);
  rt.Step();
  EXPECT_FALSE(manual.IsPlaying());
}

TEST_F(ClipPlayerFixture, CrossFadePlaysAtOnceAndStopRewinds) {
  player.AddClip(Slide(WrapMode::Loop, "a"));
  player.AddClip(Slide(WrapMode::Loop, "b"));
  player.Play("a");
  Steps(10);
  player.Play("a");
  EXPECT_GT(player.State("a")->Time(), 0) << "playing a clip that plays goes on";
  // The fade length does not delay anything: the old clip is stopped and rewound at once, and the
  // new one plays from the same call.
  ASSERT_TRUE(player.CrossFade("b", 0.5f));
  EXPECT_FALSE(player.IsPlaying("a"));
  EXPECT_FLOAT_EQ(player.State("a")->Time(), 0);
  EXPECT_TRUE(player.IsPlaying("b"));
  Steps(6);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FLOAT_EQ(player.State("b")->Time(), 0);
  EXPECT_FALSE(player.Play("missing"));
}

}  // namespace
}  // namespace engine
