/*
 * Checks what one crush does to the chip, block, rock candy, jelly and region triggers of a cell,
 * and to the blocks beside it. A test builds a full board, places blocks or changes a slot,
 * strikes a cell through the board manager, then reads levels, score and goal counts. The board
 * event count in the level controller ties these steps together: a block beside the struck cell
 * takes one hit per event, so setup and strike must fall in different events. Chips are held by
 * reference across the strike, because the cell may hold another chip afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/blocks/Crunky.h"
#include "pieces/blocks/RockCandy.h"
#include "pieces/chips/Chip.h"
#include "play/ScoreManager.h"

namespace game {
namespace {

// A block that counts its hits and goes on its way out at the first one.
class CountingBlock : public BlockInterface {
 public:
  int hits = 0;
  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override {}
  // Only the flag changes and the block stays on its slot, so a second hit still arrives here and
  // is counted.
  void BlockCrush(int, int) override {
    ++hits;
    destroying = true;
  }
};

class BoardCrush : public testing::BoardFixture {
 protected:
  // A full board of random chips without ready matches; `empty` cells are built without a chip,
  // where the blocks that hold none go.
  void BuildBoard(GoalTarget goal = GoalTarget::Score, const std::vector<BoardPosition>& empty = {}) {
    // The cells start as "R", a chip of random colour; "E" gives a slot without a chip.
    testing::Cells cells;
    for (const BoardPosition& p : empty) cells(p.x, p.y) = "E";
    Build(cells.Text(), goal);
    // Blocks placed now are set up in this board event; the crushes below belong to the next.
    gm->EventCounter();
  }

  template <class T>
  T* Place(int x, int y, IBlockType type) {
    // Kept so that the count ends exactly one higher, whatever the placing itself does to it.
    const int before = gm->eventCount;
    bm->CompatibleCreateBlock(x, y, type, 0, 0);
    T* block = dynamic_cast<T*>(bm->GetBlock(x, y));
    // A block of another type gives null here, and EXPECT does not stop the test, so callers
    // assert the pointer before they use it.
    EXPECT_NE(block, nullptr) << "block " << static_cast<int>(type) << " at " << x << "," << y;
    // Placing does not count as a board event: move on so the placed block may be hit.
    gm->eventCount = before + 1;
    return block;
  }

  // The cell must have a slot, as the result of GetSlot is used unchecked; a slot without a chip
  // gives null.
  Chip* ChipAt(int x, int y) const { return bm->GetSlot(x, y)->GetChip(); }

  // Strikes with the chip included, no extra blocks and no delay. The result tells whether a block
  // on the cell itself was hit; hits on neighbours do not show in it.
  bool Crush(int x, int y, bool radius, ScoreType type = ScoreType::Match3, Side dir = Side::Null,
             bool paintJelly = false) {
    return bm->SlotCrush(x, y, radius, type, true, 0, -1, dir, paintJelly, -1, false);
  }

  // The null test comes first because the reference reads null once the chip is gone. A chip still
  // on its way out already counts as touched.
  static bool Untouched(const engine::Ref<Chip>& c) { return c.Get() != nullptr && !c->destroing; }

  // Goal and PreGoal return references so that a test can seed a count as well as read it. Tests
  // seed both with the same number, the goal count and its previous value.
  int& Goal(CollectBlockType type) { return gm->countOfEachTargetCount[static_cast<std::size_t>(type)]; }
  int& PreGoal(CollectBlockType type) { return gm->countOfEachTargetCountPreValue[static_cast<std::size_t>(type)]; }
};

TEST_F(BoardCrush, ACellThatCannotBeCrushedIsLeftAloneAndShieldsItsNeighbours) {
  BuildBoard(GoalTarget::Score, {{4, 5}});
  Crunky* cracker = Place<Crunky>(4, 5, IBlockType::Crunky_HP2);
  ASSERT_NE(cracker, nullptr);
  Slot* s = bm->GetSlot(4, 4);
  s->canBeCrush = false;
  s->GenerateRockCandy(1);
  const engine::Ref<Chip> chip = ChipAt(4, 4);

  // Both entry points are tried, the full crush and the block sweep alone. Each asks for the
  // radius, so the cracker at (4, 5) would drop from 2 to 1 if the closed cell let the sweep
  // through.
  EXPECT_FALSE(Crush(4, 4, true));
  EXPECT_FALSE(bm->BlockCrush(4, 4, true, -1, -1));
  EXPECT_TRUE(Untouched(chip));
  EXPECT_EQ(gm->Score(), 0);
  EXPECT_EQ(s->rockCandy->Level(), 1);
  EXPECT_EQ(cracker->level, 2);
}

TEST_F(BoardCrush, RadiusOnACellWithoutBlockHitsEachNeighbourThatAllowsItOnce) {
  BuildBoard(GoalTarget::Score, {{4, 5}});
  Crunky* cracker = Place<Crunky>(4, 5, IBlockType::Crunky_HP3);
  ChocolateJail* jail = Place<ChocolateJail>(4, 3, IBlockType::ChocolateJail);
  ASSERT_TRUE(cracker && jail);

  EXPECT_FALSE(Crush(4, 4, true)) << "no block stood on the crushed cell";
  EXPECT_EQ(cracker->level, 2);
  EXPECT_FALSE(jail->destroying) << "a jail is not hit from beside it";
  // A second sweep over the same cell in the same board event.
  bm->BlockCrush(4, 4, true, -1, -1);
  EXPECT_EQ(cracker->level, 2);
  // Opens a new event, which lets the cracker be hit again: its level runs 3, 2, still 2 after the
  // repeated sweep, then 1.
  gm->EventCounter();
  bm->BlockCrush(4, 4, true, -1, -1);
  EXPECT_EQ(cracker->level, 1);
}

TEST_F(BoardCrush, RadiusOnAJailCellHitsOnlyTheJailAndLeavesItsChip) {
  // Only the crackers' cells are emptied; (4, 4) keeps its chip because a jail holds one.
  BuildBoard(GoalTarget::Score, {{4, 5}, {3, 4}});
  ChocolateJail* jail = Place<ChocolateJail>(4, 4, IBlockType::ChocolateJail);
  Crunky* above = Place<Crunky>(4, 5, IBlockType::Crunky_HP2);
  Crunky* left = Place<Crunky>(3, 4, IBlockType::Crunky_HP2);
  ASSERT_TRUE(jail && above && left);
  const engine::Ref<Chip> held = ChipAt(4, 4);
  ASSERT_NE(held.Get(), nullptr);

  Crush(4, 4, true);
  EXPECT_TRUE(jail->destroying);
  EXPECT_EQ(above->level, 2);
  EXPECT_EQ(left->level, 2);
  EXPECT_TRUE(Untouched(held));
  EXPECT_EQ(ChipAt(4, 4), held.Get());
}

TEST_F(BoardCrush, BlockCrushHitsABlockOnItsWayOutButReportsOnlyTheFirstHit) {
  BuildBoard();
  Slot* s = bm->GetSlot(2, 2);
  CountingBlock& block = engine::Entity::Create("Counting", &s->GetTransform()).AddComponent<CountingBlock>();
  // The link is needed both ways: the slot finds the block to hit, and the block knows its slot.
  s->SetBlock(&block);
  block.slot = s;

  EXPECT_TRUE(bm->BlockCrush(2, 2, false, -1, -1));
  EXPECT_FALSE(bm->BlockCrush(2, 2, false, -1, -1));
  // The return value and the hit are separate: the second call says false, yet the block received
  // it, with no new event between the two.
  EXPECT_EQ(block.hits, 2);
}

TEST_F(BoardCrush, AMutekiChipIsNeitherScoredNorCrushedButTheBlocksBesideItAreHit) {
  BuildBoard(GoalTarget::Score, {{4, 5}});
  Crunky* cracker = Place<Crunky>(4, 5, IBlockType::Crunky_HP2);
  ASSERT_NE(cracker, nullptr);
  const engine::Ref<Chip> chip = ChipAt(4, 4);
  // No frame runs between this and the crush, so the five seconds cannot run out first.
  chip->SetMutekiTime(5.0f);
  ASSERT_TRUE(chip->IsMuteki());

  Crush(4, 4, true);
  EXPECT_TRUE(Untouched(chip));
  EXPECT_EQ(ChipAt(4, 4), chip.Get());
  EXPECT_EQ(gm->Score(), 0);
  EXPECT_EQ(cracker->level, 1);
}

TEST_F(BoardCrush, AChipScoresItsUnitAndExtraBlocksTimesTheComboOutsideTheBonus) {
  struct Case {
    ScoreType type;
    int extraBlocks;
    int combo;
    bool bonus;
    int expected;
  };
  // A Match3 chip is worth 60, so combo 3 gives 60 x 3 = 180, while bonus time leaves it at 60.
  // Combo 0 counts as 1 rather than wiping the score. In the fourth case unit and extra blocks
  // make 160, doubled by combo 2 to 320.
  const std::vector<Case> cases{
      {ScoreType::Match3, 0, 3, false, 180},
      {ScoreType::Match3, 0, 3, true, 60},
      {ScoreType::Match3, 0, 0, false, 60},
      {ScoreType::CrushItem4x1, 2, 2, false, 320},
      {ScoreType::MixItem5x1to5x1, -1, 1, false, 800},
      {ScoreType::None, 0, 3, false, 0},
  };
  BuildBoard();
  int x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The cases share one board, so score, combo and bonus flag are set afresh for each, and x
    // moves on to a cell whose chip has not been struck.
    gm->Score(0);
    gm->ComboCount(c.combo);
    gm->isBonusTime = c.bonus;
    const engine::Ref<Chip> chip = ChipAt(x, 0);
    bm->SlotCrush(x, 0, false, c.type, true, c.extraBlocks, -1, Side::Null, false, -1, false);
    EXPECT_EQ(gm->Score(), c.expected);
    EXPECT_FALSE(Untouched(chip)) << "the chip is crushed whatever it scores";
    ++x;
  }
}

TEST_F(BoardCrush, ACrushWithoutTheChipLeavesItAndScoresNothing) {
  BuildBoard();
  const engine::Ref<Chip> chip = ChipAt(2, 2);
  // The fifth argument is the one that differs from the Crush helper: false leaves the chip out of
  // the strike.
  bm->SlotCrush(2, 2, false, ScoreType::Match3, false, 0, -1, Side::Null, false, -1, false);
  EXPECT_TRUE(Untouched(chip));
  EXPECT_EQ(gm->Score(), 0);
}

// The struck bomb fires across its own line: the cells across are crushed, the cells along it
// are not.
TEST_F(BoardCrush, ALineBombStruckAlongItsLineFiresAcrossIt) {
  struct Case {
    Powerup bomb;
    Side hitFrom;
    bool acrossIsColumn;
  };
  for (const Case& c : {Case{Powerup::ColorHBomb, Side::Left, true}, Case{Powerup::ColorHBomb, Side::Right, true},
                        Case{Powerup::ColorVBomb, Side::Top, false}, Case{Powerup::ColorVBomb, Side::Bottom, false}}) {
    SCOPED_TRACE(static_cast<int>(c.hitFrom));
    BuildBoard();
    ASSERT_NE(bm->AddPowerup(4, 4, c.bomb, -1), nullptr);
    RunFrames(2);
    std::vector<engine::Ref<Chip>> across, along;
    // Probes three cells from the bomb on both sides. For a column that is (4, 1) and (4, 7)
    // across, (1, 4) and (7, 4) along. The references are taken before the strike, since refilled
    // cells would show other chips.
    for (int d : {-3, 3}) {
      across.emplace_back(c.acrossIsColumn ? ChipAt(4, 4 + d) : ChipAt(4 + d, 4));
      along.emplace_back(c.acrossIsColumn ? ChipAt(4 + d, 4) : ChipAt(4, 4 + d));
    }
    Crush(4, 4, false, ScoreType::CrushItem4x1, c.hitFrom);
    RunFrames(90);
    for (const auto& chip : across) EXPECT_FALSE(Untouched(chip)) << "across the struck line";
    for (const auto& chip : along) EXPECT_TRUE(Untouched(chip)) << "along the struck line";
  }
}

TEST_F(BoardCrush, OnAJellyLevelAPaintingCrushPaintsItsCellAndCountsOnce) {
  BuildBoard(GoalTarget::Jelly);
  // Starting at 5 leaves room to see a wrong second count: painting (4, 4) gives 4, and crushing
  // the painted cell again in a new event must not give 3.
  Goal(CollectBlockType::Jelly) = 5;
  PreGoal(CollectBlockType::Jelly) = 5;

  Crush(4, 4, false, ScoreType::Match3, Side::Null, true);
  EXPECT_TRUE(bm->GetSlot(4, 4)->IsPaintedJelly);
  EXPECT_EQ(Goal(CollectBlockType::Jelly), 4);
  gm->EventCounter();
  Crush(4, 4, false, ScoreType::Match3, Side::Null, true);
  EXPECT_EQ(Goal(CollectBlockType::Jelly), 4);

  Crush(5, 5, false);
  EXPECT_FALSE(bm->GetSlot(5, 5)->IsPaintedJelly) << "not a painting crush";
  EXPECT_EQ(Goal(CollectBlockType::Jelly), 4);
}

TEST_F(BoardCrush, ACrushCracksTheRockCandyOfACellWithoutBlockExceptOnJellyLevels) {
  struct Case {
    GoalTarget goal;
    bool withBlock;
    // Serves as the expected candy level and the expected goal count alike, since both start at 1.
    int levelAfter;
  };
  for (const Case& c :
       {Case{GoalTarget::Score, false, 0}, Case{GoalTarget::Jelly, false, 1}, Case{GoalTarget::Score, true, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.goal));
    BuildBoard(c.goal, {{4, 4}});
    Slot* s = bm->GetSlot(4, 4);
    s->GenerateRockCandy(1);
    // The block takes the strike in place of the candy, which therefore stays at level 1.
    if (c.withBlock) Place<Crunky>(4, 4, IBlockType::Crunky_HP2);
    Goal(CollectBlockType::RockCandy) = 1;
    PreGoal(CollectBlockType::RockCandy) = 1;
    Crush(4, 4, false);
    EXPECT_EQ(s->rockCandy->Level(), c.levelAfter);
    EXPECT_EQ(Goal(CollectBlockType::RockCandy), c.levelAfter);
  }
}

TEST_F(BoardCrush, EveryRegionSeesACrushOfItsCellsEvenWhereNoSlotStands) {
  testing::Cells cells;
  cells(0, 8) = "0";
  Build(cells.Text());
  // Corners are top-left cells: this region covers (0, 8) and (1, 8).
  Data().listMovingSlot.emplace_back(0, 8, 0, 7, 2, 1);
  // The control: it lies away from (0, 8), so its trigger must stay off.
  Data().listMovingSlot.emplace_back(5, 5, 5, 4, 1, 1);
  Data().listRotationSlot.emplace_back(false, 1, 7, 3, true);
  ASSERT_EQ(bm->GetSlot(0, 8), nullptr);

  EXPECT_FALSE(Crush(0, 8, true));
  EXPECT_TRUE(Data().listMovingSlot[0].isTrigger);
  EXPECT_FALSE(Data().listMovingSlot[1].isTrigger);
  EXPECT_TRUE(Data().listRotationSlot[0].isTrigger);
}

TEST_F(BoardCrush, ADelayedCrushWaitsItsTimeAndIsNeverASpecialHit) {
  BuildBoard();
  const engine::Ref<Chip> chip = ChipAt(3, 3);
  // Takes the delay first and has no counterpart to SlotCrush's last flag. The three frames below
  // must add up to less than the 0.2 seconds for the chip to be still untouched.
  bm->DelaySlotCrush(0.2f, 3, 3, false, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
  RunFrames(3);
  EXPECT_TRUE(Untouched(chip));
  EXPECT_EQ(gm->Score(), 0);
  EXPECT_TRUE(StepUntil([&] { return !Untouched(chip); }, 60));
  EXPECT_EQ(gm->Score(), 60);
}

TEST_F(BoardCrush, AChipCrushedLaterByAnItemBlockScoresItsCellWhenAsked) {
  for (bool showScore : {true, false}) {
    SCOPED_TRACE(showScore);
    BuildBoard();
    gm->Score(0);
    const engine::Ref<Chip> chip = ChipAt(3, 3);
    chip->DestroyChip(0.1f, showScore);
    EXPECT_TRUE(StepUntil([&] { return !Untouched(chip); }, 60));
    // Read on the very frame the chip is first seen as touched, so the score has to be booked by
    // then.
    EXPECT_EQ(gm->Score(), showScore ? ScoreManager::Instance().GetScoreUnit(ScoreType::ChipCrushByItemBlock) : 0);
  }
}

}  // namespace
}  // namespace game
