/*
 * Checks that a chip's clip event, sent by name with a clip name or called directly, fades its
 * clip player over to that clip. The component looks up the player when an event arrives and keeps
 * it in aniComponent, so a missing player is harmless and one added later is still picked up.
 */
#include "pieces/common/ChipAnimationEvent.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

TEST(ChipAnimationEvent, AClipEventCrossFadesTheChipToTheNamedClip) {
  engine::Runtime rt;
  engine::Entity& chip = engine::Entity::Create("Chip");
  auto& player = chip.AddComponent<engine::ClipPlayer>();
  // Keeps the player from starting a clip by itself, so what plays afterwards comes from the
  // events.
  player.playAutomatically = false;
  player.AddClip(std::make_shared<engine::AnimationClip>("Idle", 1.0f));
  player.AddClip(std::make_shared<engine::AnimationClip>("Bounce", 0.5f));
  auto& events = chip.AddComponent<ChipAnimationEvent>();
  chip.SendByName("PlayAnimation", std::string("Bounce"));
  EXPECT_TRUE(player.IsPlaying("Bounce"));
  EXPECT_EQ(events.aniComponent.Get(), &player);
  events.PlayAnimation("Idle");
  EXPECT_TRUE(player.IsPlaying("Idle"));
  EXPECT_FALSE(player.IsPlaying("Bounce"));
}

TEST(ChipAnimationEvent, WithoutAClipPlayerNothingHappens) {
  engine::Runtime rt;
  engine::Entity& chip = engine::Entity::Create("Chip");
  auto& events = chip.AddComponent<ChipAnimationEvent>();
  events.PlayAnimation("Idle");
  // The failed lookup leaves the handle empty, which is what lets the next event search again.
  EXPECT_FALSE(events.aniComponent);
  // A player added later is found on the next event.
  auto& player = chip.AddComponent<engine::ClipPlayer>();
  player.AddClip(std::make_shared<engine::AnimationClip>("Idle", 1.0f));
  events.PlayAnimation("Idle");
  EXPECT_TRUE(player.IsPlaying("Idle"));
}

}  // namespace
}  // namespace game
