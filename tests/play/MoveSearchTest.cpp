#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "play/PlayFixture.h"

namespace game {
namespace {

using testing::Cells;
using testing::OneSwapCells;
using testing::QuietCells;

// Three chips of three colours in a row: no arrangement ever lines up three.
Cells ThreeColourRow() {
  Cells cells("0");
  cells(0, 0) = "N1";
  cells(1, 0) = "N2";
  cells(2, 0) = "N3";
  return cells;
}

class MoveSearchTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    // The shuffle exchanges chips through the swap animator, as in the game scene.
    engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
  }
  // Starts the level and waits until its start is over and the board is quiet.
  void StartQuiet(const Cells& cells, const std::function<void(MapData&)>& level = {}) {
    Start(cells, 20, GoalTarget::Score, level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 600));
  }
  bool HasMove(const std::vector<GameMain::Move>& moves, int ax, int ay, int bx, int by) const {
    for (const GameMain::Move& m : moves) {
      if (m.fromX == ax && m.fromY == ay && m.toX == bx && m.toY == by) return true;
    }
    return false;
  }
  // The chip of every cell, to tell that a search moved none.
  std::vector<const Chip*> ChipsByCell() const {
    std::vector<const Chip*> chips;
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) chips.push_back(ChipAt(x, y));
    }
    return chips;
  }
};

TEST_F(MoveSearchTest, FindMovesOverSmallBoards) {
  struct Case {
    std::string name;
    std::function<void(Cells&)> edit;
    // The pair looked for (left or lower cell first) and whether it is a move.
    int ax, ay, bx, by;
    bool found;
    // Found without a solution: two specials that mix.
    bool mix;
  };
  const std::vector<Case> cases = {
      {"a swap lining up three", [](Cells&) {}, 2, 0, 3, 0, true, false},
      {"a tunnel cell takes no part", [](Cells& c) { c(3, 0) = "N4:TN1"; }, 2, 0, 3, 0, false, false},
      {"a wall between the two cells", [](Cells& c) { c(2, 0) = "N5:WV"; }, 2, 0, 3, 0, false, false},
      {"a block on a cell", [](Cells& c) { c(3, 0) = "O1"; }, 2, 0, 3, 0, false, false},
      {"two line bombs side by side mix without a match", [](Cells& c) {
         c(1, 4) = "N6H";
         c(2, 4) = "N6V";
       }, 1, 4, 2, 4, true, true},
      {"a line bomb beside a plain chip is no mix", [](Cells& c) { c(1, 4) = "N6H"; }, 1, 4, 2, 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cells cells = OneSwapCells();
    c.edit(cells);
    StartQuiet(cells);
    if (HasFatalFailure()) return;
    const std::vector<const Chip*> before = ChipsByCell();
    const std::vector<GameMain::Move> moves = gm->FindMoves(false);
    EXPECT_EQ(HasMove(moves, c.ax, c.ay, c.bx, c.by), c.found);
    for (const GameMain::Move& m : moves) {
      if (m.fromX != c.ax || m.fromY != c.ay || m.toX != c.bx || m.toY != c.by) continue;
      EXPECT_EQ(!m.solution.has_value(), c.mix);
      if (c.mix) {
        EXPECT_EQ(m.potencial, 0);
      } else {
        EXPECT_GT(m.potencial, 0);
      }
    }
    EXPECT_EQ(gm->IsCanMixMoves(), c.mix);
    // The hypothetical swaps are taken back: every chip is on its cell, with the grid in step.
    EXPECT_EQ(ChipsByCell(), before);
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) {
        if (const Chip* chip = ChipAt(x, y)) {
          EXPECT_EQ(Data().chips[x][y], chip->id) << x << "," << y;
        }
      }
    }
  }
}

// A swap is tried in full only where the chip arriving at a cell may line up there; every shape
// it can make there must still be found, and a chip with one partner only must not be. The N4
// chip at `from` moves onto (2, 2) of the quiet board, whose `partners` are N4 as well.
TEST_F(MoveSearchTest, EveryShapeTheArrivingChipMakesIsFound) {
  struct ShapeCase {
    const char* what;
    std::pair<int, int> from;
    std::vector<std::pair<int, int>> partners;
    bool found;
  };
  const std::pair<int, int> fromRight{3, 2}, fromAbove{2, 3};
  const ShapeCase cases[] = {
      {"two to the left", fromRight, {{1, 2}, {0, 2}}, true},
      {"one above and one below", fromRight, {{2, 3}, {2, 1}}, true},
      {"two above", fromRight, {{2, 3}, {2, 4}}, true},
      {"two below", fromRight, {{2, 1}, {2, 0}}, true},
      {"a square up and to the left", fromRight, {{2, 3}, {1, 3}, {1, 2}}, true},
      {"a square down and to the left", fromRight, {{2, 1}, {1, 1}, {1, 2}}, true},
      {"two to the right", fromAbove, {{3, 2}, {4, 2}}, true},
      {"one to the left and one to the right", fromAbove, {{1, 2}, {3, 2}}, true},
      {"a square down and to the right", fromAbove, {{2, 1}, {3, 1}, {3, 2}}, true},
      {"one partner to the left only", fromRight, {{1, 2}}, false},
      {"two partners apart", fromRight, {{1, 2}, {2, 4}}, false},
      {"a square's corners without its side", fromRight, {{1, 3}, {1, 2}}, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Cells cells = QuietCells();
    cells(c.from.first, c.from.second) = "N4";
    for (const auto& [x, y] : c.partners) cells(x, y) = "N4";
    StartQuiet(cells);
    if (HasFatalFailure()) return;
    ASSERT_EQ(gm->Score(), 0) << "no match stands before the swap";
    const std::vector<GameMain::Move> moves = gm->FindMoves(false);
    const GameMain::Move* found = nullptr;
    for (const GameMain::Move& m : moves) {
      if (m.fromX == 2 && m.fromY == 2 && m.toX == c.from.first && m.toY == c.from.second) found = &m;
    }
    EXPECT_EQ(found != nullptr, c.found);
    if (found == nullptr) continue;
    ASSERT_TRUE(found->solution.has_value());
    EXPECT_EQ(found->solution->x, 2);
    EXPECT_EQ(found->solution->y, 2);
  }
}

TEST_F(MoveSearchTest, ASwapMatchingAtBothItsCellsSumsBothAndKeepsTheFirstOfEqualMatches) {
  // Row 0 reads N4 N4 N5 N4 with N5 above the right-hand N4: moving the N5 right lines up three
  // N4 at (2, 0) and three N5 upwards from (3, 0).
  Cells cells = OneSwapCells();
  cells(3, 1) = "N5";
  cells(3, 2) = "N5";
  StartQuiet(cells);
  if (HasFatalFailure()) return;
  const std::vector<GameMain::Move> moves = gm->FindMoves(false);
  const GameMain::Move* found = nullptr;
  for (const GameMain::Move& m : moves) {
    if (m.fromX == 2 && m.fromY == 0 && m.toX == 3 && m.toY == 0) found = &m;
  }
  ASSERT_NE(found, nullptr);
  ASSERT_TRUE(found->solution.has_value());
  // Three simple chips of potential 1 at each cell.
  EXPECT_EQ(found->potencial, 6);
  EXPECT_EQ(found->solution->x, 2);
  EXPECT_EQ(found->solution->y, 0);
  EXPECT_TRUE(found->solution->h);
  EXPECT_FALSE(found->solution->v);
}

TEST_F(MoveSearchTest, TheHintPrefersTheRainbowBombMove) {
  Cells cells = QuietCells();
  // Row 0: N4 N4 N6 N4 N4 with an N4 above the N6: moving it down lines up five.
  for (int x : {0, 1, 3, 4}) cells(x, 0) = "N4";
  cells(2, 0) = "N6";
  cells(2, 1) = "N4";
  // Row 4: N5 N5 N6 N5 with an N5 above the N6: four in a row, a line bomb.
  for (int x : {0, 1, 3}) cells(x, 4) = "N5";
  cells(2, 4) = "N6";
  cells(2, 5) = "N5";
  StartQuiet(cells);
  if (HasFatalFailure()) return;
  gm->SetBestMovesNull();
  gm->ShowHint();
  ASSERT_TRUE(gm->bestMove.has_value());
  ASSERT_TRUE(gm->bestMove->solution.has_value());
  EXPECT_GT(gm->bestMove->solution->itemBlock51Count, 0);
  EXPECT_EQ(gm->bestMove->fromX, 2);
  EXPECT_EQ(gm->bestMove->fromY, 0);
  // A later call for the same board shows the same move.
  gm->ShowHint();
  EXPECT_EQ(gm->bestMove->fromY, 0);
}

TEST_F(MoveSearchTest, AHintShowsAfterSevenQuietSecondsOncePerBoardEvent) {
  StartQuiet(OneSwapCells());
  if (HasFatalFailure()) return;
  gm->SetBestMovesNull();
  // The fixed-step clock: 60 frames a second.
  RunFrames(5 * 60);
  EXPECT_FALSE(gm->bestMove.has_value()) << "not before seven seconds";
  ASSERT_TRUE(StepUntil([this] { return gm->bestMove.has_value(); }, 4 * 60));
  EXPECT_EQ(gm->bestMove->fromX, 2);
  EXPECT_EQ(gm->bestMove->fromY, 0);

  // No second hint until the board changes.
  gm->SetBestMovesNull();
  RunFrames(10 * 60);
  EXPECT_FALSE(gm->bestMove.has_value());
  // A board event while the board is busy (a match): seven quiet seconds from its end.
  {
    engine::BusyCounter::Token busy = gm->animate.Hold();
    gm->EventCounter();
    RunFrames(10);
  }
  RunFrames(6 * 60 + 30);
  EXPECT_FALSE(gm->bestMove.has_value());
  // The quiet board is polled every half second.
  EXPECT_TRUE(StepUntil([this] { return gm->bestMove.has_value(); }, 90));
}

TEST_F(MoveSearchTest, AnAutomaticShuffleLeavesASwapAndNoStandingMatch) {
  // Five colours in a pattern that offers no swap, so the level loop shuffles once play starts.
  Cells cells("0");
  for (int x = 0; x < testing::PLAY_SIZE; ++x) {
    for (int y = 0; y < testing::PLAY_SIZE; ++y) cells(x, y) = testing::ColourCode((x + 2 * y) % 5);
  }
  Start(cells);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([this] { return gm->shuffleOccurredCount == 1; }, 900));
  ASSERT_TRUE(SettleBoard());
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_FALSE(gm->isGameResult);
  EXPECT_FALSE(gm->FindMoves(false).empty());
  EXPECT_TRUE(gm->FindSolutions().empty());
  for (int x = 0; x < testing::PLAY_SIZE; ++x) {
    for (int y = 0; y < testing::PLAY_SIZE; ++y) {
      const Chip* c = ChipAt(x, y);
      ASSERT_NE(c, nullptr);
      const engine::Vec3 p = c->GetTransform().Position();
      const engine::Vec3 s = bm->GetSlot(x, y)->GetTransform().Position();
      EXPECT_NEAR(p.x, s.x, 0.5f);
      EXPECT_NEAR(p.y, s.y, 0.5f);
    }
  }
}

TEST_F(MoveSearchTest, ABoardThatNoShuffleCanMakePlayableIsLostAtTheLimit) {
  Start(ThreeColourRow());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(StepUntil([this] { return gm->isGameResult; }, 900));
  EXPECT_EQ(gm->failReason, static_cast<int>(GameFailResultReason::ShuffleLimit));
  EXPECT_EQ(gm->shuffleOccurredCount, 0);
}

TEST_F(MoveSearchTest, TheBoosterShuffleGivesPlayBackAtItsLimit) {
  Start(ThreeColourRow());
  if (HasFatalFailure()) return;
  // Keep the level loop's own shuffle (and its loss) away: the board never changes for it.
  gm->shuffleOrder = INT_MAX;
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 600));
  ASSERT_TRUE(gm->isPlaying);
  const int events = gm->eventCount;
  const engine::RoutineHandle shuffle = gm->StartRoutine(gm->ShuffleBooster());
  ASSERT_TRUE(StepUntil([&] { return !shuffle.IsRunning(); }, 900));
  EXPECT_EQ(gm->eventCount - events, 1001) << "every pass was made";
  EXPECT_TRUE(gm->isPlaying) << "input comes back";
  EXPECT_FALSE(gm->isGameResult);
}

TEST_F(MoveSearchTest, TheBoosterShuffleRearrangesAPlayableBoardOnce) {
  StartQuiet(OneSwapCells());
  if (HasFatalFailure()) return;
  const int events = gm->eventCount;
  const engine::RoutineHandle shuffle = gm->StartRoutine(gm->ShuffleBooster());
  RunFrames(20);
  EXPECT_FALSE(gm->isPlaying);
  ASSERT_TRUE(StepUntil([&] { return !shuffle.IsRunning(); }, 600));
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_GE(gm->eventCount - events, 1);
  EXPECT_FALSE(gm->FindMoves(false).empty());
  EXPECT_TRUE(gm->FindSolutions().empty());
}

}  // namespace
}  // namespace game
