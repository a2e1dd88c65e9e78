/*
 * Checks that carton hits raise a milk level shared by the whole board, and that reaching the
 * target clears the cartons and bells. The level and target live in the game object, so a hit on
 * either carton moves the same number. BuildCartons has to run first, since it resets that state.
 */
#include "pieces/blocks/MilkCarton.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockCrushFixture.h"

namespace game {
namespace {

class MilkCartonCrush : public testing::BlockCrushFixture {
 protected:
  // Two cartons on the bottom row, the milk at row 0 and the cow bell's row `target`.
  void BuildCartons(int target) {
    BuildBoard(GoalTarget::CollectCracker, {{2, 0}, {6, 0}});
    left = Place<MilkCarton>(2, 0, IBlockType::MilkCarton);
    right = Place<MilkCarton>(6, 0, IBlockType::MilkCarton);
    // Set after the cartons are placed, so the tests start from a known level whatever placing
    // did.
    gm->curOreoMilkHeight = 0;
    gm->targetOreoMilkHeight = target;
    gm->canMakeOreoCracker = false;
    bell = &engine::Entity::Create("CowBell");
    bm->listCowBell.emplace_back(bell);
  }

  // A row counts as milky only if all nine columns have an enabled layer, so a partly filled row
  // gives false.
  bool RowHasMilk(int y) const {
    for (int x = 0; x < 9; ++x) {
      const engine::SpriteRenderer* milk = bm->GetSlot(x, y)->MilkLayer.Get();
      if (milk == nullptr || !milk->IsEnabled()) return false;
    }
    return true;
  }

  MilkCarton* left = nullptr;
  MilkCarton* right = nullptr;
  engine::Entity* bell = nullptr;
};

TEST_F(MilkCartonCrush, EveryHitRaisesTheMilkOneRowEvenInOneEvent) {
  BuildCartons(5);
  ASSERT_TRUE(left && right);
  ASSERT_FALSE(RowHasMilk(1));

  Crush(2, 0);
  EXPECT_EQ(gm->curOreoMilkHeight, 1);
  EXPECT_TRUE(RowHasMilk(1));
  // No new event is opened between the two crushes, yet the level goes from 1 to 2. The target of
  // 5 keeps both cartons standing.
  Crush(6, 0);
  EXPECT_EQ(gm->curOreoMilkHeight, 2);
  EXPECT_TRUE(RowHasMilk(2));
  EXPECT_FALSE(RowHasMilk(3));
  EXPECT_FALSE(left->destroying);
  EXPECT_EQ(bm->GetBlock(2, 0), left);
}

TEST_F(MilkCartonCrush, TheHitReachingTheTargetRemovesEveryCartonAndTheBells) {
  BuildCartons(2);
  ASSERT_TRUE(left && right);
  Crush(6, 0);
  gm->EventCounter();
  Crush(2, 0);
  EXPECT_EQ(gm->curOreoMilkHeight, 2);
  EXPECT_TRUE(gm->canMakeOreoCracker);
  EXPECT_EQ(bm->GetBlock(2, 0), nullptr);
  EXPECT_EQ(bm->GetBlock(6, 0), nullptr);
  EXPECT_TRUE(bm->listMilkCarton.empty());
  EXPECT_TRUE(bm->listCowBell.empty());
  EXPECT_TRUE(bell->PendingDestroy());
  EXPECT_TRUE(bm->GetSlot(6, 0)->gravity);

  gm->EventCounter();
  // Both cells are empty by now, and crushing them must leave the level at 2.
  Crush(2, 0);
  Crush(6, 0);
  EXPECT_EQ(gm->curOreoMilkHeight, 2) << "no carton is left to raise the milk";
}

TEST_F(MilkCartonCrush, MilkAlreadyAboveTheBellsStillLetsTheCartonsGo) {
  BuildCartons(1);
  ASSERT_TRUE(left && right);
  // Set after BuildCartons, which would reset it to 0. With the level at 3 and the target at 1, a
  // test for equality would not fire, so the cartons must go on any level at or above the target.
  gm->curOreoMilkHeight = 3;
  Crush(2, 0);
  EXPECT_TRUE(gm->canMakeOreoCracker);
  EXPECT_TRUE(bm->listMilkCarton.empty());
  EXPECT_EQ(bm->GetBlock(6, 0), nullptr);
}

}  // namespace
}  // namespace game
