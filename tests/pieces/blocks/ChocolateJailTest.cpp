#include "pieces/blocks/ChocolateJail.h"

#include <gtest/gtest.h>

#include "board/live/SlotGravity.h"
#include "pieces/blocks/BlockCrushFixture.h"
#include "pieces/common/PieceSpawn.h"

namespace game {
namespace {

class ChocolateJailCrush : public testing::BlockCrushFixture {};

TEST_F(ChocolateJailCrush, AJailShotOntoAChipCannotBeBrokenInTheSameEvent) {
  BuildBoard();
  gm->EventCounter();
  ChocolateJail* jail = Place<ChocolateJail>(4, 4, IBlockType::ChocolateJail);
  ASSERT_NE(jail, nullptr);
  const engine::Ref<Chip> held = ChipAt(4, 4);

  Crush(4, 4);
  EXPECT_FALSE(jail->destroying);
  EXPECT_FALSE(held->destroing);
  gm->EventCounter();
  Crush(4, 4);
  EXPECT_TRUE(jail->destroying);
  EXPECT_FALSE(held->destroing) << "the jail takes the chip's hit";
}

TEST_F(ChocolateJailCrush, TheJailKeepsItsChipForItsDelayThenTheChipMayFall) {
  // Column 4 stands alone, so the cell below the jail can be filled only through the jail.
  testing::Cells cells;
  for (int y = 0; y < 9; ++y) cells(3, y) = cells(5, y) = "0";
  Build(cells.Text());
  ChocolateJail* jail = Place<ChocolateJail>(4, 5, IBlockType::ChocolateJail);
  ASSERT_NE(jail, nullptr);
  SetGoal(CollectBlockType::ChocolateJail, 2);
  const engine::Ref<Chip> held = ChipAt(4, 5);
  ASSERT_NE(held.Get(), nullptr);
  gm->EventCounter();

  Crush(4, 5);
  EXPECT_TRUE(jail->destroying);
  EXPECT_EQ(Goal(CollectBlockType::ChocolateJail), 1);
  EXPECT_FALSE(gm->canMakeChocolateJail);
  // The cell below is emptied: a free chip would fall into it at once.
  Crush(4, 4, false);

  // Through the jail's break the chip stays in its holder and the cell stays closed.
  const int breakFrames = 20;  // under 0.5 s at the level's frame rate
  for (int i = 0; i < breakFrames; ++i) {
    rt.Step();
    ASSERT_EQ(ChipAt(4, 5), held.Get()) << "frame " << i;
    ASSERT_EQ(bm->GetBlock(4, 5), jail);
    ASSERT_FALSE(bm->GetSlot(4, 5)->slotGravity->IsEnabled());
  }

  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(4, 5) == nullptr; }, 60));
  EXPECT_TRUE(bm->GetSlot(4, 5)->gravity);
  EXPECT_TRUE(bm->GetSlot(4, 5)->slotGravity->IsEnabled());
  ASSERT_NE(held.Get(), nullptr);
  EXPECT_FALSE(held->destroing);
  EXPECT_TRUE(StepUntil([&] { return ChipAt(4, 4) == held.Get() && !held->move; }, 300))
      << "the freed chip falls into the empty cell below";
  EXPECT_EQ(Goal(CollectBlockType::ChocolateJail), 1);
}

TEST_F(ChocolateJailCrush, AJailTakenAwayDuringItsBreakStillReopensItsCell) {
  BuildBoard();
  ChocolateJail* jail = Place<ChocolateJail>(4, 5, IBlockType::ChocolateJail);
  ASSERT_NE(jail, nullptr);
  gm->EventCounter();
  Crush(4, 5);
  ASSERT_FALSE(bm->GetSlot(4, 5)->slotGravity->IsEnabled());
  ReturnToOwnPool(jail->GetEntity());
  RunFrames(1);
  EXPECT_TRUE(bm->GetSlot(4, 5)->slotGravity->IsEnabled());
}

}  // namespace
}  // namespace game
