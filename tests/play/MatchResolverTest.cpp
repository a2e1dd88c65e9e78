#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "board/model/IBlockType.h"
#include "engine/core/BusyCounter.h"
#include "engine/tween/Ease.h"
#include "pieces/chips/Chip.h"
#include "pieces/chips/Chip2x2.h"
#include "play/PlayFixture.h"
#include "play/ResolverInputs.h"

namespace game {
namespace {

constexpr int A = 3;
constexpr int B = 4;
constexpr int C = 5;

class MatchResolverTest : public testing::PlayFixture {
 protected:
  // Starts the level on `cells` and waits until the start pass is over and the board is still.
  void StartQuiet(const testing::Cells& cells) {
    Start(cells);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd; }));
    ASSERT_TRUE(SettleBoard());
    ASSERT_EQ(gm->Score(), 0) << "the fixture board must stand without a match";
  }
  // Chips could come down into any cell, so a cell left empty is a hole to its neighbours.
  void ClearShadows() {
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) bm->GetSlot(x, y)->slotGravity->shadow = false;
    }
  }
  // Every cell of `read` as the whole read `whole` finds it.
  static void ExpectEveryCellAsWhole(const ResolverInputs& read, const ResolverInputs& whole) {
    for (int x = 0; x < BOARD_WIDTH; ++x) {
      for (int y = 0; y < BOARD_HEIGHT; ++y) {
        EXPECT_TRUE(read.Cell(x, y) == whole.Cell(x, y)) << "cell " << x << "," << y;
      }
    }
  }
  // Makes the change and reads it by name into `named`, expecting what a whole read of the same
  // board finds; gives the cells the named read read again.
  std::uint64_t ReadNamedAsWhole(ResolverInputs& named, const std::function<void()>& change) {
    const std::uint64_t since = MatchAnalysisChanges::count;
    const std::uint64_t reads = named.CellReadCount();
    change();
    ResolverInputs whole = named;
    whole.Refresh(*bm);
    named.RefreshNamed(*bm, since);
    ExpectEveryCellAsWhole(named, whole);
    return named.CellReadCount() - reads;
  }
  // A fresh still board on which something falls elsewhere (held by the token), so the board as
  // a whole is not still.
  engine::BusyCounter::Token RestartWhileSomethingFalls() {
    TearDown();
    SetUp();
    StartQuiet(testing::QuietCells());
    if (HasFatalFailure()) return {};
    return gm->gravity.Hold();
  }
};

struct ShapeCase {
  const char* what;
  std::vector<std::pair<int, int>> colourCells;  // cells of colour A before the swap
  std::pair<int, int> from, to;                   // the swap; the chip arriving at `to` completes the shape
  ChipType special;
  int score;
};

TEST_F(MatchResolverTest, TheShapeMakesItsSpecialAtTheMovedChipWithItsScore) {
  const ShapeCase cases[] = {
      {"a horizontal line of four makes a vertical line bomb", {{0, 0}, {1, 0}, {3, 0}, {2, 1}}, {2, 1}, {2, 0},
       ChipType::VBomb, 120 + 3 * 20},
      {"a vertical line of four makes a horizontal line bomb", {{0, 0}, {0, 1}, {0, 3}, {1, 2}}, {1, 2}, {0, 2},
       ChipType::HBomb, 120 + 3 * 20},
      {"a T with an arm of three each way makes a bomb", {{1, 2}, {3, 2}, {2, 0}, {2, 1}, {2, 3}}, {2, 3}, {2, 2},
       ChipType::SimpleBomb, 200 + 4 * 20},
      {"an L of three and three makes a bomb", {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {3, 0}}, {3, 0}, {2, 0},
       ChipType::SimpleBomb, 200 + 4 * 20},
      {"a straight five makes a rainbow bomb", {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {2, 1}}, {2, 1}, {2, 0},
       ChipType::RainbowBomb, 200 + 4 * 20},
      {"a square makes the 2x2 chip", {{0, 0}, {1, 0}, {0, 1}, {2, 1}}, {2, 1}, {1, 1}, ChipType::Chip2x2, 120},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    testing::Cells cells = testing::QuietCells();
    for (auto [x, y] : c.colourCells) cells(x, y) = testing::ColourCode(A);
    StartQuiet(cells);
    if (HasFatalFailure()) return;
    Swap(c.from.first, c.from.second, c.to.first, c.to.second);
    rt.Step();
    EXPECT_EQ(TypeAt(c.to.first, c.to.second), c.special);
    EXPECT_EQ(gm->Score(), c.score);
    EXPECT_EQ(gm->ComboCount(), 1);
    ASSERT_TRUE(SettleBoard());
    int specials = 0;
    for (int x = 0; x < testing::PLAY_SIZE; ++x) {
      for (int y = 0; y < testing::PLAY_SIZE; ++y) specials += TypeAt(x, y) == c.special ? 1 : 0;
    }
    EXPECT_EQ(specials, 1) << "the crushed chips joined the one special";
    EXPECT_EQ(gm->Score(), c.score) << "nothing else scored";
  }
}

TEST_F(MatchResolverTest, InACascadeTheLineBombGoesToTheFirstChipScanned) {
  // Nothing was moved: every movement id is 0, so the right neighbour of the analysed slot wins.
  testing::Cells cells = testing::QuietCells();
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 0}, {2, 1}}) cells(x, y) = testing::ColourCode(A);
  StartQuiet(cells);
  Swap(2, 1, 2, 0);
  for (int x = 0; x < 4; ++x) ChipAt(x, 0)->movementID = 0;
  rt.Step();
  EXPECT_EQ(TypeAt(1, 0), ChipType::VBomb);
}

TEST_F(MatchResolverTest, TwoStandingMatchesResolveOnConsecutiveFramesOneAFrame) {
  testing::Cells cells = testing::QuietCells();
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 1}}) cells(x, y) = testing::ColourCode(A);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 3}, {5, 5}, {4, 4}}) cells(x, y) = testing::ColourCode(B);
  StartQuiet(cells);
  Swap(1, 1, 1, 0);
  Swap(4, 4, 5, 4);
  Chip* right = ChipAt(5, 4);
  rt.Step();
  EXPECT_EQ(gm->Score(), 60) << "one match in the first frame";
  EXPECT_EQ(ChipAt(5, 4), right);
  EXPECT_FALSE(right->destroing) << "the later column waits for the next frame";
  rt.Step();
  EXPECT_EQ(gm->Score(), 60 + 120) << "the second match of the move scores at combo 2";
  EXPECT_EQ(gm->ComboCount(), 2);
}

TEST_F(MatchResolverTest, ACascadeCountsCombosOneTwoThreeWithTheirScores) {
  testing::Cells cells = testing::QuietCells();
  // The move makes A A A in column 2; B falls into row 0 beside B B; then C falls between C and C.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {3, 2}}) cells(x, y) = testing::ColourCode(A);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 3}}) cells(x, y) = testing::ColourCode(B);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 2}, {2, 5}, {3, 1}}) cells(x, y) = testing::ColourCode(C);
  StartQuiet(cells);
  Swap(3, 2, 2, 2);
  std::vector<int> awards;
  int last = 0;
  for (int frame = 0; frame < 900 && awards.size() < 4; ++frame) {
    rt.Step();
    if (gm->Score() != last) {
      awards.push_back(gm->Score() - last);
      last = gm->Score();
    }
    if (awards.size() == 3 && gm->CanIWait() && gm->FindSolutions().empty()) break;
  }
  EXPECT_EQ(awards, (std::vector<int>{60, 120, 180}));
  EXPECT_EQ(gm->ComboCount(), 3);
}

TEST_F(MatchResolverTest, ASimpleChipUnderAJailStaysWhenTheJailTakesTheHit) {
  testing::Cells cells = testing::QuietCells();
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}}) cells(x, y) = testing::ColourCode(A);
  cells(3, 0) = testing::ColourCode(A) + ":O1";
  StartQuiet(cells);
  Chip* jailed = ChipAt(3, 0);
  ASSERT_NE(jailed, nullptr);
  Swap(2, 1, 2, 0);
  rt.Step();
  EXPECT_EQ(TypeAt(2, 0), ChipType::VBomb);
  EXPECT_EQ(ChipAt(3, 0), jailed) << "the jail took the crush; its chip does not fly into the bomb";
  EXPECT_FALSE(jailed->isCombineBomb);
}

TEST_F(MatchResolverTest, NothingIsResolvedWhileThereIsNoPlay) {
  testing::Cells cells = testing::QuietCells();
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {1, 1}}) cells(x, y) = testing::ColourCode(A);
  StartQuiet(cells);
  gm->isPlaying = false;
  Swap(1, 1, 1, 0);
  for (int i = 0; i < 5; ++i) rt.Step();
  EXPECT_EQ(gm->Score(), 0);
  gm->isBonusTime = true;
  rt.Step();
  EXPECT_EQ(gm->Score(), 60) << "the end-of-level bonus resolves matches too";
}

// The resolver rescans only after a change of what its scan reads: a still board is scanned
// once, and each kind of change the game makes is seen in the frame after it. The change counter
// that tells it so moves at the game's change sites; debug and sanitizer builds also read the
// whole board each frame and abort when that read changed while the counter stood.
TEST_F(MatchResolverTest, AQuietBoardIsScannedOnceAndEveryChangeIsSeen) {
  struct ChangeCase {
    const char* what;
    std::function<void()> before;  // on the board before it settles
    std::function<void()> change;
  };
  const auto none = [] {};
  const ChangeCase cases[] = {
      {"a chip of another colour takes a cell", none,
       [this] {
         const int colour = (ChipAt(4, 4)->id + 1) % 3;
         bm->GetNewSimpleChip(4, 4, bm->GetSlotPosition(4, 4), colour);
       }},
      {"a chip is crushed and those above fall", none,
       [this] { bm->SlotCrush(3, 3, false, ScoreType::None, true, 0, -1, Side::Null, false, -1, false); }},
      {"a digging blank locks a cell against crushing", none,
       [this] { bm->CompatibleCreateBlock(2, 2, IBlockType::DiggingBlank, 0, 0); }},
      {"a rock candy under a chip takes a hit", [this] { bm->GetSlot(2, 2)->GenerateRockCandy(1); },
       [this] { bm->GetSlot(2, 2)->RockCandyCrush(); }},
      {"a bomb is made on a cell", none,
       [this] { bm->GetNewBomb(1, 3, bm->GetSlotPosition(1, 3), ChipAt(1, 3)->id, false); }},
      {"a slot slides to an empty cell", none, [this] { bm->MoveSlot(5, 5, 6, 5, 0.2f, engine::Ease::Linear); }},
      {"a chip leaves its slot", none, [this] { engine::Object::Destroy(&ChipAt(3, 3)->GetEntity()); }},
      {"a swap crushes a line", none, [this] { Swap(2, 1, 2, 0); }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    testing::Cells cells = testing::QuietCells();
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}}) cells(x, y) = testing::ColourCode(A);
    StartQuiet(cells);
    if (HasFatalFailure()) return;
    c.before();
    ASSERT_TRUE(SettleBoard());
    rt.Step();
    const std::uint64_t scans = gm->ResolverScanCount();
    const std::uint64_t changes = gm->ResolverChangeCount();
    for (int i = 0; i < 30; ++i) rt.Step();
    EXPECT_EQ(gm->ResolverScanCount(), scans) << "a still board is not scanned again";
    EXPECT_EQ(gm->ResolverChangeCount(), changes);
    c.change();
    rt.Step();
    rt.Step();
    EXPECT_GT(gm->ResolverChangeCount(), changes);
    EXPECT_GT(gm->ResolverScanCount(), scans);
    // Whatever the change set going, the board comes to rest with nothing left unresolved.
    EXPECT_TRUE(SettleBoard());
    EXPECT_TRUE(gm->FindSolutions().empty());
  }
}

// While anything falls the resolver reads again only each chip's matchability, since what else
// a cell reads moves the change counter. Chips moved outside the fall (placed by hand, by the
// swap animation, put back where they rest) move no counter, so the read must still see each;
// debug and sanitizer builds compare it with a read of the whole board every frame.
TEST_F(MatchResolverTest, OnAMovingBoardAChipMovedOutsideTheFallIsSeen) {
  struct MoveCase {
    const char* what;
    std::function<void()> before;  // while the board moves, before the read is taken
    std::function<void()> move;
  };
  const auto none = [] {};
  const auto nudge = [this](int x, int y, float dy) {
    engine::Transform& t = ChipAt(x, y)->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0.0f, dy, 0.0f});
  };
  const MoveCase cases[] = {
      {"a chip placed by hand beside its holder", none, [&] { nudge(4, 4, 12.0f); }},
      {"the swap animation moves two chips towards each other", none,
       [&] {
         nudge(2, 2, 10.0f);
         nudge(2, 3, -10.0f);
       }},
      {"a chip put back onto its holder by hand", [&] { nudge(5, 5, 14.0f); },
       [this] { ChipAt(5, 5)->GetTransform().SetLocalPosition(engine::Vec3{}); }},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    c.before();
    rt.Step();
    rt.Step();
    const std::uint64_t changes = gm->ResolverChangeCount();
    c.move();
    rt.Step();
    EXPECT_GT(gm->ResolverChangeCount(), changes);
  }
}

// A change that names its chip or its slot is read again only at the cells it reaches: where the
// chip was read and where it belongs now, the slot's cell, and the hole test of the chips beside
// them (a chip beside an emptied cell that lets chips in is about to lose its neighbour). Each
// case changes a board read whole while something falls elsewhere, and compares the read of what
// was named with a whole read of the same board.
TEST_F(MatchResolverTest, ANamedChangeIsReadAtTheCellsItReachesAsAWholeReadSeesIt) {
  struct NamedCase {
    const char* what;
    std::function<void()> change;
    // The change names nothing (or more than is kept): every cell is read again.
    bool whole;
    // A cell whose chip the change turns unmatchable.
    std::pair<int, int> unmatchable;
    // What the board is before the change, when it differs from the full board.
    std::function<void()> before = {};
  };
  const NamedCase cases[] = {
      {"a chip leaves its holder; the chip beside the hole is about to lose it",
       [this] { ChipAt(3, 3)->ParentRemove(); }, false, {3, 4}},
      {"a slot is emptied; the chip beside it sees the hole", [this] { bm->GetSlot(4, 4)->SetChip(nullptr); }, false,
       {5, 4}},
      {"a chip is handed to another cell, leaving its old one empty",
       [this] { bm->GetSlot(1, 2)->SetChip(ChipAt(1, 3)); }, false, {1, 4}},
      {"a chip is crushed", [this] { ChipAt(2, 2)->HideChip(false); }, false, {2, 2}},
      {"a chip turns invulnerable", [this] { ChipAt(1, 5)->SetMutekiTime(1.0f); }, false, {-1, -1}},
      {"an empty slot takes gravity by name, as a rail step gives it; the chip beside it sees the hole",
       [this] {
         Slot* s = bm->GetSlot(4, 4);
         s->gravity = true;
         MatchAnalysisChanges::BumpSlot(s);
       },
       false, {5, 4},
       [this] {
         Slot* s = bm->GetSlot(4, 4);
         s->SetChip(nullptr);
         s->gravity = false;
       }},
      {"a change that names nothing", [] { MatchAnalysisChanges::Bump(); }, true, {-1, -1}},
      {"more named changes than are kept",
       [this] {
         for (std::size_t i = 0; i <= MatchAnalysisChanges::NAMED; ++i) MatchAnalysisChanges::BumpChip(ChipAt(1, 1));
       },
       true, {-1, -1}},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    ClearShadows();
    if (c.before) c.before();
    ResolverInputs named;
    named.Refresh(*bm);
    const std::uint64_t cellsRead = ReadNamedAsWhole(named, c.change);
    if (c.whole) {
      EXPECT_EQ(cellsRead, static_cast<std::uint64_t>(BOARD_WIDTH * BOARD_HEIGHT));
    } else {
      EXPECT_LE(cellsRead, 2u) << "only the named cells are read again";
    }
    if (c.unmatchable.first >= 0) {
      EXPECT_FALSE(named.Cell(c.unmatchable.first, c.unmatchable.second).grid.matchable) << "the case changes a chip";
    }
  }
}

// A named chip is looked for at the cells that read it last, which are not always its holder's:
// after a chip has been handed on, its old cells must be found through the read that took it
// there, not the first one. Each case makes its changes one after another, a named read after
// each, and compares every named read with a whole read of the same board.
TEST_F(MatchResolverTest, ANamedChipIsFoundWhereverItsLastReadWas) {
  struct ChipCase {
    const char* what;
    std::vector<std::function<void()>> steps;
  };
  const auto handOn = [this](int fromX, int fromY, int toX, int toY) {
    return [this, fromX, fromY, toX, toY] { bm->GetSlot(toX, toY)->SetChip(ChipAt(fromX, fromY)); };
  };
  // The chip that stands at (1, 3) when the case starts.
  Chip* moved = nullptr;
  const ChipCase cases[] = {
      {"a chip handed on twice", {[&] { moved = ChipAt(1, 3); }, handOn(1, 3, 1, 2), handOn(1, 2, 1, 1)}},
      {"a chip handed on, then taken off its holder",
       {[&] { moved = ChipAt(1, 3); }, handOn(1, 3, 1, 2), [&] { moved->ParentRemove(); }}},
      {"a chip handed on, then crushed where it went",
       {[&] { moved = ChipAt(1, 3); }, handOn(1, 3, 1, 2), [&] { moved->HideChip(false); }}},
      {"two chips handed on across each other, then both named",
       {[&] { moved = ChipAt(1, 3); }, handOn(1, 3, 1, 2), handOn(2, 2, 2, 3),
        [this, &moved] {
          MatchAnalysisChanges::BumpChip(moved);
          MatchAnalysisChanges::BumpChip(ChipAt(2, 3));
        }}},
  };
  for (const ChipCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    ClearShadows();
    ResolverInputs named;
    named.Refresh(*bm);
    for (std::size_t step = 0; step < c.steps.size(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      EXPECT_LT(ReadNamedAsWhole(named, c.steps[step]), static_cast<std::uint64_t>(BOARD_WIDTH * BOARD_HEIGHT))
          << "a named change is not read as a whole";
    }
  }
}

// A special switches its own movability as it is made and as it goes off; the switch names the
// special, so the resolver reads its cells again and not the whole board, and finds what a whole
// read finds.
TEST_F(MatchResolverTest, ASpecialsOwnSwitchIsReadAtItsCells) {
  struct SpecialCase {
    const char* what;
    std::function<Chip*(int x, int y)> make;
  };
  const auto at = [this](int x, int y) { return bm->GetSlotPosition(x, y); };
  const SpecialCase cases[] = {
      {"a bomb", [&](int x, int y) { return bm->GetNewBomb(x, y, at(x, y), 0, false); }},
      {"a rainbow bomb", [&](int x, int y) { return bm->GetNewRainbowBomb(x, y, at(x, y), false); }},
      {"a horizontal line bomb", [&](int x, int y) { return bm->GetNewColorHBomb(x, y, at(x, y), 0, false); }},
      {"a vertical line bomb", [&](int x, int y) { return bm->GetNewColorVBomb(x, y, at(x, y), 0, false); }},
      {"a 2x2 chip", [&](int x, int y) { return bm->GetNewChip2x2(x, y, at(x, y), 0, false); }},
  };
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    ResolverInputs named;
    named.Refresh(*bm);
    Chip* special = nullptr;
    const std::uint64_t made = ReadNamedAsWhole(named, [&] { special = c.make(2, 2); });
    ASSERT_NE(special, nullptr);
    EXPECT_LT(made, static_cast<std::uint64_t>(BOARD_WIDTH * BOARD_HEIGHT)) << "the making is read by name";
    const std::uint64_t off = ReadNamedAsWhole(named, [&] { special->DestroyChip(-1, Side::Null, false, false); });
    EXPECT_FALSE(named.Cell(2, 2).grid.matchable) << "a special going off matches nothing";
    EXPECT_LT(off, static_cast<std::uint64_t>(BOARD_WIDTH * BOARD_HEIGHT)) << "the switch is read by name";
  }
}

// While nothing counted changes, the read asks a chip again only what its last answer left open:
// whether a chip resting under its holder still stands on it, and nothing of a chip whose answer
// only a counted change can alter. What can change uncounted must still be seen: the chip's
// place, its parent and the level's gate. Each case reads a board while something falls, asks
// once, changes what it names without moving the counter, and compares the next ask with a
// whole read of the same board.
TEST_F(MatchResolverTest, AKeptAskOfAChipSeesWhatChangesWithoutACount) {
  struct AskCase {
    const char* what;
    std::pair<int, int> cell;  // whose chip the change turns
    // Applied before the first read; the change, after the first ask.
    std::function<void()> before;
    std::function<void(engine::BusyCounter::Token&)> change;
  };
  const auto none = [] {};
  const auto nudge = [this](int x, int y, float dy) {
    engine::Transform& t = ChipAt(x, y)->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0.0f, dy, 0.0f});
  };
  const AskCase cases[] = {
      {"a resting chip is moved off its holder", {4, 4}, none,
       [&](engine::BusyCounter::Token&) { nudge(4, 4, 12.0f); }},
      {"a chip off its holder is put back onto it", {4, 4}, [&] { nudge(4, 4, 12.0f); },
       [this](engine::BusyCounter::Token&) { ChipAt(4, 4)->GetTransform().SetLocalPosition(engine::Vec3{}); }},
      {"a resting chip is taken under the next cell, where it stands as on its own holder", {4, 4}, none,
       [this](engine::BusyCounter::Token&) {
         ChipAt(4, 4)->GetTransform().SetParent(&bm->GetSlot(3, 4)->GetTransform(), false);
       }},
      {"the board comes to rest: a chip beside a hole may match again", {5, 4},
       [this] {
         for (int x = 0; x < testing::PLAY_SIZE; ++x) {
           for (int y = 0; y < testing::PLAY_SIZE; ++y) bm->GetSlot(x, y)->slotGravity->shadow = false;
         }
         bm->GetSlot(4, 4)->SetChip(nullptr);
       },
       [](engine::BusyCounter::Token& falling) { falling.Release(); }},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    c.before();
    ResolverInputs kept;
    kept.Refresh(*bm);
    kept.RefreshMatchable();
    const bool was = kept.Cell(c.cell.first, c.cell.second).grid.matchable;
    const std::uint64_t since = MatchAnalysisChanges::count;
    c.change(falling);
    ASSERT_EQ(MatchAnalysisChanges::count, since) << "the case changes nothing counted";
    ResolverInputs whole = kept;
    whole.Refresh(*bm);
    EXPECT_TRUE(kept.RefreshMatchable());
    ExpectEveryCellAsWhole(kept, whole);
    EXPECT_NE(whole.Cell(c.cell.first, c.cell.second).grid.matchable, was) << "the case turns the chip";
  }
}

// While the level's gate and every sleep stand as at the last sweep, a sweep asks again only the
// chips that were not resting asleep under their holders then: a sleeping chip moves only by
// waking. Whatever wakes a chip, or a new gate, has every chip asked again, and a chip awake at the
// last sweep is asked again even when nothing woke since.
TEST_F(MatchResolverTest, ASweepKeepsTheAnswersOfSleepingChipsUntilOneWakes) {
  struct WakeCase {
    const char* what;
    // Made after the first sweep; the change, after the second.
    std::function<void()> before;
    std::function<void(engine::BusyCounter::Token&)> change;
    bool turns;  // the change turns the matchability of the chip at (4, 4)
    bool asked;  // the next sweep asks chips again
  };
  const auto none = [] {};
  const auto nudge = [this](int x, int y, float dy) {
    engine::Transform& t = ChipAt(x, y)->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0.0f, dy, 0.0f});
  };
  const WakeCase cases[] = {
      {"nothing changes", none, [](engine::BusyCounter::Token&) {}, false, false},
      {"a sleeping chip is moved off its holder", none, [&](engine::BusyCounter::Token&) { nudge(4, 4, 12.0f); },
       true, true},
      {"a sleeping chip is taken under the next cell", none,
       [this](engine::BusyCounter::Token&) {
         ChipAt(4, 4)->GetTransform().SetParent(&bm->GetSlot(3, 4)->GetTransform(), false);
       },
       true, true},
      {"a chip woken and put back before the sweep is moved off its holder after it",
       [&] {
         nudge(4, 4, 12.0f);
         ChipAt(4, 4)->GetTransform().SetLocalPosition(engine::Vec3{});
       },
       [&](engine::BusyCounter::Token&) { nudge(4, 4, 12.0f); }, true, true},
      {"the board comes to rest", none, [](engine::BusyCounter::Token& falling) { falling.Release(); }, false,
       true},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    // The chips' next step finds them at rest and puts them to sleep.
    rt.Step();
    ASSERT_TRUE(ChipAt(4, 4)->Asleep()) << "a chip at rest on a still board sleeps";
    ResolverInputs kept;
    kept.Refresh(*bm);
    kept.RefreshMatchable();
    std::uint64_t asks = kept.ChipAskCount();
    EXPECT_FALSE(kept.RefreshMatchable());
    EXPECT_EQ(kept.ChipAskCount(), asks) << "with every chip asleep and nothing woken, no chip is asked";
    c.before();
    kept.RefreshMatchable();
    asks = kept.ChipAskCount();
    const bool was = kept.Cell(4, 4).grid.matchable;
    const std::uint64_t since = MatchAnalysisChanges::count;
    c.change(falling);
    ASSERT_EQ(MatchAnalysisChanges::count, since) << "the case changes nothing counted";
    ResolverInputs whole = kept;
    whole.Refresh(*bm);
    EXPECT_EQ(kept.RefreshMatchable(), c.turns);
    EXPECT_EQ(kept.ChipAskCount() > asks, c.asked);
    ExpectEveryCellAsWhole(kept, whole);
    EXPECT_EQ(whole.Cell(4, 4).grid.matchable != was, c.turns);
  }
}

// A wake anywhere has the next sweep ask again only the cells that read the chip woken, as the
// engine's wake log names it; a stretch the log does not cover (a sleeping chip disabled, which
// logs nothing, or more wakes than it holds) has every chip asked again.
TEST_F(MatchResolverTest, ASweepAfterAWakeAsksOnlyTheCellsOfTheChipsWoken) {
  struct WokeCase {
    const char* what;
    std::function<void()> change;
    bool turns;  // the change turns the matchability of the chip at (4, 4)
    bool all;    // every chip is asked again, else the one at (4, 4) alone
  };
  const auto nudge = [this](int x, int y, float dy) {
    engine::Transform& t = ChipAt(x, y)->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0.0f, dy, 0.0f});
  };
  const WokeCase cases[] = {
      {"the chip is moved off its holder", [&] { nudge(4, 4, 12.0f); }, true, false},
      {"the chip is taken under the next cell",
       [this] { ChipAt(4, 4)->GetTransform().SetParent(&bm->GetSlot(3, 4)->GetTransform(), false); }, true, false},
      {"the chip is woken by a write of what it reads", [this] { ChipAt(4, 4)->Wake(); }, false, false},
      {"the chip is moved off its holder and back", [&] {
         nudge(4, 4, 12.0f);
         nudge(4, 4, -12.0f);
       },
       false, false},
      {"the chip is woken, back at rest and asleep again",
       [&] {
         nudge(4, 4, 12.0f);
         nudge(4, 4, -12.0f);
         rt.Step();
         ASSERT_TRUE(ChipAt(4, 4)->Asleep());
       },
       false, false},
      {"the chip is moved off its holder before more wakes than the log holds",
       [&] {
         nudge(4, 4, 12.0f);
         for (int x = 0; x < BOARD_WIDTH; ++x) {
           for (int y = 0; y < BOARD_HEIGHT; ++y) {
             if ((x == 4 && y == 4) || ChipAt(x, y) == nullptr) continue;
             nudge(x, y, 12.0f);
             nudge(x, y, -12.0f);
           }
         }
       },
       true, true},
      {"the chip is moved off its holder and another sleeping chip disabled",
       [&] {
         nudge(4, 4, 12.0f);
         ChipAt(0, 0)->SetEnabled(false);
       },
       true, true},
  };
  for (const WokeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    rt.Step();
    ASSERT_TRUE(ChipAt(4, 4)->Asleep()) << "a chip at rest on a still board sleeps";
    ResolverInputs kept;
    kept.Refresh(*bm);
    std::uint64_t asks = kept.ChipAskCount();
    kept.RefreshMatchable();
    const std::uint64_t all = kept.ChipAskCount() - asks;
    ASSERT_FALSE(kept.RefreshMatchable());
    asks = kept.ChipAskCount();
    ASSERT_EQ(kept.ChipAskCount(), asks);
    const bool was = kept.Cell(4, 4).grid.matchable;
    const std::uint64_t since = MatchAnalysisChanges::count;
    c.change();
    if (HasFatalFailure()) return;
    ASSERT_EQ(MatchAnalysisChanges::count, since) << "the case changes nothing counted";
    ResolverInputs whole = kept;
    whole.Refresh(*bm);
    EXPECT_EQ(kept.RefreshMatchable(), c.turns);
    EXPECT_EQ(kept.ChipAskCount() - asks, c.all ? all : 1u);
    ExpectEveryCellAsWhole(kept, whole);
    EXPECT_EQ(whole.Cell(4, 4).grid.matchable != was, c.turns);
  }
}

// The chips beside a named cell take their hole tests afresh only where the cell became or stopped
// being a hole (an empty slot that chips fall into, without a shadow); every other named change
// leaves their answers as they were, so with every chip asleep nothing but the named cell is asked.
TEST_F(MatchResolverTest, OnlyANamedCellThatBecomesOrStopsBeingAHoleHasTheChipsBesideItAskedAgain) {
  struct HoleCase {
    const char* what;
    std::function<void()> change;
    bool hole;  // the change makes or fills a hole at (4, 4)
  };
  const HoleCase cases[] = {
      {"the cell's chip is named without a change", [this] { MatchAnalysisChanges::BumpChip(ChipAt(4, 4)); }, false},
      {"the cell's slot is named without a change", [this] { MatchAnalysisChanges::BumpSlot(bm->GetSlot(4, 4)); },
       false},
      {"the cell's slot is emptied", [this] { bm->GetSlot(4, 4)->SetChip(nullptr); }, true},
      {"the cell stops taking chips in", [this] {
         Slot* s = bm->GetSlot(4, 4);
         s->SetChip(nullptr);
         s->gravity = false;
         MatchAnalysisChanges::BumpSlot(s);
       },
       false},
  };
  for (const HoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::BusyCounter::Token falling = RestartWhileSomethingFalls();
    if (HasFatalFailure()) return;
    ClearShadows();
    rt.Step();
    ResolverInputs named;
    named.Refresh(*bm);
    named.RefreshMatchable();
    ASSERT_FALSE(named.RefreshMatchable());
    const std::uint64_t asks = named.ChipAskCount();
    ReadNamedAsWhole(named, c.change);
    // The chips of the four cells beside (4, 4), each asked once when the hole test is taken.
    EXPECT_EQ(named.ChipAskCount() - asks, c.hole ? 4u : 0u);
  }
}

// Between frames the resolver's last scan answers whether a match stands, and the move search
// copies its read, only while nothing that read depends on has moved since: a change the counter
// sees, and while something falls a chip moved off its holder (which moves no counter), must
// each be answered as a read of the board now answers it.
TEST_F(MatchResolverTest, BetweenFramesTheResolversReadAnswersOnlyWhileItStands) {
  struct StandCase {
    const char* what;
    bool falling;  // something falls elsewhere
    std::function<void()> change;
    bool matchAfter;  // a match stands after the change
    // The board's one swap, (2, 0) with (3, 0), still matches after the change (none: either).
    std::optional<bool> oneSwapAfter;
  };
  const StandCase cases[] = {
      {"nothing changes", false, [] {}, false, true},
      {"a chip of another colour is swapped into the swap's line", false, [this] { Swap(3, 0, 3, 1); }, false, false},
      {"a swap lines up three", false, [this] { Swap(2, 0, 3, 0); }, true, std::nullopt},
      {"while something falls, a chip of the swap's line is moved off its holder", true,
       [this] {
         engine::Transform& t = ChipAt(0, 0)->GetTransform();
         t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0.0f, 14.0f, 0.0f});
       },
       false, false},
  };
  const auto summary = [](const std::vector<GameMain::Move>& moves) {
    std::vector<std::vector<int>> out;
    for (const GameMain::Move& m : moves) {
      out.push_back({m.fromX, m.fromY, m.toX, m.toY, m.potencial, m.solution.has_value() ? 1 : 0});
    }
    return out;
  };
  for (const StandCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartQuiet(testing::OneSwapCells());
    if (HasFatalFailure()) return;
    engine::BusyCounter::Token falling = c.falling ? gm->gravity.Hold() : engine::BusyCounter::Token{};
    // The resolver reads the board as it now stands.
    rt.Step();
    rt.Step();
    c.change();
    const bool noMatch = gm->NoMatchStanding();
    const std::vector<GameMain::Move> moves = gm->FindMoves(false);
    EXPECT_EQ(noMatch, gm->FindSolutions().empty());
    EXPECT_EQ(noMatch, !c.matchAfter);
    bool oneSwap = false;
    for (const GameMain::Move& m : moves) {
      oneSwap = oneSwap || (m.fromX == 2 && m.fromY == 0 && m.toX == 3 && m.toY == 0);
    }
    if (c.oneSwapAfter) {
      EXPECT_EQ(oneSwap, *c.oneSwapAfter);
    }
    // A change that names nothing sends the search to the board itself.
    MatchAnalysisChanges::Bump();
    EXPECT_EQ(summary(moves), summary(gm->FindMoves(false)));
    falling.Release();
  }
}

}  // namespace
}  // namespace game
