#include <gtest/gtest.h>

#include <vector>

#include "pieces/combinations/MixBoard.h"
#include "pieces/combinations/RainbowChipMixEffect.h"
#include "pieces/combinations/RainbowRainbowMixEffect.h"

namespace game {
namespace {

using C = ChipType;
using K = SpawnStringBlockType;
using test::MixBoard;

TEST(RainbowChipMix, ThrowsAtEveryChipOfThePlainChipsColourAndNoOther) {
  MixBoard m(5, 5);
  // Colour (x + 2y) mod 3: red, orange and yellow chips; the rainbow aims at orange (1).
  const engine::Ref<BombMixEffect> piece = m.Mix(C::RainbowBomb, C::SimpleChip, 2, 2, 2, 3, 1, -1);
  ASSERT_NE(piece.Get(), nullptr);
  EXPECT_TRUE(m.board.level->isLockDrop);
  ASSERT_GT(m.RunUntilGone(piece), 0.0f);
  EXPECT_FALSE(m.board.level->isLockDrop);
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 5; ++y) {
      const bool combinationCell = x == 2 && (y == 2 || y == 3);
      const bool orange = (x + 2 * y) % 3 == 1;
      EXPECT_EQ(m.Crushed(x, y), orange || combinationCell) << x << "," << y;
    }
  }
}

TEST(RainbowChipMix, AColourlessSourceAimsAtTheMostCommonColourTiesToTheLowestId) {
  struct Case {
    const char* what;
    std::vector<Chip*> (*board)(test::HandBuiltBoard&);
    int expected;
  };
  // Four red and four blue chips and fewer of the others: red (0) wins the tie with blue (4).
  const auto tie = [](test::HandBuiltBoard& b) {
    std::vector<Chip*> chips;
    const int colours[] = {4, 0, 4, 0, 4, 0, 4, 0, 2, 1};
    for (int i = 0; i < 10; ++i) chips.push_back(b.Spawn(static_cast<K>(colours[i]), i % 5, i / 5));
    return chips;
  };
  const auto none = [](test::HandBuiltBoard& b) {
    return std::vector<Chip*>{b.Spawn(K::RainbowBomb, 0, 0), b.Spawn(K::BringDownObjectHat, 1, 0)};
  };
  for (const Case& cs : {Case{"red and blue tie", tie, 0}, Case{"no colour on the board", none, -1}}) {
    SCOPED_TRACE(cs.what);
    test::HandBuiltBoard b({".....", "....."});
    const std::vector<Chip*> chips = cs.board(b);
    b.rt.Step();
    EXPECT_EQ(MostCommonColour(chips), cs.expected);
  }
  // Through a crushed rainbow bomb: red goes, blue stays.
  test::HandBuiltBoard b({".....", "....."});
  tie(b);
  Chip* bomb = b.Spawn(K::RainbowBomb, 4, 1);
  b.rt.Step();
  bomb->DestroyChip(-1, Side::Null, false, false);
  b.StepFor(4.0f);
  for (int i = 0; i < 8; ++i) {
    const Chip* c = b.At(i % 5, i / 5)->GetChip();
    EXPECT_EQ(c == nullptr || c->destroing, i % 2 == 1) << i;
  }
}

TEST(RainbowChipMix, BoltsLandLaterTheFartherTheirTarget) {
  struct Case {
    int targetX;
    float landsAfter;
  };
  // The throw leaves 0.1 s after the start, or 0.1 s later when the piece's own cell (it carries
  // the target colour) is drawn first; the flight is lerp(0.6, 1.3, distance / 11).
  const Case cases[] = {{1, 0.1f + 0.6f + 0.7f / 11}, {8, 0.1f + 0.6f + 0.7f * 8 / 11}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.targetX);
    MixBoard m(9, 1, [](int, int) { return 2; });
    Chip* target = m.board.Spawn(K::SimpleBlockRed, cs.targetX, 0);
    m.board.rt.Step();
    const engine::Ref<BombMixEffect> piece = m.Mix(C::SimpleChip, C::RainbowBomb, 0, 0, 0, 0, 0, -1);
    ASSERT_NE(piece.Get(), nullptr);
    m.board.StepFor(cs.landsAfter - 0.05f);
    EXPECT_FALSE(target->destroing) << "still in the air";
    m.board.StepFor(0.2f);
    EXPECT_TRUE(target->destroing) << "landed";
  }
}

TEST(RainbowRainbowMix, TheWaveReachesTheFarCornerOfAFullBoard) {
  MixBoard m(9, 9);
  const engine::Ref<BombMixEffect> piece = m.Mix(C::RainbowBomb, C::RainbowBomb, 0, 0, 1, 0, -1, -1);
  ASSERT_NE(piece.Get(), nullptr);
  m.board.StepFor(2.5f);
  EXPECT_FALSE(m.Crushed(8, 8)) << "nothing is hit during the build-up";
  EXPECT_FALSE(m.Crushed(0, 1));
  const float took = m.RunUntilGone(piece) + 2.5f;
  ASSERT_GT(took, 2.5f);
  EXPECT_EQ(m.CrushedCells().size(), 81U);
  // Rings 1 to 12 each hit a new cell; the corner's ring is 12, and later rings add no delay.
  EXPECT_LT(took, 2.5f + 0.12f + 12 * (0.1f + 1.0f / 60) + 0.1f);
  m.board.StepFor(1.0f);
  EXPECT_EQ(m.board.level->matching.Value(), 0);
  EXPECT_FALSE(m.board.level->isLockDrop);
}

}  // namespace
}  // namespace game
