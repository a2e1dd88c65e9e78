/*
 * Checks how BoardManager makes special chips, plain chips and bring-down items and places them on
 * cells. Each test builds a board from cell text, calls a factory, then reads back the returned
 * chip, the chip held by the slot and, for bring-down items, the game's counter. Where the colour
 * or identity of the replaced chip matters, Plain first puts a known chip in the cell. A replaced
 * chip is expected to be gone only after a frame has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "engine/core/Entity.h"
#include "engine/time/Random.h"
#include "pieces/chips/Chip.h"
#include "pieces/chips/SimpleChip.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"

namespace game {
namespace {

using testing::BoardFixture;
using testing::Cells;

class Factories : public BoardFixture {
 protected:
  Slot& At(int x, int y) { return *bm->GetSlot(x, y); }
  // A plain chip of `colour` in cell (x, y), the old chip returned to its pool.
  Chip* Plain(int x, int y, int colour) {
    // The slot lets go of the old chip before it is returned to the pool, so the slot does not
    // refer to a pooled chip while the new one is made.
    Chip* old = At(x, y).GetChip();
    At(x, y).SetChip(nullptr);
    if (old) ReturnToOwnPool(old->GetEntity());
    return bm->GetNewSimpleChip(x, y, bm->GetSlotPosition(x, y), colour);
  }
};

TEST_F(Factories, APowerupOnAnEmptyCellTakesTheGivenColour) {
  Cells c;
  c(4, 8) = "E:G";
  Build(c.Text());
  ASSERT_EQ(At(4, 8).GetChip(), nullptr);
  Chip* bomb = bm->AddPowerup(4, 8, Powerup::SimpleBomb, 2);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->chipType, ChipType::SimpleBomb);
  EXPECT_EQ(bomb->id, 2);
  EXPECT_TRUE(bomb->isSpecialBlock);
  EXPECT_EQ(At(4, 8).GetChip(), bomb);
  EXPECT_EQ(bomb->GetEntity().Name(), "Bomb_Yellow");
  EXPECT_FALSE(bomb->IsMuteki());
}

TEST_F(Factories, APowerupKeepsTheColourOfTheChipItReplaces) {
  Build(Cells().Text());
  Chip* green = Plain(3, 3, 3);
  ASSERT_NE(green, nullptr);
  engine::Ref<Chip> oldRef = green;
  // Colour -1 keeps the colour of the chip already in the cell, here 3, which shows up as Green in
  // the entity name.
  Chip* line = bm->AddPowerup(3, 3, Powerup::ColorHBomb, -1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->id, 3);
  EXPECT_EQ(line->chipType, ChipType::HBomb);
  EXPECT_EQ(line->GetEntity().Name(), "ColorHBombGreen");
  RunFrames(1);
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(At(3, 3).GetChip(), line);
}

TEST_F(Factories, KindsWithoutAMakerLeaveTheChipInPlace) {
  Build(Cells().Text());
  // For these kinds AddPowerup hands back the chip already in the cell, so a non-null result does
  // not prove that a new piece was made.
  for (Powerup p : {Powerup::CrossBomb, Powerup::ColorDiagonalRBomb, Powerup::ColorDiagonalLBomb, Powerup::None}) {
    Chip* before = At(5, 5).GetChip();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(bm->AddPowerup(5, 5, p, -1), before);
    RunFrames(1);
    EXPECT_EQ(At(5, 5).GetChip(), before);
    EXPECT_TRUE(before->IsActiveAndEnabled());
  }
  EXPECT_EQ(bm->AddPowerup(-1, 5, Powerup::SimpleBomb, 1), nullptr);
}

TEST_F(Factories, ARandomLineBombSplitsAboutEvenlyIntoHorizontalVerticalAndNothing) {
  Build(Cells().Text());
  int h = 0, v = 0, unchanged = 0;
  const int calls = 300;
  for (int i = 0; i < calls; ++i) {
    // Colours cycle through 0 to 5, and each round starts from a fresh plain chip because the last
    // round may have left a line bomb here.
    Chip* plain = Plain(2, 2, i % 6);
    ASSERT_NE(plain, nullptr);
    Chip* result = bm->AddPowerup(2, 2, Powerup::ColorRandomLineBomb, -1);
    ASSERT_NE(result, nullptr);
    if (result == plain) {
      ++unchanged;
      EXPECT_EQ(At(2, 2).GetChip(), plain);
    } else if (result->chipType == ChipType::HBomb) {
      ++h;
    } else if (result->chipType == ChipType::VBomb) {
      ++v;
    }
    EXPECT_EQ(result->id, i % 6);
    RunFrames(1);
  }
  // The sum fails if a call returns a new chip that is neither HBomb nor VBomb, since such a chip
  // raises no counter.
  EXPECT_EQ(h + v + unchanged, calls);
  for (int n : {h, v, unchanged}) {
    // With 300 calls each outcome is expected about 100 times; 66 to 134 is accepted.
    EXPECT_GT(n, calls / 3 - 35);
    EXPECT_LT(n, calls / 3 + 35);
  }
}

TEST_F(Factories, OnlyAMatchMadeSpecialIsBrieflyInvulnerable) {
  Build(Cells().Text());
  // The last argument marks the bomb as made by a match, which is what gives it the 0.4 of
  // invulnerability.
  Chip* made = bm->GetNewBomb(1, 1, bm->GetSlotPosition(1, 1), 0, true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsMuteki());
  EXPECT_FLOAT_EQ(made->mutekiSetTime, 0.4f);
  Chip* placed = bm->AddPowerup(6, 6, Powerup::SimpleBomb, 0);
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->IsMuteki());
  EXPECT_EQ(bm->GetNewBomb(1, 2, bm->GetSlotPosition(1, 2), 6, true), nullptr);
  EXPECT_EQ(bm->GetNewSimpleChip(1, 2, {}, -1), nullptr);
}

TEST_F(Factories, EveryBringDownItemAndCrackerIsCounted) {
  Build(Cells().Text(), GoalTarget::BringDown);
  const int before = gm->createdBringDownCount;
  ASSERT_NE(bm->AddPowerup(1, 1, Powerup::BringDownObject, -1), nullptr);
  ASSERT_NE(bm->AddPowerup(2, 1, Powerup::OreoCracker, -1), nullptr);
  ASSERT_NE(bm->GetBringDownChip(3, 1, {}), nullptr);
  EXPECT_EQ(gm->createdBringDownCount, before + 3);
  // An off-board cell yields null and must leave the count as it was.
  EXPECT_EQ(bm->GetBringDownChip(-3, 1, {}), nullptr);
  EXPECT_EQ(gm->createdBringDownCount, before + 3);
  EXPECT_EQ(bm->GetNewStone(1, 1, {}), nullptr);
}

TEST_F(Factories, ABoardWidePowerupTurnsOnePlainChip) {
  Build(Cells().Text());
  bm->AddPowerup(Powerup::SimpleBomb);
  int bombs = 0;
  for (auto& [key, ref] : bm->slots) {
    Chip* c = ref->GetChip();
    if (c && c->chipType == ChipType::SimpleBomb) ++bombs;
  }
  EXPECT_EQ(bombs, 1);
}

TEST_F(Factories, ABoardWidePowerupWithoutPlainChipsDoesNothing) {
  Build(Cells("E").Text());
  bm->AddPowerup(Powerup::SimpleBomb);
  for (auto& [key, ref] : bm->slots) EXPECT_EQ(ref->GetChip(), nullptr);
  // With the board removed there is no cell to pick, and the call still has to return normally.
  bm->RemoveBoard();
  bm->AddPowerup(Powerup::SimpleBomb);
}

}  // namespace
}  // namespace game
