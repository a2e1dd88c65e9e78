/*
 * Pins the sizes and a few entries of the three tables that map block, chip and collect kinds to
 * episode numbers, then tries the IsEnable checks. A kind added to or dropped from a table changes
 * its count and fails here.
 */
#include <gtest/gtest.h>

#include "board/model/EnableEpisodeBlockType.h"
#include "board/model/EnableEpisodeChip.h"
#include "board/model/EnableEpisodeCollect.h"

namespace game {
namespace {

TEST(EnableEpisode, TablesHoldTheirKinds) {
  const auto& blocks = EnableEpisodeBlockType::dictEnableEpisode();
  EXPECT_EQ(blocks.Count(), 73u);
  // These kinds have no entry at all, which differs from an entry of 0.
  for (const IBlockType missing : {IBlockType::DiggingBlock, IBlockType::GreenSlimeChild, IBlockType::DiggingBlank}) {
    EXPECT_FALSE(blocks.ContainsKey(missing));
  }
  EXPECT_EQ(blocks.Get(IBlockType::Digging_HP1_Treasure_G1), 45001);
  EXPECT_EQ(blocks.Get(IBlockType::Digging_HP3_Treasure_G3), 45001);
  EXPECT_EQ(blocks.Get(IBlockType::Digging_HP3_Bomb3), 0);
  EXPECT_EQ(blocks.Get(IBlockType::SpriteDrink_1_HP1), 0);
  EXPECT_EQ(EnableEpisodeChip::dictEnableEpisode().Count(), 15u);
  EXPECT_EQ(EnableEpisodeCollect::dictEnableEpisode().Count(), 32u);
}

TEST(EnableEpisode, Checks) {
  EXPECT_FALSE(EnableEpisodeChip::IsEnable(ChipType::Empty, 5));
  // Episode 0 is enough for a simple chip, and -1 falls just below it.
  EXPECT_TRUE(EnableEpisodeChip::IsEnable(ChipType::SimpleChip, 0));
  EXPECT_FALSE(EnableEpisodeChip::IsEnable(ChipType::SimpleChip, -1));
  EXPECT_TRUE(EnableEpisodeChip::IsEnable(ChipType::NumberChocolate, 1));
  EXPECT_TRUE(EnableEpisodeCollect::IsEnable(CollectBlockType::Null, 1));
  EXPECT_TRUE(EnableEpisodeCollect::IsEnable(CollectBlockType::NumberChocolate, 1));
  EXPECT_FALSE(EnableEpisodeCollect::IsEnable(CollectBlockType::Max, 100));
  // The block check does not consult its table.
  EXPECT_TRUE(EnableEpisodeBlockType::IsEnable(IBlockType::Digging_HP1_Treasure_G1, 1));
  // This kind passes without an entry, just as the treasure block passes at 1 despite its 45001.
  EXPECT_TRUE(EnableEpisodeBlockType::IsEnable(IBlockType::DiggingBlank, 0));
}

}  // namespace
}  // namespace game
