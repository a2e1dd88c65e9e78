/*
 * Runs colour, fade and slider tweens through runtime frames, checking them midway, at their ends
 * and after their target is destroyed.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiTweens.h"

namespace engine::uitest {
namespace {

class UiTweensTest : public UiTest {};

TEST_F(UiTweensTest, InterfaceTweensReachTheirEndsAndDieWithTheirTargets) {
  UiImage& img = ImageBox("Img", {0, 0, 10, 10});
  img.color = {1, 1, 1, 1};
  auto& group = img.GetEntity().AddComponent<CanvasGroup>();
  auto& slider = ImageBox("Slider", {0, 0, 10, 10}).GetEntity().AddComponent<Slider>();
  int steps = 0;
  slider.onValueChanged.AddListener([&steps](float) { ++steps; });
  tw::Color(img, {1, 0, 0, 1}, 0.5f);
  tw::Fade(group, 0.25f, 0.5f);
  tw::Value(slider, 1, 0.5f);
  // Fifteen frames must land inside the half second, and twenty more must pass its end.
  Frames(15);
  EXPECT_GT(group.alpha, 0.25f);
  EXPECT_LT(group.alpha, 1);
  Frames(20);
  EXPECT_EQ(img.color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(group.alpha, 0.25f);
  EXPECT_FLOAT_EQ(slider.Value(), 1);
  EXPECT_GT(steps, 10);

  tw::Fade(img, 0, 1);
  Frames(5);
  EXPECT_LT(img.color.a, 1);
  EXPECT_EQ(img.color.r, 1) << "a fade keeps the colour";
  // The one-second fade is only five frames old, so the following frames would still write to the
  // destroyed image.
  Object::Destroy(&img.GetEntity());
  EXPECT_NO_FATAL_FAILURE(Frames(60));
}

}  // namespace
}  // namespace engine::uitest
