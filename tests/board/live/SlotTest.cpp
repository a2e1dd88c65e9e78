/*
 * Runs live slots on small boards built from cell texts and checks gravity pauses, chip ownership,
 * drop directions, shadows, milk and jelly. A test builds a board, changes slots directly and then
 * advances frames, because pauses, fills and delayed painting need time to finish. Chip results
 * are read twice, from the slot and from the model grid behind Data(), since the two have to stay
 * in step. The milk tests share a board built in SetUp, while the template test at the end needs
 * only an engine runtime.
 */
#include "board/live/Slot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/live/BoardFixture.h"
#include "board/live/ContentAssistant.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"

namespace game {
namespace {

using testing::BoardFixture;
using testing::Cells;

class SlotTest : public BoardFixture {
 protected:
  // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so 0.7 s
  // gives 42 frames even if the product lands just under 42.
  void RunSeconds(double s) { RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
  Slot& At(int x, int y) { return *bm->GetSlot(x, y); }
};

TEST_F(SlotTest, ASecondTimedPauseExtendsTheWait) {
  Build(Cells().Text());
  Slot& s = At(4, 4);
  s.PauseGravity(2);
  RunSeconds(1);
  // The second pause starts at 1 s and so runs to 3 s: still paused at 2.5 s, free again at 3.2 s.
  s.PauseGravity(2);
  RunSeconds(1.5);  // 2.5 s: the first wait would have ended
  EXPECT_TRUE(s.isPausingGravity);
  RunSeconds(0.7);
  EXPECT_FALSE(s.isPausingGravity);

  // A resume and a new pause are not cut short by the wait that ran before.
  s.PauseGravity(1);
  RunSeconds(0.5);
  s.ResumeGravity();
  EXPECT_FALSE(s.isPausingGravity);
  // This pause runs from 0.5 s to 1.5 s, while the resumed one would have ended at 1 s. The check
  // at 1.3 s lies between the two, so a leftover wait would show.
  s.PauseGravity(1);
  RunSeconds(0.8);  // 1.3 s after the first pause
  EXPECT_TRUE(s.isPausingGravity);
}

TEST_F(SlotTest, AnEndlessPauseLastsUntilResumed) {
  Build(Cells().Text());
  Slot& s = At(2, 2);
  s.PauseGravity(0.5f);
  // A length of 0 means no end. It also overrides the 0.5 s wait already running, which would
  // otherwise free the slot long before the check at 1.5 s.
  s.PauseGravity(0);
  RunSeconds(1.5);
  EXPECT_TRUE(s.isPausingGravity);
  EXPECT_TRUE(s.isInfinityPauseGravity);
  s.ResumeGravity();
  EXPECT_FALSE(s.isPausingGravity);
  EXPECT_FALSE(s.isInfinityPauseGravity);
}

TEST_F(SlotTest, TheChipGridFollowsTheHolder) {
  Cells c;
  // The cell starts empty so that the bring-down item can take it without displacing another chip.
  c(3, 3) = "E";
  Build(c.Text(), GoalTarget::BringDown);
  Chip* item = bm->GetBringDownChip(3, 3, bm->GetSlotPosition(3, 3));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->chipType, ChipType::BringDown);
  EXPECT_EQ(Data().chips[3][3], 2);
  EXPECT_EQ(At(3, 3).GetChip(), item);
  // Handing it to another holder empties the old cell in the grid.
  Chip* under = At(3, 2).GetChip();
  ASSERT_NE(under, nullptr);
  // Emptying the holder writes -1 to the grid but leaves the chip's entity alive, so the test
  // returns it to its pool itself.
  At(3, 2).SetChip(nullptr);
  EXPECT_EQ(Data().chips[3][2], -1);
  ReturnToOwnPool(under->GetEntity());
  // One call has to update both ends: the old holder and its grid cell are emptied, and the item's
  // parentSlot moves to the new holder.
  At(3, 2).SetChip(item);
  EXPECT_EQ(Data().chips[3][3], -1);
  EXPECT_EQ(Data().chips[3][2], 2);
  EXPECT_EQ(At(3, 3).GetChip(), nullptr);
  EXPECT_EQ(item->parentSlot.Get(), At(3, 2).slotForChip.Get());
}

TEST_F(SlotTest, AChipTakenOutByHandDoesNotEmptyItsOldCellsNewChipWhenPlacedAgain) {
  Build(Cells().Text());
  Chip* wanderer = At(1, 1).GetChip();
  ASSERT_NE(wanderer, nullptr);
  // Taken out of the holder only: its own link still names (1, 1).
  At(1, 1).SetChip(nullptr);
  Chip* refill = bm->GetNewSimpleChip(1, 1, bm->GetSlotPosition(1, 1), 3);
  ASSERT_EQ(At(1, 1).GetChip(), refill);
  Chip* old = At(5, 5).GetChip();
  At(5, 5).SetChip(nullptr);
  ReturnToOwnPool(old->GetEntity());
  // The wanderer's link still names (1, 1), which now holds the refill. SetChip may empty the old
  // holder only if that holder still has this very chip; otherwise the refill and its grid value 3
  // would be lost.
  At(5, 5).SetChip(wanderer);
  EXPECT_EQ(At(1, 1).GetChip(), refill);
  EXPECT_EQ(Data().chips[1][1], 3);
  EXPECT_EQ(At(5, 5).GetChip(), wanderer);
}

TEST_F(SlotTest, DropQueriesFollowTheTable) {
  Cells c;
  // The cell falls to the right, which turns the whole frame a quarter: its down is x + 1, its up
  // is x - 1, its left is y - 1, and its down-right is (5, 5).
  c(4, 4) = "R:DR";
  Build(c.Text());
  Slot& s = At(4, 4);
  EXPECT_EQ(s.GetNearSlotDropDown(), &At(5, 4));
  EXPECT_EQ(s.GetNearSlotDropUp(), &At(3, 4));
  EXPECT_EQ(s.GetNearSlotDropLeft(), &At(4, 3));
  EXPECT_EQ(s.GetNearSlotDropDownRight(), &At(5, 5));
  EXPECT_EQ(s.GetSideSlotHead(), Side::Left);
  // (4, 5) drops down into (4, 4).
  EXPECT_EQ(s.GetNearSlotDropHead(), &At(4, 5));
  // A value with no entry in the direction table has to give a null slot and Side::Null instead of
  // some neighbour.
  s.dropDirection = static_cast<DropDirection>(7);
  EXPECT_EQ(s.GetNearSlotDropDown(), nullptr);
  EXPECT_EQ(s.GetSideSlotHead(), Side::Null);
}

TEST_F(SlotTest, AClosedLoopOfEmptyCellsShadowsItself) {
  // The four cells feed each other in a ring: (0, 0) right to (1, 0), up to (1, 1), left to (0,
  // 1), down to (0, 0).
  Cells c;
  c(0, 0) = "E:DR";
  c(1, 0) = "E:DU";
  c(1, 1) = "E:DL";
  c(0, 1) = "E:DD";
  // The cells above drop away, so the loop is fed only by itself.
  c(0, 2) = "R:DU";
  c(1, 2) = "R:DU";
  Build(c.Text());
  EXPECT_TRUE(At(0, 0).GetChipShadow());
  // The paused cell is two steps from (0, 0) round the ring, so the query has to look past the
  // direct neighbour to notice it.
  At(1, 1).PauseGravity(0);
  EXPECT_FALSE(At(0, 0).GetChipShadow());
}

class MilkTest : public SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    Build(Cells().Text(), GoalTarget::Lurivan);
  }
};

TEST_F(MilkTest, AStraightNeighbourWinsOverADiagonalOne) {
  Slot& s = At(4, 4);
  ASSERT_TRUE(s.MilkLayer);
  At(4, 5).IsFilledSweet = true;
  At(5, 5).IsFilledSweet = true;
  // Milk started at (5, 4) makes the diagonal (5, 5) eligible as well. Without this line the
  // diagonal would drop out for lack of a started neighbour, and the test would not show that the
  // straight side takes priority.
  At(5, 4).isFillSweet = true;
  s.FillMilk();
  EXPECT_EQ(s.fillingSide, std::vector<Side>{Side::Top});
  EXPECT_LE(gm->fillingMilkEffectCount.Value(), 1);
  RunFrames(20);
  EXPECT_TRUE(s.isFillSweet);
  EXPECT_TRUE(s.IsFilledSweet);
  EXPECT_TRUE(s.MilkLayer->IsEnabled());
}

TEST_F(MilkTest, TheMilkEffectCountFallsWithTheEffectOrWithItsBoard) {
  At(4, 5).IsFilledSweet = true;
  At(4, 4).FillMilk();
  ASSERT_EQ(gm->fillingMilkEffectCount.Value(), 1);
  // 70 frames are about 1.17 s, just past the effect's length.
  RunFrames(70);
  EXPECT_EQ(gm->fillingMilkEffectCount.Value(), 0) << "once the effect's 1.017 s are over";

  At(2, 5).IsFilledSweet = true;
  At(2, 4).FillMilk();
  ASSERT_EQ(gm->fillingMilkEffectCount.Value(), 1);
  // The board goes down while the effect is still running. A single frame is far shorter than
  // 1.017 s, so the count can reach zero here only because the teardown gives it back.
  bm->DestroySlotGroup();
  RunFrames(1);
  EXPECT_EQ(gm->fillingMilkEffectCount.Value(), 0) << "a slot taken down mid-fill holds nothing";
}

TEST_F(MilkTest, ADiagonalFillNeedsAStraightNeighbourStartedOnMilk) {
  Slot& s = At(4, 4);
  At(5, 5).IsFilledSweet = true;
  s.FillMilk();
  EXPECT_TRUE(s.fillingSide.empty());
  Slot& t = At(2, 2);
  At(3, 3).IsFilledSweet = true;
  // The top neighbour has started but is not full, so it opens the way for the diagonal without
  // being a source itself. That is why TopRight is the only side expected.
  At(2, 3).isFillSweet = true;
  t.FillMilk();
  EXPECT_EQ(t.fillingSide, std::vector<Side>{Side::TopRight});
}

TEST_F(SlotTest, JellyIsPaintedOnlyOffRailOnJellyLevels) {
  Cells c;
  c(0, 0) = "R:RAIL10";
  c(1, 0) = "R:RAIL00";
  Build(c.Text(), GoalTarget::Jelly);
  // Kept to show that a refused paint leaves the goal counts alone too.
  const auto before = gm->countOfEachTargetCount;
  At(0, 0).PaintJelly(true);
  EXPECT_FALSE(At(0, 0).IsPaintedJelly);
  EXPECT_EQ(gm->countOfEachTargetCount, before);
  // With false the slot counts as painted at once, but its layer is switched on only later, within
  // the 90 frames run below.
  At(4, 4).PaintJelly(false);
  EXPECT_TRUE(At(4, 4).IsPaintedJelly);
  ASSERT_TRUE(At(4, 4).JellyLayer);
  EXPECT_FALSE(At(4, 4).JellyLayer->IsEnabled());
  RunFrames(90);
  EXPECT_TRUE(At(4, 4).JellyLayer->IsEnabled());

  Build(Cells().Text(), GoalTarget::Score);
  At(4, 4).PaintJelly(true);
  EXPECT_FALSE(At(4, 4).IsPaintedJelly);
}

TEST(ContentAssistantTest, EveryBoardTemplateIsThereWithoutAScene) {
  engine::Runtime rt;
  for (const std::string& name : BoardTemplateNames()) {
    engine::Entity* e = ContentAssistant::GetItem(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_NE(e->GetComponentInChildren<engine::SpriteRenderer>(true), nullptr) << name;
  }
  for (const char* name : {"SlotEmpty", "SlotEmptyRail", "Wall", "MilkLayer", "JellyLayer", "RockCandy", "Yarn",
                           "BringDownEndInfo", "BringDownStartInfo", "CowBell", "LurivanGate", "Eff_straw_arrow2",
                           "EffPotalR", "EffPotalP", "Eff_Saveginger_21", "Eff_Saveginger_84", "Eff_QZmode_fillmilk"}) {
    EXPECT_TRUE(ContentAssistant::HasItem(name)) << name;
  }
  engine::Entity* milk = ContentAssistant::GetItem("MilkLayer");
  EXPECT_EQ(milk->GetTransform().ChildCount(), 1);
  // A slot fresh from its template already has its chip holder and gravity linked, before any
  // board exists or a frame has run.
  engine::Entity* slot = ContentAssistant::GetItem("SlotEmpty", {10, 20, 0});
  ASSERT_NE(slot->GetComponent<Slot>(), nullptr);
  EXPECT_NE(slot->GetComponent<Slot>()->slotForChip.Get(), nullptr);
  EXPECT_NE(slot->GetComponent<Slot>()->slotGravity.Get(), nullptr);
  EXPECT_FLOAT_EQ(slot->GetTransform().Position().y, 20);
  EXPECT_EQ(ContentAssistant::GetItem("NoSuchTemplate"), nullptr);
}

}  // namespace
}  // namespace game
