/*
 * Checks that fade and tint tweens on a sprite renderer follow the frame clock and end along with
 * the renderer.
 */
#include <gtest/gtest.h>

#include "engine/anim/SpriteTweens.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

TEST(SpriteTweens, FadeReachesItsAlphaAndKeepsTheColourAndDiesWithTheRenderer) {
  Runtime rt;
  Entity& e = Entity::Create("sprite");
  auto& sr = e.AddComponent<SpriteRenderer>();
  sr.color = Color(1, 0.5f, 0.25f, 1);
  Tween fade = tw::Fade(sr, 0.0f, 0.5f);
  for (int i = 0; i < 30; ++i) rt.Step();
  EXPECT_FLOAT_EQ(sr.color.a, 0.0f);
  EXPECT_FLOAT_EQ(sr.color.g, 0.5f);
  EXPECT_TRUE(fade.IsDone());

  Tween tint = tw::Color(sr, Color(0, 0, 1, 1), 1.0f);
  rt.Step();
  // The tint has run for one frame of its one second, so being done two frames later can come from
  // the kill but not from finishing.
  Object::Destroy(&e);
  rt.Step();
  rt.Step();
  EXPECT_TRUE(tint.IsDone()) << "a tween whose renderer is gone is killed";
}

}  // namespace
}  // namespace engine
