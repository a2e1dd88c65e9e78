/*
 * Checks that a clip event sent by name and a direct call both run the one hung action, and that
 * an event sent before anything is hung does nothing.
 */
#include "pieces/common/AnimationEvent.h"

#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

TEST(AnimationEvent, TheClipEventRunsTheHungAction) {
  engine::Runtime rt;
  engine::Entity& button = engine::Entity::Create("Button");
  auto& event = button.AddComponent<AnimationEvent>();
  button.SendByName("OnAnimate");  // nothing hung on it yet
  int calls = 0;
  event.onAnimateEvent = [&calls] { ++calls; };
  button.SendByName("OnAnimate");
  event.OnAnimate();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace game
