/*
 * Starts bomb combinations on small hand-built boards and checks which pairs combine, where the
 * piece sits, which cells it crushes, how long it runs and when it lets its cells refill. Most
 * cases go through MixBoard::Mix, which empties both cells and returns a handle. The handle is
 * checked for null first, because a null handle is also how RunUntilGone recognises a finished
 * piece. The board is then inspected while the piece runs or after it has gone back to its pool.
 */
#include "pieces/combinations/BombMixEffect.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "pieces/combinations/BombLineMixEffects.h"
#include "pieces/combinations/MixBoard.h"
#include "pieces/combinations/RainbowChipMixEffect.h"

namespace game {
namespace {

using C = ChipType;
using K = SpawnStringBlockType;
using test::MixBoard;

TEST(BombMixTable, SixteenPairsAnswerInBothOrdersAndOthersDoNot) {
  BombMixEffect::Initialize();
  // Each MixBoard constructor calls Initialize again, so a repeated call has to leave the same 16
  // entries in place.
  BombMixEffect::Initialize();
  EXPECT_EQ(BombMixEffect::data.size(), 16U);
  const struct {
    C a;
    C b;
    K piece;
  } rows[] = {
      {C::SimpleBomb, C::SimpleBomb, K::SimpleSimpleMixEffect},
      {C::VBomb, C::VBomb, K::HVBombMixEffect},
      {C::HBomb, C::HBomb, K::HVBombMixEffect},
      {C::HBomb, C::VBomb, K::HVBombMixEffect},
      {C::VBomb, C::SimpleBomb, K::SimpleVBombMixEffect},
      {C::HBomb, C::SimpleBomb, K::SimpleHBombMixEffect},
      {C::RainbowBomb, C::SimpleChip, K::RainbowChipMixEffect},
      {C::RainbowBomb, C::RainbowBomb, K::RainbowRainbowMixEffect},
      {C::RainbowBomb, C::SimpleBomb, K::RainbowSimpleMixEffect},
      {C::RainbowBomb, C::HBomb, K::RainbowHBombMixEffect},
      {C::RainbowBomb, C::VBomb, K::RainbowVBombMixEffect},
      {C::Chip2x2, C::Chip2x2, K::Chip2x2Chip2x2MixEffect},
      {C::Chip2x2, C::HBomb, K::Chip2x2HBombMixEffect},
      {C::Chip2x2, C::VBomb, K::Chip2x2VBombMixEffect},
      {C::Chip2x2, C::SimpleBomb, K::Chip2x2SimpleBombMixEffect},
      {C::Chip2x2, C::RainbowBomb, K::Chip2x2RainbowMixEffect},
  };
  for (const auto& row : rows) {
    // Sixteen rows match the sixteen entries, so the swapped order must find the same entry rather
    // than one of its own: VBomb + HBomb has to answer with the piece listed for HBomb + VBomb.
    for (const BombPair pair : {BombPair{row.a, row.b}, BombPair{row.b, row.a}}) {
      ASSERT_TRUE(BombMixEffect::ContainsPair(pair.a, pair.b));
      EXPECT_EQ(BombMixEffect::data.at(pair), row.piece);
    }
  }
  for (const BombPair pair : {BombPair{C::SimpleBomb, C::SimpleChip}, BombPair{C::BringDown, C::RainbowBomb},
                              BombPair{C::SimpleChip, C::SimpleChip}, BombPair{C::Chip2x2, C::SimpleChip}}) {
    EXPECT_FALSE(BombMixEffect::ContainsPair(pair)) << static_cast<int>(pair.a) << "+" << static_cast<int>(pair.b);
  }
  EXPECT_FALSE(BombPair{} == (BombPair{C::SimpleBomb, C::None}));
}

TEST(BombMixPlacement, ThePieceTakesTheTargetAsItsColourAndTheOtherAsSubId) {
  MixBoard m(4, 4);
  // The piece goes to (1, 1) and the moved chip comes from (1, 2); 4 is the target id and 2 the
  // sub id, which the checks below tell apart.
  const engine::Ref<BombMixEffect> piece = m.Mix(C::HBomb, C::SimpleBomb, 1, 1, 1, 2, 4, 2);
  ASSERT_NE(piece.Get(), nullptr);
  EXPECT_NE(dynamic_cast<SimpleHBombMixEffect*>(piece.Get()), nullptr);
  EXPECT_EQ(piece.Get()->id, 4);
  EXPECT_EQ(piece.Get()->targetId, 4);
  EXPECT_EQ(piece.Get()->subId, 2);
  EXPECT_FALSE(piece.Get()->canMove) << "a piece never falls or matches";
  EXPECT_TRUE(m.board.At(1, 1)->isPausingGravity);
  EXPECT_TRUE(m.board.At(1, 2)->isPausingGravity);
  // 0.3 s is past the 0.24 s hold on the moved chip's cell but before the piece ends, since a bomb
  // + horizontal mix first waits 0.3 s and then sweeps in steps of 0.05 s.
  m.board.StepFor(0.3f);
  EXPECT_FALSE(m.board.At(1, 2)->isPausingGravity) << "the moved chip's cell refills after 0.24 s";
  EXPECT_TRUE(m.board.At(1, 1)->isPausingGravity) << "the piece's cell waits for the piece";
  // RunUntilGone gives a negative value when the piece outlives its limit of 20 s, so a positive
  // result also proves that the piece ended.
  EXPECT_GT(m.RunUntilGone(piece), 0.0f);
  EXPECT_FALSE(m.board.At(1, 1)->isPausingGravity);
}

TEST(BombMixPlacement, APairOutsideTheTableDoesNothing) {
  MixBoard m(3, 3);
  Chip* before = m.board.At(1, 1)->GetChip();
  // Called directly because MixBoard::Mix would empty both cells first, and this case needs the
  // chip to stay so that its pointer can be compared.
  BombMixEffect::Mix(C::SimpleBomb, C::SimpleChip, m.board.At(1, 1)->slotForChip.Get(),
                     m.board.At(1, 2)->slotForChip.Get(), 0, 0, Side::Null);
  EXPECT_EQ(m.board.At(1, 1)->GetChip(), before);
  EXPECT_FALSE(m.board.At(1, 1)->isPausingGravity);
  EXPECT_FALSE(m.board.At(1, 2)->isPausingGravity);
}

// The crushed area of each bomb and line-bomb pair, at the board's edge and centre, on one 7 x 7
// board; the two combination cells are empty from the start and count as crushed.
TEST(BombMixArea, EachPairCrushesItsAreaAndNoMore) {
  using Cell = std::pair<int, int>;
  // `at` is the cell the piece sits on and `from` the moved chip's cell. The area rule gets a cell
  // and then the piece's cell; it is a plain function pointer, so the lambdas below must not
  // capture anything.
  struct Case {
    const char* what;
    C a;
    C b;
    Cell at;
    Cell from;
    bool (*inArea)(int x, int y, int sx, int sy);
  };
  // The board's edge cuts the square: 25 cells around (3, 3), but only x and y from 0 to 2, so 9
  // cells, around (0, 0).
  const auto square5 = [](int x, int y, int sx, int sy) { return std::abs(x - sx) <= 2 && std::abs(y - sy) <= 2; };
  const auto rows3 = [](int, int y, int, int sy) { return std::abs(y - sy) <= 1; };
  const auto columns3 = [](int x, int, int sx, int) { return std::abs(x - sx) <= 1; };
  // The full row and column apply whichever way the two line bombs point, so two vertical ones in
  // the centre also clear the row: 7 + 7 - 1 = 13 cells.
  const auto cross = [](int x, int y, int sx, int sy) { return x == sx || y == sy; };
  const Case cases[] = {
      {"bomb + bomb in a corner", C::SimpleBomb, C::SimpleBomb, {0, 0}, {1, 0}, square5},
      {"bomb + bomb in the centre", C::SimpleBomb, C::SimpleBomb, {3, 3}, {3, 2}, square5},
      {"bomb + horizontal at the left edge", C::HBomb, C::SimpleBomb, {0, 3}, {0, 2}, rows3},
      {"bomb + horizontal in the centre", C::SimpleBomb, C::HBomb, {3, 3}, {2, 3}, rows3},
      {"bomb + vertical at the bottom", C::VBomb, C::SimpleBomb, {3, 0}, {2, 0}, columns3},
      {"bomb + vertical in the centre", C::SimpleBomb, C::VBomb, {3, 3}, {3, 4}, columns3},
      {"two line bombs in a corner", C::HBomb, C::VBomb, {0, 0}, {0, 1}, cross},
      {"two line bombs in the centre", C::VBomb, C::VBomb, {3, 3}, {4, 3}, cross},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    MixBoard m(7, 7);
    const engine::Ref<BombMixEffect> piece = m.Mix(cs.a, cs.b, cs.at.first, cs.at.second, cs.from.first, cs.from.second);
    ASSERT_NE(piece.Get(), nullptr);
    ASSERT_GT(m.RunUntilGone(piece), 0.0f);
    // Mix emptied this cell, so it reads as crushed whatever the shape; being a set, `expected` is
    // unchanged when the area covers the cell too.
    std::set<Cell> expected{cs.from};
    for (int x = 0; x < 7; ++x) {
      for (int y = 0; y < 7; ++y) {
        if (cs.inArea(x, y, cs.at.first, cs.at.second)) expected.insert({x, y});
      }
    }
    // Comparing whole sets catches a cell that was missed as well as one crushed outside the area.
    EXPECT_EQ(m.CrushedCells(), expected);
    m.board.StepFor(1.0f);
    // A second after the piece has gone, nothing may still be counted as matching.
    EXPECT_EQ(m.board.level->matching.Value(), 0);
  }
}

TEST(BombMixArea, BandsTakeOneStepPerColumnWhateverTheirStart) {
  // A bomb + horizontal line bomb in the leftmost column still sweeps the full width: 0.3 s and
  // then 7 steps of 0.05 s.
  MixBoard m(7, 3);
  const engine::Ref<BombMixEffect> piece = m.Mix(C::HBomb, C::SimpleBomb, 0, 1, 1, 1);
  const float took = m.RunUntilGone(piece);
  // Each wait ends on the first frame after it, so a step may take one frame more.
  EXPECT_GE(took, 0.3f + 7 * 0.05f - 0.001f);
  // The bounds come to 0.649 s and about 0.787 s, the upper one allowing each of the seven steps a
  // whole extra frame at 60 Hz.
  EXPECT_LT(took, 0.3f + 7 * (0.05f + 1.0f / 60) + 0.02f);
}

TEST(BombMixLocks, TwoOverlappingCombinationsEachReleaseTheirOwnCells) {
  MixBoard m(7, 7);
  // The 5 x 5 square around (1, 1) reaches x and y = 3, and the one around (5, 5) begins there, so
  // the two areas share the cell (3, 3).
  const engine::Ref<BombMixEffect> first = m.Mix(C::SimpleBomb, C::SimpleBomb, 1, 1, 1, 2);
  m.board.StepFor(0.5f);
  const engine::Ref<BombMixEffect> second = m.Mix(C::SimpleBomb, C::SimpleBomb, 5, 5, 5, 4);
  ASSERT_NE(first.Get(), nullptr);
  ASSERT_NE(second.Get(), nullptr);
  // Both pieces are of the same kind and the first had a 0.5 s lead, so the second is still
  // running when the first ends.
  EXPECT_GT(m.RunUntilGone(first), 0.0f);
  EXPECT_FALSE(m.board.At(1, 1)->isPausingGravity) << "the first piece's cell refills";
  EXPECT_TRUE(m.board.At(5, 5)->isPausingGravity) << "the second piece's cell waits for the second piece";
  EXPECT_GT(m.RunUntilGone(second), 0.0f);
  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 7; ++y) EXPECT_FALSE(m.board.At(x, y)->isPausingGravity) << x << "," << y;
  }
}

TEST(BombMixDirections, DiagonalOffsetsComeFromOneOfTheirTwoSidesAndTheCentreFromNone) {
  EXPECT_EQ(SimpleSimpleMixEffect::FindRollingDirection(0, 0), Side::Null);
  // The longer offset decides the side: 2 across beats 1 up, and below, 2 down beats 1 left.
  EXPECT_EQ(SimpleSimpleMixEffect::FindRollingDirection(2, 1), Side::Right);
  EXPECT_EQ(SimpleSimpleMixEffect::FindRollingDirection(-1, -2), Side::Bottom);
  std::set<Side> corner;
  // With equal offsets the side varies from call to call. If both sides are equally likely, 64
  // calls miss one of them with a chance of only 2 to the power -63.
  for (int i = 0; i < 64; ++i) corner.insert(SimpleSimpleMixEffect::FindRollingDirection(-2, 2));
  EXPECT_EQ(corner, (std::set<Side>{Side::Left, Side::Top}));
}

}  // namespace
}  // namespace game
