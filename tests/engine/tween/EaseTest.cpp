#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::EaseValue;

struct EaseCase {
  Ease ease;
  float half;      // value at t = 0.5 from the published formula
  bool monotonic;  // never turns back between 0 and 1
};

// Midpoints worked out by hand from the Penner formulas (Back: s = 1.70158; Bounce: 7.5625, 2.75).
const EaseCase CASES[] = {
    {Ease::Linear, 0.5f, true},           {Ease::InSine, 0.2928932f, true},    {Ease::OutSine, 0.7071068f, true},
    {Ease::InOutSine, 0.5f, true},        {Ease::InQuad, 0.25f, true},         {Ease::OutQuad, 0.75f, true},
    {Ease::InOutQuad, 0.5f, true},        {Ease::InCubic, 0.125f, true},       {Ease::OutCubic, 0.875f, true},
    {Ease::InOutCubic, 0.5f, true},       {Ease::OutQuart, 0.9375f, true},     {Ease::OutCirc, 0.8660254f, true},
    {Ease::InBack, -0.0876975f, false},   {Ease::OutBack, 1.0876975f, false},  {Ease::InOutBack, 0.5f, false},
    {Ease::InBounce, 0.234375f, false},   {Ease::OutBounce, 0.765625f, false},
};

TEST(EaseTest, EveryEaseRunsFromExactlyZeroToExactlyOne) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(engine::EaseName(c.ease));
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    // Out of range input clamps rather than extrapolating.
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    // The exact ends must not hide a jump: values just inside them are close.
    EXPECT_NEAR(EaseValue(c.ease, 0.001f), 0.0f, 0.05f);
    EXPECT_NEAR(EaseValue(c.ease, 0.999f), 1.0f, 0.05f);
  }
}

TEST(EaseTest, MidpointsFollowTheirCurves) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(engine::EaseName(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
  }
}

TEST(EaseTest, MonotonicEasesNeverTurnBack) {
  for (const auto& c : CASES) {
    if (!c.monotonic) continue;
    SCOPED_TRACE(engine::EaseName(c.ease));
    float previous = 0.0f;
    for (int i = 1; i <= 200; ++i) {
      float v = EaseValue(c.ease, static_cast<float>(i) / 200.0f);
      EXPECT_GE(v, previous) << "at step " << i;
      previous = v;
    }
  }
}

TEST(EaseTest, InOutEasesAreSymmetricAboutTheMiddle) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack}) {
    SCOPED_TRACE(engine::EaseName(e));
    for (float t : {0.1f, 0.2f, 0.35f, 0.45f}) {
      EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1.0f - t), 1.0f, 1e-5f) << "t = " << t;
    }
  }
}

}  // namespace
