/*
 * Checks how an animation clip turns a time into values and events: tracks are evaluated on their
 * own, then sampled onto a small entity tree, then played time is mapped through the wrap modes
 * and events are collected over time ranges. A clip finds its targets by a path relative to the
 * sampled entity, where the empty path is that entity itself. Local test components stand in as
 * colour and alpha targets, so the tests can see which interface a track wrote to. The last test
 * sends events straight to bound handlers and watches the log.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimTargets.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Stands in for the UI's graphics: colour through the interface only.
struct Tint : Component, IColorTarget {
  Color c = Color::White();
  Color GetColor() const override { return c; }
  void SetColor(Color v) override { c = v; }
};

// A group fade on top of a colour: alpha tracks must write the fade, not the colour.
struct FadedTint : Tint, IAlphaTarget {
  float alpha = 1;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

SpriteRef MakeSprite(const char* name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

TEST(FloatTrack, LinearKeysInterpolateAndConstantKeysHold) {
  // The key at 1 is constant, so the value stays 10 until the key at 2 takes over. The linear
  // stretches are halved at 0.5 (0 to 10 gives 5) and at 2.5 (20 to 0 gives 10). Outside the keys
  // the nearest one holds.
  AnimationClip clip("c", 3);
  clip.AddKey("", AnimProperty::PositionX, 0, 0)
      .AddKey("", AnimProperty::PositionX, 1, 10, KeyMode::Constant)
      .AddKey("", AnimProperty::PositionX, 2, 20)
      .AddKey("", AnimProperty::PositionX, 3, 0);
  // Looked up after the last key has been added, so the pointer is not held across changes to the
  // clip's tracks.
  const FloatTrack* track = clip.FindTrack("", AnimProperty::PositionX);
  ASSERT_NE(track, nullptr);
  struct Case {
    float time;
    float value;
  };
  const Case cases[] = {
      {-1, 0},      // before the first key
      {0.5f, 5},    // linear
      {1, 10},      // on a constant key
      {1.99f, 10},  // a constant key holds up to the next
      {2, 20},      // then jumps
      {2.5f, 10},   // linear down
      {4, 0},       // after the last key
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(track->Evaluate(c.time), c.value) << "t=" << c.time;
}

TEST(FloatTrack, AKeyAtAnExistingTimeReplacesIt) {
  AnimationClip clip("c", 1);
  // Both keys sit at 0.5, so the track must end with one key holding the later value, 3, and not
  // two keys competing at the same time.
  clip.AddKey("", AnimProperty::ScaleX, 0.5f, 1).AddKey("", AnimProperty::ScaleX, 0.5f, 3);
  ASSERT_EQ(clip.FindTrack("", AnimProperty::ScaleX)->keys.size(), 1u);
  EXPECT_FLOAT_EQ(clip.FindTrack("", AnimProperty::ScaleX)->Evaluate(0.5f), 3);
}

// Root holds Body, which holds Eye, so Eye's path from Root is "Body/Eye". Members are initialised
// in declaration order: the runtime exists before the first entity is created, and each parent
// before its child.
class ClipSampling : public ::testing::Test {
 protected:
  Runtime rt;
  Entity& root = Entity::Create("Root");
  Entity& body = Entity::Create("Body", &root.GetTransform());
  Entity& eye = Entity::Create("Eye", &body.GetTransform());
};

TEST_F(ClipSampling, TransformTracksWriteTheirTargetsByPath) {
  AnimationClip clip("move", 1);
  // Halfway through, x from 0 to 4 gives 2, the angle from 0 to 90 gives 45 and the scale from 1
  // to 3 gives 2. The last key names a path that has no entity; it must be passed over without
  // stopping the other tracks.
  clip.AddKey("", AnimProperty::PositionX, 0, 0)
      .AddKey("", AnimProperty::PositionX, 1, 4)
      .AddKey("Body", AnimProperty::EulerZ, 0, 0)
      .AddKey("Body", AnimProperty::EulerZ, 1, 90)
      .AddKey("Body/Eye", AnimProperty::ScaleY, 0, 1)
      .AddKey("Body/Eye", AnimProperty::ScaleY, 1, 3)
      .AddKey("Missing/Path", AnimProperty::PositionY, 0, 7);
  // The channels without a track get values that differ from the defaults, so a sample that
  // overwrote the whole vector would show up.
  root.GetTransform().SetLocalPosition({0, 2, 5});
  eye.GetTransform().SetLocalScale({2, 1, 1});

  clip.Sample(root, 0.5f);

  EXPECT_EQ(root.GetTransform().LocalPosition(), (Vec3{2, 2, 5})) << "only the animated channel changes";
  EXPECT_FLOAT_EQ(body.GetTransform().LocalEuler().z, 45);
  EXPECT_EQ(eye.GetTransform().LocalScale(), (Vec3{2, 2, 1}));
}

TEST_F(ClipSampling, ColourTracksReachSpriteRenderersAndColourTargets) {
  auto& sr = body.AddComponent<SpriteRenderer>();
  auto& tint = eye.AddComponent<Tint>();
  auto& faded = root.AddComponent<FadedTint>();
  AnimationClip clip("tint", 1);
  // The two colour keys blend per channel: halfway from (1, 0, 0, 1) to (0, 0, 1, 0) is (0.5, 0,
  // 0.5, 0.5). The other two tracks have a single key at 0, whose value still holds at 0.5.
  clip.AddColorKey("Body", 0, Color{1, 0, 0, 1})
      .AddColorKey("Body", 1, Color{0, 0, 1, 0})
      .AddKey("Body/Eye", AnimProperty::ColorG, 0, 0.25f)
      .AddKey("", AnimProperty::Alpha, 0, 0.5f);

  clip.Sample(root, 0.5f);

  EXPECT_EQ(sr.color, (Color{0.5f, 0, 0.5f, 0.5f}));
  EXPECT_EQ(tint.c, (Color{1, 0.25f, 1, 1})) << "a single channel keeps the others";
  EXPECT_FLOAT_EQ(faded.alpha, 0.5f);
  EXPECT_FLOAT_EQ(faded.c.a, 1) << "an alpha target takes the alpha instead of the colour";
}

TEST_F(ClipSampling, AlphaTrackFallsBackToTheColourAlpha) {
  auto& sr = root.AddComponent<SpriteRenderer>();
  sr.color = Color{0.2f, 0.4f, 0.6f, 1};
  AnimationClip clip("fade", 1);
  // Without an alpha target on the entity the track writes the colour's own alpha: 1 down to 0
  // gives 0.25 at 0.75, with red, green and blue left as they were.
  clip.AddKey("", AnimProperty::Alpha, 0, 1).AddKey("", AnimProperty::Alpha, 1, 0);
  clip.Sample(root, 0.75f);
  EXPECT_EQ(sr.color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

TEST_F(ClipSampling, SpriteKeysSwitchAtTheirTimes) {
  auto& sr = root.AddComponent<SpriteRenderer>();
  auto a = MakeSprite("a"), b = MakeSprite("b");
  AnimationClip clip("flip", 1);
  clip.AddSpriteKey("", 0, a).AddSpriteKey("", 0.5f, b);
  struct Case {
    float time;
    SpriteRef expected;
  };
  // Sprites cannot blend, so the change happens exactly on the key: 0.49 still shows the first
  // sprite, 0.5 the second.
  const Case cases[] = {{0, a}, {0.49f, a}, {0.5f, b}, {1, b}};
  for (const auto& c : cases) {
    clip.Sample(root, c.time);
    EXPECT_EQ(sr.sprite, c.expected) << "t=" << c.time;
  }
}

TEST_F(ClipSampling, ActiveTrackSwitchesAChildAndItsOtherTracksStillApply) {
  // Eye starts inactive, so the path lookup has to reach an inactive child, or the key at 0.5
  // could never switch it on.
  eye.SetActive(false);
  AnimationClip clip("show", 1);
  clip.AddActiveKey("Body/Eye", 0, false)
      .AddActiveKey("Body/Eye", 0.5f, true)
      .AddKey("Body/Eye", AnimProperty::PositionX, 0, 3);
  clip.Sample(root, 0.25f);
  EXPECT_FALSE(eye.IsActive());
  clip.Sample(root, 0.5f);
  EXPECT_TRUE(eye.IsActive());
  EXPECT_FLOAT_EQ(eye.GetTransform().LocalPosition().x, 3) << "inactive targets are still found by path";
}

TEST(ClipLocalTime, WrapModesMapPlayedTimeOntoTheClip) {
  AnimationClip clip("c", 1);
  struct Case {
    WrapMode mode;
    double played;
    float local;
  };
  // Once and ClampForever both stop at the clip's length, 1. Loop drops whole passes, so 1.25
  // becomes 0.25. PingPong repeats every 2 seconds and runs backwards in the second half: 1.25
  // maps to 2 - 1.25 = 0.75, and 2.25 is 0.25 into the next round.
  const Case cases[] = {
      {WrapMode::Once, 0.25, 0.25f},
      {WrapMode::Once, 3, 1},
      {WrapMode::ClampForever, 3, 1},
      {WrapMode::Loop, 1.25, 0.25f},
      {WrapMode::Loop, 2, 0},  // a pass that just ended shows the next one's start
      {WrapMode::PingPong, 1, 1},
      {WrapMode::PingPong, 1.25, 0.75f},
      {WrapMode::PingPong, 2.25, 0.25f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(clip.LocalTime(SecondsToMicros(c.played), c.mode), c.local, 1e-6)
        << "mode " << static_cast<int>(c.mode) << " at " << c.played;
  }
}

// Events at the start, the middle and the end of a one-second clip.
class ClipEventRanges : public ::testing::Test {
 protected:
  ClipEventRanges() { clip.AddEvent(0, "start").AddEvent(0.5f, "mid").AddEvent(1, "end"); }
  // Collects the method names in the order they are visited. The callback returns true each time,
  // since false would end the walk early.
  std::vector<std::string> Fired(double from, double to, bool includeFrom, WrapMode mode) const {
    std::vector<std::string> out;
    clip.ForEachEventBetween(SecondsToMicros(from), SecondsToMicros(to), includeFrom, mode,
                             [&](const AnimationEvent& e) {
                               out.push_back(e.method);
                               return true;
                             });
    return out;
  }
  AnimationClip clip{"c", 1};
};

TEST_F(ClipEventRanges, EachEventFiresOncePerPass) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    double from, to;
    bool includeFrom;
    WrapMode mode;
    V expected;
  };
  // Ranges leave out their start unless asked, so adjoining frames share a boundary without firing
  // it twice. From 0.4 to 2.6 a loop passes mid at 0.5, end and start together at 1, mid at 1.5,
  // end and start at 2 and mid at 2.5. A ping-pong from 0.4 to 1.6 meets mid at 0.5, turns at 1
  // and meets mid again at 1.5.
  const Case cases[] = {
      {"first sample of a play includes time 0", 0, 0.1, true, WrapMode::Once, {"start"}},
      {"later frames exclude their start", 0, 0.1, false, WrapMode::Once, {}},
      {"a range includes its end", 0.4, 0.5, false, WrapMode::Once, {"mid"}},
      {"reaching the end of a once clip", 0.9, 5, false, WrapMode::Once, {"end"}},
      {"holding at the end fires nothing more", 1, 5, false, WrapMode::Once, {}},
      {"a loop landing exactly on its end starts the next pass", 0.9, 1, false, WrapMode::Loop, {"end", "start"}},
      {"the frame after a wrap does not repeat the start", 1, 1.1, false, WrapMode::Loop, {}},
      {"a long frame fires every pass in order",
       0.4,
       2.6,
       false,
       WrapMode::Loop,
       {"mid", "end", "start", "mid", "end", "start", "mid"}},
      {"a ping-pong fires the turn once", 0.9, 1.1, false, WrapMode::PingPong, {"end"}},
      {"backwards, events come latest first", 0.4, 1.6, false, WrapMode::PingPong, {"mid", "end", "mid"}},
      {"the turn at the start fires once", 1.9, 2.1, false, WrapMode::PingPong, {"start"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Fired(c.from, c.to, c.includeFrom, c.mode), c.expected) << c.what;
}

TEST_F(ClipEventRanges, EventsAtOneTimeKeepTheirOrderAndAFalseReturnStops) {
  // Shares its time with "mid", so the order in which the two were added has to decide which comes
  // first.
  clip.AddEvent(0.5f, "mid2");
  EXPECT_EQ(Fired(0.4, 0.6, false, WrapMode::Once), (std::vector<std::string>{"mid", "mid2"}));
  // Four events lie between 0 and 1 with the start included; a count of 1 shows that the walk
  // stopped at the first refusal.
  int calls = 0;
  bool ran = clip.ForEachEventBetween(0, SecondsToMicros(1), true, WrapMode::Once, [&](const AnimationEvent&) {
    ++calls;
    return false;
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(calls, 1);
}

TEST(ClipEventSend, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Runtime rt;
  Entity& e = Entity::Create("Thrower");
  auto& a = e.AddComponent<Tint>();
  auto& b = e.AddComponent<Tint>();
  // The throwing handler and the counting one sit on two components of the same entity, so an
  // exception from one component must not keep a later event from reaching the other.
  a.BindMessage("Boom", [](const MessageArg&) { throw std::runtime_error("bad handler"); });
  int later = 0;
  b.BindMessage("After", [&](const MessageArg& arg) { later += arg.Int(); });
  std::vector<std::string> errors;
  // The previous sink is kept and put back before the fatal check below. This lambda refers to a
  // local vector, so it must not stay installed once the test has returned, even when that check
  // fails.
  auto previous = SetLogSink([&](LogLevel level, std::string_view line) {
    if (level >= LogLevel::Error) errors.emplace_back(line);
  });
  EXPECT_NO_THROW(anim_detail::SendEvent(e, {0, "Boom", {}}, "clip"));
  anim_detail::SendEvent(e, {0, "After", 3}, "clip");
  SetLogSink(previous);
  // Exactly one error is expected; the fatal form also keeps errors[0] from being read on an empty
  // vector.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad handler"), std::string::npos);
  EXPECT_EQ(later, 3);
}

}  // namespace
}  // namespace engine
