/*
 * Checks how a rock candy crust on a cell loses its levels. A crush takes one level and the goal
 * falls only with the last one, while a removal clears all levels at once and leaves the goal
 * alone. The tests place a crust through its slot on a freshly built board and then read the
 * crust, the slot and the goal count side by side.
 */
#include "pieces/blocks/RockCandy.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockCrushFixture.h"

namespace game {
namespace {

class RockCandyCrush : public testing::BlockCrushFixture {};

TEST_F(RockCandyCrush, TheCrustCountsItsGoalWhenItsLastLevelGoesAndFreesTheCell) {
  BuildBoard();
  SetGoal(CollectBlockType::RockCandy, 3);
  Slot* s = bm->GetSlot(3, 3);
  s->GenerateRockCandy(2);
  RockCandy* crust = s->rockCandy.Get();
  ASSERT_NE(crust, nullptr);
  ASSERT_EQ(crust->Level(), 2);

  Crush(3, 3, false);
  EXPECT_EQ(crust->Level(), 1);
  EXPECT_EQ(Goal(CollectBlockType::RockCandy), 3);
  gm->EventCounter();
  Crush(3, 3, false);
  EXPECT_EQ(crust->Level(), 0);
  EXPECT_EQ(Goal(CollectBlockType::RockCandy), 2);
  EXPECT_FALSE(s->IsExistRockCandy());

  gm->EventCounter();
  Crush(3, 3, false);
  EXPECT_EQ(Goal(CollectBlockType::RockCandy), 2) << "a cell without crust counts nothing";
}

TEST_F(RockCandyCrush, RemovingAThreeLevelCrustHidesItAfterOneAnimationWithoutAGoal) {
  BuildBoard();
  SetGoal(CollectBlockType::RockCandy, 3);
  Slot* s = bm->GetSlot(3, 3);
  s->GenerateRockCandy(3);
  RockCandy* crust = s->rockCandy.Get();
  ASSERT_NE(crust, nullptr);
  RunFrames(40);

  s->RockCandyRemove();
  // Both levels read 0 within the call itself; only the picture waits for the animation that the
  // next frames play.
  EXPECT_EQ(crust->Level(), 0);
  EXPECT_EQ(crust->targetLevel, 0);
  RunFrames(40);
  EXPECT_FALSE(crust->crustRenderer->IsEnabled());
  EXPECT_EQ(crust->GetTransform().LocalScale(), engine::Vec3(1, 1, 1)) << "back to full size for a refill";
  EXPECT_EQ(Goal(CollectBlockType::RockCandy), 3);
}

TEST_F(RockCandyCrush, ALevelChangeStoresAtMostTheNumberOfPictures) {
  BuildBoard();
  Slot* s = bm->GetSlot(3, 3);
  s->GenerateRockCandy(1);
  RockCandy* crust = s->rockCandy.Get();
  ASSERT_NE(crust, nullptr);
  const auto pictures = static_cast<std::int32_t>(crust->sprites.size());
  // At least two pictures are needed, otherwise the last case, 2, would itself be cut down.
  ASSERT_GT(pictures, 1);
  struct Case {
    std::int32_t set;
    std::int32_t stored;
  };
  // The order goes down to 0 and up again, so a stored level must not depend on the one before it.
  for (const Case& c : {Case{pictures + 4, pictures}, Case{1, 1}, Case{0, 0}, Case{2, 2}}) {
    crust->Level(c.set);
    EXPECT_EQ(crust->Level(), c.stored) << "set " << c.set;
    EXPECT_EQ(crust->targetLevel, c.stored);
  }
  crust->Fill();
  EXPECT_EQ(crust->Level(), 3);
}

}  // namespace
}  // namespace game
