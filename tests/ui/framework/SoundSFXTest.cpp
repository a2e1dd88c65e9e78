/*
 * Checks which sound indexes map to a clip and when a request really plays. The tests go through
 * the static SoundSFX calls, then compare the recorded clip names in order, so a refused request
 * must leave no entry. The fixture's runtime supplies the frames that delayed sounds wait for.
 */
#include "ui/framework/SoundSFX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundFacility.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "ui/Recorders.h"

namespace game {
namespace {

using test::PlayedClips;

class SoundSFXTest : public ::testing::Test {
 protected:
  engine::Runtime rt;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
};

TEST_F(SoundSFXTest, OnlyTheIndexesWithAClipPlay) {
  EXPECT_EQ(SoundSFX::dicString().Count(), 91u);
  EXPECT_FALSE(SoundSFX::Play(SFXIndex::TextDepth)) << "index 11 has no clip";
  EXPECT_FALSE(SoundSFX::PlayCap(SFXIndex::GretelYawn));
  EXPECT_TRUE(SoundSFX::Play(SFXIndex::ClickBlock));
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"QZ_ingame_sfx_click"}));
}

TEST_F(SoundSFXTest, EveryGoalKindStartsWithTheSameClip) {
  for (int i = static_cast<int>(SFXIndex::GameStartGoalTargetNormal);
       i <= static_cast<int>(SFXIndex::GameStartGoalTargetDigging); ++i) {
    EXPECT_EQ(SoundSFX::ClipName(static_cast<SFXIndex>(i)), "QZ_ingame_bgm_mode_FE") << i;
  }
}

// Two capped plays of one clip in the same frame collide, while a different clip still gets
// through because its group is separate.
TEST_F(SoundSFXTest, CappedPlayWithoutAGroupCapsByTheClip) {
  EXPECT_TRUE(SoundSFX::PlayCap(SFXIndex::BlockRemove));
  EXPECT_FALSE(SoundSFX::PlayCap(SFXIndex::BlockRemove)) << "the clip's own group is full";
  EXPECT_TRUE(SoundSFX::PlayCap(SFXIndex::BlockDrop));
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"QZ_ingame_sfx_block_clear", "QZ_ingame_sfx_block_move"}));
}

TEST_F(SoundSFXTest, ADelayedCappedSoundDiesWithItsOwner) {
  engine::Entity& kept = engine::Entity::Create("Kept");
  engine::Entity& gone = engine::Entity::Create("Gone");
  SoundSFX::PlayCapDelay(kept.AddComponent<engine::Component>(), 0.1f, SFXIndex::CollectGet);
  SoundSFX::PlayCapDelay(gone.AddComponent<engine::Component>(), 0.1f, SFXIndex::Fusion);
  EXPECT_TRUE(PlayedClips().empty()) << "not before its delay";
  // The owner is only deactivated, not destroyed, and that is already enough to drop its pending
  // sound.
  gone.SetActive(false);
  // Twelve frames are about 0.2 s at 60 frames a second, well past the 0.1 s delay, so the missing
  // second clip was dropped and is not merely late.
  Frames(12);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"QZ_ingame_obj_mission_get"}));
}

}  // namespace
}  // namespace game
