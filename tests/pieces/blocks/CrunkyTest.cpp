/*
 * Crushes crackers through the board, both on their own cell and from the cells beside them, to
 * check the rule of one layer per event and what the last layer does. A cracker is placed on a
 * cell built empty, then EventCounter() must run before it can be hit.
 */
#include "pieces/blocks/Crunky.h"

#include <gtest/gtest.h>

#include "pieces/blocks/BlockCrushFixture.h"

namespace game {
namespace {

class CrunkyCrush : public testing::BlockCrushFixture {};

TEST_F(CrunkyCrush, EveryCrushReachingItInOneEventTakesOneLayerOnly) {
  BuildBoard(GoalTarget::Score, {{4, 4}});
  Crunky* cracker = Place<Crunky>(4, 4, IBlockType::Crunky_HP3);
  ASSERT_NE(cracker, nullptr);
  SetGoal(CollectBlockType::Crunky, 2);

  // Set up in this event: nothing reaches it yet.
  Crush(3, 4);
  EXPECT_EQ(cracker->level, 3);

  // Three crushes arrive in each event, two from the sides and one direct, yet the level goes 3,
  // 2, 1.
  for (int expected : {2, 1}) {
    gm->EventCounter();
    Crush(3, 4);
    Crush(5, 4);
    Crush(4, 4);
    EXPECT_EQ(cracker->level, expected);
    EXPECT_EQ(cracker->targetLevel, expected);
    EXPECT_EQ(bm->GetBlock(4, 4), cracker);
  }
  EXPECT_EQ(Goal(CollectBlockType::Crunky), 2);
}

TEST_F(CrunkyCrush, TheLastLayerCountsItsGoalOnceAndOpensTheCell) {
  BuildBoard(GoalTarget::Score, {{4, 4}});
  Crunky* cracker = Place<Crunky>(4, 4, IBlockType::Crunky_HP1);
  ASSERT_NE(cracker, nullptr);
  SetGoal(CollectBlockType::Crunky, 3);
  EXPECT_FALSE(bm->GetSlot(4, 4)->gravity);
  gm->EventCounter();

  EXPECT_TRUE(Crush(4, 4));
  EXPECT_TRUE(cracker->destroying);
  EXPECT_EQ(Goal(CollectBlockType::Crunky), 2);
  EXPECT_EQ(bm->GetBlock(4, 4), nullptr);
  EXPECT_TRUE(bm->GetSlot(4, 4)->gravity);
  EXPECT_EQ(Data().blocks[4][4], IBlockType::None);
  // A new event is opened first, so the refusal comes from the empty cell and not from the event
  // rule.
  gm->EventCounter();
  EXPECT_FALSE(bm->BlockCrush(4, 4, false, -1, -1)) << "no block is left to hit";
  EXPECT_EQ(Goal(CollectBlockType::Crunky), 2);

  // The cell takes chips again: the column above falls into it.
  EXPECT_TRUE(StepUntil([&] { return ChipAt(4, 4) != nullptr; }, 300));
}

}  // namespace
}  // namespace game
