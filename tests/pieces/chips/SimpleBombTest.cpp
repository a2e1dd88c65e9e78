/*
 * Crushes bombs on small hand-built boards and checks which cells they reach, how they carry jelly
 * paint, and how they turn a line bomb they hit. A bomb reaches the cells whose horizontal and
 * vertical distances add up to at most two, cut off at the board's edge. Further cases follow new
 * special chips and their make-effects, which are children of the chip but have to go back to the
 * pool on their own. After a crush, the matching and gravity counters are expected to return to
 * zero.
 */
#include "pieces/chips/SimpleBomb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "board/model/GoalTarget.h"
#include "data/util/PoolManager.h"
#include "engine/time/Random.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {
namespace {

using K = SpawnStringBlockType;
using test::HandBuiltBoard;

const std::vector<std::string> FIVE_BY_FIVE{".....", ".....", ".....", ".....", "....."};

// Blue chips resting in every cell but (bx, by), where a red bomb rests.
Chip* FillWithBomb(HandBuiltBoard& b, int bx, int by) {
  for (int x = 0; x < b.width; ++x) {
    for (int y = 0; y < b.height; ++y) {
      if (x != bx || y != by) b.Spawn(K::SimpleBlockBlue, x, y);
    }
  }
  return b.Rest(K::BombRed, bx, by);
}

// The full diamond has 13 cells, so 12 besides the bomb. In a corner five remain: two along each
// edge and one diagonal. At (0, 2) there are four in the bomb's column, three in the next and one
// in the third, which makes eight.
TEST(SimpleBombDestroy, TheBombCrushesTheCellsOfItsDiamondThatLieOnTheBoard) {
  struct Case {
    const char* what;
    int bx;
    int by;
    int crushed;
  };
  const Case cases[] = {{"centre", 2, 2, 12}, {"bottom-left corner", 0, 0, 5}, {"top-right corner", 4, 4, 5},
                        {"edge", 0, 2, 8}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b(FIVE_BY_FIVE);
    Chip* bomb = FillWithBomb(b, cs.bx, cs.by);
    ASSERT_NE(bomb, nullptr);
    bomb->DestroyChip(-1, Side::Null, false, false);
    b.StepFor(0.5f);
    int crushed = 0;
    for (int x = 0; x < b.width; ++x) {
      for (int y = 0; y < b.height; ++y) {
        // The bomb's own cell is left out of the count and checked after the loop.
        if (x == cs.bx && y == cs.by) continue;
        const bool inDiamond = std::abs(x - cs.bx) + std::abs(y - cs.by) <= 2;
        // Comparing the two truth values tests both directions: cells inside the diamond must be
        // empty, and cells outside must have kept their chips.
        EXPECT_EQ(b.At(x, y)->GetChip() == nullptr, inDiamond) << x << "," << y;
        if (b.At(x, y)->GetChip() == nullptr) ++crushed;
      }
    }
    EXPECT_EQ(crushed, cs.crushed);
    EXPECT_EQ(b.At(cs.bx, cs.by)->GetChip(), nullptr);
    EXPECT_FALSE(b.InPool(bomb));
    EXPECT_EQ(b.level->matching.Value(), 0);
    EXPECT_EQ(b.level->gravity.Value(), 0);
  }
}

// Paint travels outwards only. From (2, 2) it covers all 13 cells; from (3, 2) it goes on to (4,
// 2) but not to the diagonals; from (4, 2) it has nowhere further to go.
TEST(SimpleBombDestroy, JellyReachesTheWholeDiamondFromAPaintedRootAndAnArmsOuterCellFromItsInnerCell) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> paintedBefore;
    std::set<std::pair<int, int>> paintedAfter;
  };
  std::set<std::pair<int, int>> diamond;
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 5; ++y) {
      if (std::abs(x - 2) + std::abs(y - 2) <= 2) diamond.insert({x, y});
    }
  }
  const Case cases[] = {
      {"painted root", {{2, 2}}, diamond},
      {"painted inner cell of the right arm", {{3, 2}}, {{3, 2}, {4, 2}}},
      {"painted outer cell of the right arm", {{4, 2}}, {{4, 2}}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b(FIVE_BY_FIVE);
    MapData::main->target = GoalTarget::Jelly;
    Chip* bomb = FillWithBomb(b, 2, 2);
    for (auto [x, y] : cs.paintedBefore) b.At(x, y)->IsPaintedJelly = true;
    bomb->DestroyChip(-1, Side::Null, false, false);
    b.StepFor(0.3f);
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 5; ++y) {
        // Every cell is compared, so paint that spreads too far fails the case just as missing
        // paint does.
        EXPECT_EQ(b.At(x, y)->IsPaintedJelly, cs.paintedAfter.count({x, y}) == 1) << x << "," << y;
      }
    }
  }
}

// A hit along one axis gives one fixed side, and no offset gives Side::Null. At (-1, 1) the axes
// are equally long, so the choice between Left and Top is random.
TEST(SimpleBombDirection, StraightHitsComeAlongTheLongerAxisAndDiagonalsFromEitherSide) {
  struct Case {
    int dx;
    int dy;
    Side side;
  };
  const Case straight[] = {{1, 0, Side::Right}, {-2, 0, Side::Left}, {0, 2, Side::Top},
                           {0, -1, Side::Bottom}, {0, 0, Side::Null}};
  for (const Case& cs : straight) {
    EXPECT_EQ(SimpleBomb::FindRollingDirection(cs.dx, cs.dy), cs.side) << cs.dx << "," << cs.dy;
  }
  // The fixed seed makes the draws repeatable, and 64 of them leave ample room for both sides to
  // turn up. Comparing whole sets also rules out any third side.
  engine::Random::Engine().Seed(7);
  std::set<Side> seen;
  for (int i = 0; i < 64; ++i) seen.insert(SimpleBomb::FindRollingDirection(-1, 1));
  EXPECT_EQ(seen, (std::set<Side>{Side::Left, Side::Top}));
}

// The line bomb lies one cell to the right of the bomb, an offset of (1, 0), so it is hit along
// the row in which it would have fired.
TEST(SimpleBombDestroy, ALineBombOnAnArmIsTurnedAcrossTheHit) {
  HandBuiltBoard b({".....", "....."});
  Chip* bomb = b.Rest(K::BombRed, 2, 0);
  Chip* line = b.Rest(K::HBombBlue, 3, 0);
  for (int x = 0; x < 5; ++x) b.Rest(K::SimpleBlockGreen, x, 1);
  bomb->DestroyChip(-1, Side::Null, false, false);
  b.rt.Step();
  b.rt.Step();
  // Hit from the right along its own row, the line bomb fires up its column instead.
  EXPECT_FALSE(b.InPool(line));
  Chip* turned = b.At(3, 0)->GetChip();
  // After two steps the turned bomb may already have left the slot, so an empty cell is accepted
  // as well as a vertical bomb.
  EXPECT_TRUE(turned == nullptr || turned->chipType == ChipType::VBomb);
  b.StepFor(1.0f);
  EXPECT_EQ(b.At(3, 1)->GetChip(), nullptr) << "the column above was swept";
  // The cell (0, 1) is 2 + 1 = 3 away from the bomb, outside its diamond, and it is not in column
  // 3 either, so its chip has to survive.
  EXPECT_NE(b.At(0, 1)->GetChip(), nullptr) << "the row was not";
  EXPECT_EQ(b.level->matching.Value(), 0);
}

// The make-effect a factory put under the chip: its child that the pool "Blocks" counts.
engine::Entity* MakeEffectOf(const Chip& chip) {
  // Returns the first matching child, or null if the chip has none. An effect that has gone back
  // is no longer a child, so this has to be asked while the effect still plays.
  const engine::Transform& t = chip.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    engine::Entity& child = t.GetChild(i)->GetEntity();
    if (PoolManager::PoolGameBlocks().Owns(child)) return &child;
  }
  return nullptr;
}

TEST(SpecialChipCreation, ASpecialCrushedDuringItsMakeEffectGivesTheEffectBack) {
  struct Case {
    const char* what;
    // The lambdas capture nothing and so convert to plain function pointers. The board comes in as
    // an argument because each case builds a new one.
    Chip* (*make)(BoardManager&);
  };
  const Case cases[] = {
      {"bomb", [](BoardManager& m) { return m.GetNewBomb(0, 0, {0, 0, 0}, 1, false); }},
      {"horizontal line bomb", [](BoardManager& m) { return m.GetNewColorHBomb(0, 0, {0, 0, 0}, 2, false); }},
      {"vertical line bomb", [](BoardManager& m) { return m.GetNewColorVBomb(0, 0, {0, 0, 0}, 3, false); }},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    HandBuiltBoard b({"."});
    Chip* special = cs.make(*b.board);
    ASSERT_NE(special, nullptr);
    // The effect's address is taken before the crush, since afterwards it can no longer be found
    // through the chip.
    engine::Entity* effect = MakeEffectOf(*special);
    ASSERT_NE(effect, nullptr);
    b.rt.Step();
    special->DestroyChip(-1, Side::Null, false, false);
    b.StepFor(0.6f);
    // Zero means that both objects went back, the chip and its effect. The parent check then shows
    // that the effect did not go along as the chip's child.
    EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 0);
    EXPECT_EQ(effect->GetTransform().Parent(), &PoolManager::PoolGameBlocks().GetTransform())
        << "parked in the pool, not inside the chip";
    EXPECT_EQ(b.level->matching.Value(), 0);
    EXPECT_EQ(b.level->gravity.Value(), 0);
  }
}

// Unlike a new line bomb or rainbow bomb, this one can move from the start. The looks at 0.45 s
// and 0.55 s enclose the half second after which its effect goes back.
TEST(SpecialChipCreation, ABombMayFallAtOnceAndShowsItselfAfterHalfASecond) {
  HandBuiltBoard b({"."});
  Chip* bomb = b.board->GetNewBomb(0, 0, {0, 0, 0}, 1, false);
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(bomb->canMove);
  ASSERT_NE(MakeEffectOf(*bomb), nullptr);
  b.StepFor(0.45f);
  EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 2);
  b.StepFor(0.1f);
  EXPECT_EQ(PoolManager::PoolGameBlocks().ActiveCount(), 1) << "the make-effect went back";
}

}  // namespace
}  // namespace game
