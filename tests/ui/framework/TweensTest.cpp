/*
 * Checks the interface's small animations and the vertex gradient. The punch formula and the
 * recolouring are tested as plain functions. The tween components are attached to entities and
 * driven by stepping the runtime, with durations turned into frames at 60 a second. Expected
 * values are read from the transform, the text or the vertex list that the component writes to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Targets.h"
#include "engine/tween/TweenPlayer.h"
#include "engine/ui/Text.h"
#include "ui/framework/Gradient.h"
#include "ui/framework/TextNumberTween.h"
#include "ui/framework/TweenLoopAnimation.h"
#include "ui/framework/TweenPunch.h"
#include "ui/framework/UITweenList.h"
#include "ui/framework/UITweenScale.h"

namespace game {
namespace {

class TweensTest : public ::testing::Test {
 protected:
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.25 s is 15 frames and 0.4 s is 24.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) rt.Step();
  }
  engine::Runtime rt;
};

TEST(Punch, IsZeroAtBothEndsAndSwingsBetween) {
  // The end needs an exact 0 of its own: the decaying sine alone would still be about 0.0008 at
  // time 1, and a punched object would stop slightly off its start.
  EXPECT_EQ(Punch(1, 0, 0.3f), 0);
  EXPECT_EQ(Punch(1, 1, 0.3f), 0);
  // The swing is 2^(-10t) * amplitude * sin(2 * pi * t / period). At t = 0.05 with period 0.3 the
  // sine is taken at 60 degrees, so the result is 0.7071 * 2 * 0.866, about 1.22.
  EXPECT_NEAR(Punch(2, 0.05f, 0.3f), std::pow(2.0f, -0.5f) * 2 * std::sin(0.05f * 2 * 3.14159265f / 0.3f), 1e-5);
}

// Per axis: a positive target swings by the gap, a negative one by minus its size, an exact 0
// keeps the swing it had.
TEST(Punch, EachAxisFollowsTheSignOfItsTarget) {
  struct Case {
    float to, gap, previous, want;
  };
  const float f = 0.1f;
  // With a gap of 0.5 this is 0.5 * 0.5 * sin(120 degrees), about 0.217. The previous value 9 in
  // the cases is far from it, so a swing wrongly carried over would show.
  const float p = Punch(0.5f, f, 0.3f);
  for (const Case c : {Case{1.5f, 0.5f, 9, p}, Case{-1.5f, -0.5f, 9, -p}, Case{-1.5f, 0.5f, 9, -p},
                       Case{0, 0.5f, 0.25f, 0.25f}, Case{0, 0.5f, 0, 0}}) {
    const engine::Vec3 a = PunchAmplitude({c.to, 0, 0}, {c.gap, 0, 0}, {c.previous, 0, 0}, f, 0.3f);
    EXPECT_FLOAT_EQ(a.x, c.want) << "to " << c.to << " gap " << c.gap;
  }
}

TEST_F(TweensTest, APunchScaleWobblesXAndYAndEndsExactlyAtTheStart) {
  engine::Entity& e = engine::Entity::Create("Punched");
  // The target equals the start on z, so that axis has no gap and must stay at 1 while x and y
  // swing together.
  auto& punch = TweenPunchScale::Begin(e, 0.5f, {1.2f, 1.2f, 1});
  bool wobbled = false;
  for (int i = 0; i < 20; ++i) {
    rt.Step();
    const engine::Vec3 s = e.GetTransform().LocalScale();
    wobbled = wobbled || s.x != 1;
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.z, 1);
  }
  EXPECT_TRUE(wobbled);
  // The 20 frames above plus these 24 make about 0.73 s, past the 0.5 s duration, so the tween has
  // ended and disabled itself.
  Seconds(0.4f);
  EXPECT_EQ(e.GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_FALSE(punch.IsEnabled());
}

TEST_F(TweensTest, APunchWithNoDurationEndsAtOnce) {
  engine::Entity& e = engine::Entity::Create("Punched");
  e.GetTransform().SetLocalPosition({3, 4, 0});
  auto& punch = TweenPunchPosition::Begin(e, 0, {10, 0, 0});
  // No frame is stepped: with a duration of 0, Begin itself finishes the tween and leaves the
  // object at its start, not at the target.
  EXPECT_FALSE(punch.IsEnabled());
  EXPECT_EQ(e.GetTransform().LocalPosition(), (engine::Vec3{3, 4, 0}));
  // The two setters work on a finished tween too: the first writes the target to the transform,
  // the second copies the transform's value into from.
  punch.SetCurrentValueToEnd();
  EXPECT_EQ(e.GetTransform().LocalPosition(), (engine::Vec3{10, 0, 0}));
  punch.SetStartToCurrentValue();
  EXPECT_EQ(punch.from, (engine::Vec3{10, 0, 0}));
}

TEST_F(TweensTest, TheScalePulseSwellsTwiceInHalfASecondThenRests) {
  engine::Entity& e = engine::Entity::Create("Pulse", nullptr);
  // The entity is inactive while the component is added, so that rect is set before the pulse is
  // enabled and starts.
  e.SetActive(false);
  auto& pulse = e.AddComponent<UITweenScale>();
  pulse.rect = &e.GetTransform();
  e.SetActive(true);
  int swells = 0;
  bool above = false;
  for (int i = 0; i < 30; ++i) {
    rt.Step();
    const bool now = e.GetTransform().LocalScale().x > 1.05f;
    // A swell is counted only on the frame where the scale rises through 1.05, so staying above it
    // for several frames counts once.
    if (now && !above) ++swells;
    above = now;
  }
  EXPECT_EQ(swells, 2);
  EXPECT_NEAR(e.GetTransform().LocalScale().x, 1, 1e-4);
  Seconds(1.5f);
  EXPECT_NEAR(e.GetTransform().LocalScale().x, 1, 1e-4) << "once per enable without loop";
}

TEST_F(TweensTest, ACountUpWritesTheFinalNumber) {
  engine::Entity& e = engine::Entity::Create("Count", nullptr, true);
  auto& text = e.AddComponent<engine::Text>();
  TextNumberTween::TweenTextInt(text, 0, 100, 0.5f);
  // Fifteen frames reach the middle of the 0.5 s count. The later 18 bring the total to 0.55 s,
  // past its end.
  Seconds(0.25f);
  const int midway = std::stoi(text.text);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 100);
  Seconds(0.3f);
  EXPECT_EQ(text.text, "100");
  // Five billion does not fit in 32 bits, so this would show a value narrowed on its way to the
  // formatter.
  TextNumberTween::TweenTextLong(text, 0, 5'000'000'000LL, 0.1f, [](std::int64_t v) { return "$" + std::to_string(v); });
  Seconds(0.2f);
  EXPECT_EQ(text.text, "$5000000000");
}

TEST_F(TweensTest, TheLoopAnimationReplaysItsTweenEveryDelay) {
  engine::Entity& e = engine::Entity::Create("Looped", nullptr);
  auto& player = e.AddComponent<engine::TweenPlayer>();
  int plays = 0;
  // The recipe is called anew for each play and builds a fresh tween, so counting its calls counts
  // the replays.
  player.recipe = [&plays](engine::Entity& target) {
    ++plays;
    return engine::tw::Scale(target.GetTransform(), 2.0f, 0.1f);
  };
  e.AddComponent<TweenLoopAnimation>().delay = 0.5f;
  Seconds(1.6f);
  EXPECT_EQ(plays, 3);
}

TEST_F(TweensTest, ATweenListWaitsStoppedUntilItsOpenListPlays) {
  engine::Entity& e = engine::Entity::Create("Listed", nullptr);
  auto& early = e.AddComponent<TweenPunchScale>();
  early.delay = 0.1f;
  auto& late = e.AddComponent<TweenPunchScale>();
  late.delay = 0.3f;
  auto& list = e.AddComponent<UITweenList>();
  list.m_listTweenOpen = {&early, &late};
  // The first frame lets the list take over: it stops its tweens and reorders m_listTweenOpen in
  // place, so the order assigned above no longer holds.
  rt.Step();
  EXPECT_FALSE(early.IsEnabled());
  EXPECT_EQ(list.m_listTweenOpen.front().Get(), &late) << "the largest delay first";
  list.PlayTweenListOpen();
  EXPECT_TRUE(early.IsEnabled());
  EXPECT_TRUE(late.IsEnabled());
}

TEST(Gradient, EdgesFollowTheOffset) {
  const Color32 top{255, 0, 0, 255};
  const Color32 bottom{0, 0, 255, 255};
  struct Case {
    float offset;
    Color32 topEdge, bottomEdge;
  };
  // At offset 0.5 both edges keep their full colours. At 0 the top edge becomes the even mix (255
  // / 2 rounds to 128), and at 1 the bottom edge does.
  for (const Case c : {Case{0.5f, top, bottom}, Case{0, {128, 0, 128, 255}, bottom}, Case{1, top, {128, 0, 128, 255}}}) {
    std::vector<engine::Vertex> stream(6);
    Gradient::Recolour(stream, top, bottom, c.offset);
    for (std::size_t i = 0; i < 6; ++i) {
      // The six vertices run top-left, top-right, bottom-right, bottom-right, bottom-left,
      // top-left, so 0, 1 and 5 lie on the upper edge.
      const bool upper = i == 0 || i == 1 || i == 5;
      EXPECT_EQ(Color32::FromColor(stream[i].color), upper ? c.topEdge : c.bottomEdge) << c.offset << " at " << i;
    }
  }
}

TEST(Gradient, RewritesAQuadAsSixVerticesTopFirst) {
  engine::Runtime rt;
  // The engine's quad: bottom-left, top-left, top-right, bottom-right; triangles 0 1 2, 2 3 0.
  std::vector<engine::Vertex> v(4);
  v[0].position = {0, 0};
  v[1].position = {0, 10};
  v[2].position = {10, 10};
  v[3].position = {10, 0};
  std::vector<int> indices{0, 1, 2, 2, 3, 0};
  engine::Entity& e = engine::Entity::Create("Graded", nullptr, true);
  auto& gradient = e.AddComponent<Gradient>();
  gradient.ModifyMesh(v, indices);
  ASSERT_EQ(v.size(), 6u);
  // Both lists are replaced: the two shared corners are duplicated and the indices simply count
  // up, so a caller must not keep the old vertex count.
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  const std::vector<engine::Vec2> want{{0, 10}, {10, 10}, {10, 0}, {10, 0}, {0, 0}, {0, 10}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].position.x, want[i].x);
    EXPECT_EQ(v[i].position.y, want[i].y);
  }
  EXPECT_EQ(Color32::FromColor(v[0].color), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(Color32::FromColor(v[2].color), (Color32{0, 0, 0, 255}));
}

TEST(Gradient, TheTextGradientFadesWithItsText) {
  engine::Runtime rt;
  engine::Entity& e = engine::Entity::Create("Graded", nullptr, true);
  auto& text = e.AddComponent<engine::Text>();
  text.color.a = 0.5f;
  auto& gradient = e.AddComponent<GradientText>();
  gradient.textComponent = &text;
  std::vector<engine::Vertex> v(4);
  v[1].position = {0, 1};
  v[2].position = {1, 1};
  v[3].position = {1, 0};
  std::vector<int> indices{0, 1, 2, 2, 3, 0};
  gradient.ModifyMesh(v, indices);
  // Half of 255 is 127.5, and the alpha drops the fraction where the colour mix above rounds to
  // 128. Vertices 0 and 3 are an upper and a lower one, so both ends of the gradient fade.
  EXPECT_EQ(Color32::FromColor(v[0].color).a, 127);
  EXPECT_EQ(Color32::FromColor(v[3].color).a, 127);
}

}  // namespace
}  // namespace game
