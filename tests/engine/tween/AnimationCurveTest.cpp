/*
 * Builds small keyframe curves whose values can be worked out by hand and samples them at, between
 * and beyond their keys. A key is a time and a value, optionally followed by two tangents. The
 * tests cover linear and tangent-driven interpolation, the mapping of 0 to 1 onto the span of the
 * keys, and replacing a key.
 */
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, LinearCurveInterpolatesBetweenKeysAndHoldsOutside) {
  AnimationCurve c({{1, 10}, {0, 0}, {2, 0}}, AnimationCurve::Interpolation::Linear);  // keys out of order
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 2.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 5);
  EXPECT_FLOAT_EQ(c.Evaluate(3), 0);
}

TEST(AnimationCurveTest, HermiteUsesTheTangents) {
  // Flat tangents give smoothstep: 3s^2 - 2s^3.
  AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
  // Tangents of the straight line reproduce the line.
  AnimationCurve straight({{0, 0, 2, 2}, {2, 4, 2, 2}});
  EXPECT_NEAR(straight.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(straight.Evaluate(1.5f), 3.0f, 1e-6f);
}

TEST(AnimationCurveTest, NormalizedEvaluationSpansTheKeys) {
  // The keys run from time 2 to 4, so normalized 0.5 is time 3, halfway up the line.
  AnimationCurve c = AnimationCurve::Straight(2, 0, 4, 1);
  EXPECT_FLOAT_EQ(c.EvaluateNormalized(0), 0);
  EXPECT_FLOAT_EQ(c.EvaluateNormalized(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(c.EvaluateNormalized(1), 1);
}

TEST(AnimationCurveTest, AddKeyAtAnExistingTimeReplacesIt) {
  AnimationCurve c = AnimationCurve::Straight(0, 0, 1, 1);
  c.AddKey({1, 5});
  ASSERT_EQ(c.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
}

}  // namespace
