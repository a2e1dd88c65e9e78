/*
 * Checks the flyers of the 2x2 chip: how they choose a target, how they change it in flight, and
 * what they crush in combinations. Choosing a target marks its cell through _isTargeting and at
 * once lowers the remaining count of the goal it serves; giving the target up has to undo both.
 * Goals supplies these counts through a LevelLink hook and MarkedCount reads the marks off the
 * board, so the tests can compare the two after each step.
 */
#include "pieces/chips/Chip2x2.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "pieces/combinations/MixBoard.h"
#include "pieces/common/LevelLink.h"

namespace game {
namespace {

using C = ChipType;
using K = SpawnStringBlockType;
using test::MixBoard;

// The goal widgets' remaining counts of the display, as the flyers read and lower them.
struct Goals {
  // The hook hands out pointers into the map, so a flyer lowers the count in place; a kind without
  // a goal gives null. It captures this object, which therefore must stay where it was built until
  // the destructor clears the hook.
  explicit Goals(std::map<CollectBlockType, int> start) : remain(std::move(start)) {
    LevelLink::Get().collectRemainCount = [this](CollectBlockType kind) -> int* {
      const auto it = remain.find(kind);
      return it != remain.end() ? &it->second : nullptr;
    };
  }
  ~Goals() { LevelLink::Get().collectRemainCount = nullptr; }
  std::map<CollectBlockType, int> remain;
};

int MarkedCount(const test::HandBuiltBoard& b) {
  int n = 0;
  for (int x = 0; x < b.width; ++x) {
    for (int y = 0; y < b.height; ++y) n += b.At(x, y)->_isTargeting ? 1 : 0;
  }
  return n;
}

TEST(Chip2x2Target, FlyersServeTheFirstOpenColourGoalAndNeverShareAMarkedCell) {
  MixBoard m(5, 5);  // colours (x + 2y) mod 3: red 0, orange 1, yellow 2
  Goals goals({{CollectBlockType::NormalRed, 0}, {CollectBlockType::NormalOrange, 2},
               {CollectBlockType::NormalYellow, 9}});
  std::set<Slot*> targets;
  for (int i = 0; i < 4; ++i) {
    const Chip2x2Target t = Chip2x2::ChooseTarget(false);
    ASSERT_NE(t.slot.Get(), nullptr);
    EXPECT_TRUE(targets.insert(t.slot.Get()).second) << "a marked cell is not chosen twice";
    EXPECT_TRUE(t.slot.Get()->_isTargeting);
    const int expectedColour = i < 2 ? 1 : 2;  // red is met, orange has two left, then yellow
    EXPECT_EQ(t.slot.Get()->GetChip()->id, expectedColour) << i;
  }
  // The counts fall at the choice, before anything has flown: orange 2 - 2 = 0 and yellow 9 - 2 =
  // 7.
  EXPECT_EQ(goals.remain[CollectBlockType::NormalOrange], 0);
  EXPECT_EQ(goals.remain[CollectBlockType::NormalYellow], 7);
}

TEST(Chip2x2Flight, AFlyerThatChangesTargetGivesBackEveryMarkAndCountItLeft) {
  // Every chip is red, so after each change another cell serving the same goal is at hand.
  MixBoard m(5, 5, [](int, int) { return 0; });
  Goals goals({{CollectBlockType::NormalRed, 10}});
  ASSERT_TRUE(Chip2x2::HoveringChip(m.board.At(0, 0), 0, Powerup::None, nullptr, nullptr));
  EXPECT_EQ(goals.remain[CollectBlockType::NormalRed], 9);
  std::set<Slot*> left;
  for (int change = 0; change < 2; ++change) {
    m.board.rt.Step();
    Slot* marked = nullptr;
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 5; ++y) {
        // A single flyer is under way, so at most one cell is marked and the scan order does not
        // matter.
        if (m.board.At(x, y)->_isTargeting) marked = m.board.At(x, y);
      }
    }
    ASSERT_NE(marked, nullptr);
    left.insert(marked);
    // A bring-down item arrives on the target: the flyer turns to another cell.
    m.board.Spawn(K::BringDownObjectHat, marked->x, marked->y);
    // One frame does the whole exchange: the old mark goes, a new one is set, and the count runs 9
    // + 1 - 1 = 9.
    m.board.rt.Step();
    EXPECT_FALSE(marked->_isTargeting) << "the cell given up is free at once";
    EXPECT_EQ(MarkedCount(m.board), 1);
    EXPECT_EQ(goals.remain[CollectBlockType::NormalRed], 9) << "the count taken for it went back";
  }
  m.board.StepFor(2.0f);
  EXPECT_EQ(MarkedCount(m.board), 0) << "nothing stays marked after the arrival";
  EXPECT_EQ(goals.remain[CollectBlockType::NormalRed], 9) << "only the cell hit keeps its count";
}

TEST(Chip2x2Mix, ThreeFlyersForTwo2x2ChipsAndThePieceGoesAfterTheLast) {
  MixBoard m(6, 6);
  const engine::Ref<BombMixEffect> piece = m.Mix(C::Chip2x2, C::Chip2x2, 2, 2, 2, 3, 0, 0);
  ASSERT_NE(piece.Get(), nullptr);
  EXPECT_FALSE(m.board.At(2, 2)->isPausingGravity) << "the piece's cell refills while the flyers fly";
  m.board.StepFor(0.25f);
  EXPECT_FALSE(m.board.At(2, 3)->isPausingGravity) << "and the moved chip's cell after its 0.24 s";
  EXPECT_EQ(MarkedCount(m.board), 3);
  // The 0.25 s already stepped are added, so that the total can be held against the full run, 1.45
  // s to 1.65 s.
  const float took = m.RunUntilGone(piece) + 0.25f;
  EXPECT_GT(took, 0.2f + 0.15f + 1.1f);
  EXPECT_LT(took, 0.2f + 0.15f + 1.3f);
  // Two cells of the combination and three hits.
  EXPECT_EQ(m.CrushedCells().size(), 5U);
  EXPECT_EQ(MarkedCount(m.board), 0);
}

TEST(Chip2x2Mix, TheBombVariantCrushesTheDiamondAroundTheTargetInsideTheBoard) {
  MixBoard m(5, 5, [](int x, int y) { return x == 0 && y == 0 ? 1 : 0; });
  // The only orange chip is in the corner, so an open orange goal draws the flyer there.
  Goals goals({{CollectBlockType::NormalOrange, 1}});
  const engine::Ref<BombMixEffect> piece = m.Mix(C::Chip2x2, C::SimpleBomb, 4, 4, 4, 3, 0, 0);
  ASSERT_NE(piece.Get(), nullptr);
  ASSERT_GT(m.RunUntilGone(piece), 0.0f);
  // The two cells of the combination itself are crushed as well as the diamond.
  std::set<std::pair<int, int>> expected{{4, 4}, {4, 3}};
  // The diamond holds the cells at most two steps away, counted along the axes. Around a corner
  // only 6 of its 13 cells lie on the board.
  for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}}) expected.insert({dx, dy});
  EXPECT_EQ(m.CrushedCells(), expected);
}

}  // namespace
}  // namespace game
