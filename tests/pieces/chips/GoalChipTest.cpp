/*
 * Puts goal pieces on a live fixture board: items and crackers that leave through exit cells, and
 * number chocolate that wakes in numeric order. The cases empty a cell, place a piece there, then
 * step frames and compare the goal counts, the destroing flag and the slot contents. A goal may
 * count later than the piece is taken, so the two are checked apart. Pieces that may go away
 * during a case are held through engine::Ref, so that later checks can still ask about them. The
 * exit flags and isPlaying have to be set before the frames that depend on them.
 */
#include <gtest/gtest.h>

#include "board/live/Slot.h"
#include "pieces/blocks/BlockCrushFixture.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "pieces/chips/BringDownChip.h"
#include "pieces/chips/NumberChocolateChip.h"
#include "pieces/chips/OreoCracker.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {
namespace {

// Bring-down items, crackers and number chocolate on a board whose chips the cases replace.
class GoalChips : public testing::BlockCrushFixture {
 protected:
  void SetUp() override {
    BlockCrushFixture::SetUp();
    BuildBoard();
    NearGoalIcons();
  }
};

// Both items stand at the position of their own cell, so the exit flag on (4, 0) is what tells
// them apart. The remaining count falls from 2 to 1 when the item is taken, while the goal stays
// at 2 until the later landing.
TEST_F(GoalChips, ABringDownItemIsCollectedOnlyAtRestOnAnExitWhileTheLevelPlays) {
  SetGoal(CollectBlockType::BringDown, 2);
  gm->targetBringDownRemainCount = 2;
  bm->GetSlot(4, 0)->bringDownEndSlot = true;
  Clear(4, 0);
  Clear(2, 0);
  const engine::Ref<Chip> onExit = bm->GetBringDownChip(4, 0, At(4, 0));
  const engine::Ref<Chip> elsewhere = bm->GetBringDownChip(2, 0, At(2, 0));
  ASSERT_NE(onExit.Get(), nullptr);
  ASSERT_NE(elsewhere.Get(), nullptr);

  // The item is already on its exit here, so ten frames without a collection show that isPlaying
  // alone holds it back.
  gm->isPlaying = false;
  RunFrames(10);
  EXPECT_FALSE(onExit->destroing) << "no collection while the level does not play";

  gm->isPlaying = true;
  RunFrames(2);
  EXPECT_TRUE(onExit->destroing);
  EXPECT_EQ(gm->targetBringDownRemainCount, 1);
  EXPECT_FALSE(elsewhere->destroing);
  // The goal counts when the swallowed item lands on its icon.
  EXPECT_EQ(Goal(CollectBlockType::BringDown), 2);
  EXPECT_TRUE(StepUntil([&] { return Goal(CollectBlockType::BringDown) == 1; }, 200));
  // A null reference and an inactive entity both count as gone. The null test has to come first,
  // because the entity is reached through the reference.
  EXPECT_TRUE(StepUntil([&] { return !onExit.Get() || !onExit->GetEntity().IsActive(); }, 200));
  EXPECT_EQ(gm->matching.Value(), 0) << "the item lets the board go once it is back in its pool";
}

TEST_F(GoalChips, ABringDownItemFallingThroughAnExitIsNotTakenButACrackerIs) {
  SetGoal(CollectBlockType::BringDown, 1);
  SetGoal(CollectBlockType::OreoCracker, 1);
  gm->isPlaying = true;
  // Both columns get the same exit row and the same starting height, so a different outcome can
  // come only from the kind of chip.
  for (int x : {3, 5}) {
    bm->GetSlot(x, 4)->bringDownEndSlot = true;
    Clear(x, 4);
  }
  // Both start two cells above their exit cell, so they are still falling when they reach it.
  const engine::Ref<Chip> item = bm->GetBringDownChip(3, 4, At(3, 6));
  const engine::Ref<Chip> cracker = bm->GetOreoCrackerChip(5, 4, At(5, 6));
  ASSERT_NE(item.Get(), nullptr);
  ASSERT_NE(cracker.Get(), nullptr);
  RunFrames(1);
  EXPECT_TRUE(item->move);
  EXPECT_FALSE(item->destroing);
  EXPECT_TRUE(cracker->destroing) << "a cracker is taken as soon as an exit cell holds it";
  // Two more frames bring the cracker's goal from 1 to 0, while the item is still left to fall
  // until it rests.
  RunFrames(2);
  EXPECT_EQ(Goal(CollectBlockType::OreoCracker), 0);
  EXPECT_TRUE(StepUntil([&] { return item->destroing; }, 200)) << "the item is taken once it rests";
}

// Crush is aimed straight at the two cells. Surviving means that the chip is not marked destroing
// and, for the item, that the slot still holds the very same chip.
TEST_F(GoalChips, BombsNeverDestroyABringDownItemOrACracker) {
  Clear(4, 4);
  Clear(5, 4);
  const engine::Ref<Chip> item = bm->GetBringDownChip(4, 4, At(4, 4));
  const engine::Ref<Chip> cracker = bm->GetOreoCrackerChip(5, 4, At(5, 4));
  gm->EventCounter();
  Crush(4, 4);
  Crush(5, 4);
  EXPECT_FALSE(item->destroing);
  EXPECT_FALSE(cracker->destroing);
  EXPECT_EQ(ChipAt(4, 4), item.Get());
}

// Number chocolate stands on cells built without a chip; the cases wake the numbers.
class NumberChocolate : public GoalChips {
 protected:
  // Place takes no number, so the number goes into inOrder for the cell before the block is made.
  // The colour is coded in the block type: colour 2 gives type 72.
  NumberChocolateBlock* PlaceNumber(int x, int y, int colour, int order) {
    Clear(x, y);
    Data().inOrder[x][y] = order;
    return Place<NumberChocolateBlock>(x, y, static_cast<IBlockType>(70 + colour));
  }
};

// Row 8 holds the numbers 1, 2, 2, 3 in colours 2, 1, 3, 0 at x = 2, 4, 6, 8. The number 2 stands
// there twice to show that a wake-up reaches all blocks of the next number.
TEST_F(NumberChocolate, EachNumberWakesWhenThePreviousChipIsCrushed) {
  SetGoal(CollectBlockType::NumberChocolate, 3);
  ASSERT_NE(PlaceNumber(2, 8, 2, 1), nullptr);
  const engine::Ref<NumberChocolateBlock> twoA = PlaceNumber(4, 8, 1, 2);
  ASSERT_NE(PlaceNumber(6, 8, 3, 2), nullptr);
  const engine::Ref<NumberChocolateBlock> three = PlaceNumber(8, 8, 0, 3);
  ASSERT_EQ(bm->listNumberChocolate.size(), 4u);
  gm->EventCounter();
  Crush(4, 8);
  EXPECT_EQ(bm->GetBlock(4, 8), twoA.Get()) << "a dormant number ignores crushes";

  // Number 1 has no predecessor to wake it, so the case does it by hand. The block leaves its cell
  // and a chip takes its place, with the block's colour as id and the same number.
  NumberChocolateBlock::ActiveNumberChocolateOnBoard(1);
  auto* chip = dynamic_cast<NumberChocolateChip*>(ChipAt(2, 8));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(bm->GetBlock(2, 8), nullptr);
  EXPECT_EQ(chip->id, 2);
  EXPECT_EQ(chip->inOrder, 1);
  EXPECT_NE(bm->GetBlock(4, 8), nullptr);

  gm->EventCounter();
  // Crushing the chip of number 1 wakes both blocks of number 2. The goal falls from 3 to 2, since
  // one chip was crushed and waking does not count.
  Crush(2, 8, false);
  EXPECT_TRUE(StepUntil([&] { return bm->GetBlock(4, 8) == nullptr; }, 30));
  EXPECT_EQ(bm->GetBlock(6, 8), nullptr) << "both number 2 chocolates wake together";
  EXPECT_NE(bm->GetBlock(8, 8), nullptr) << "number 3 waits for a number 2 chip";
  EXPECT_EQ(Goal(CollectBlockType::NumberChocolate), 2);
  auto* woken = dynamic_cast<NumberChocolateChip*>(ChipAt(6, 8));
  ASSERT_NE(woken, nullptr);
  EXPECT_EQ(woken->inOrder, 2);
  EXPECT_EQ(woken->id, 3);
  // Sprites lie nine to a colour with the number counted from zero: colour 3 and number 2 give 3 *
  // 9 + 1 = 28.
  EXPECT_EQ(woken->spriteRenderer->sprite, woken->activeBlockSprites[3 * 9 + 1]);
  EXPECT_EQ(three->inOrder, 3);
}

// The index is 2 * 9 + (5 - 1) = 22. Sprite 21 belongs to number 4 of the same colour and must
// differ, or an index that is off by one would go unnoticed.
TEST_F(NumberChocolate, ThePieceOfColourTwoAndNumberFiveShowsSpriteTwentyTwo) {
  engine::Entity* e = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::NumberChocolate);
  auto* chip = e != nullptr ? e->GetComponent<NumberChocolateChip>() : nullptr;
  ASSERT_NE(chip, nullptr);
  chip->Initialize(2, 5);
  ASSERT_NE(chip->activeBlockSprites[22], nullptr);
  EXPECT_EQ(chip->spriteRenderer->sprite, chip->activeBlockSprites[22]);
  EXPECT_NE(chip->activeBlockSprites[22], chip->activeBlockSprites[21]);
  ReturnToOwnPool(*e);
}

}  // namespace
}  // namespace game
