#include "board/live/SlotGravity.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "board/live/HandBuiltBoard.h"
#include "engine/time/Random.h"
#include "pieces/common/PieceSpawn.h"

namespace game {
namespace {

using test::Falling;
using test::HandBuiltBoard;

TEST(SlotGravity, ARestingChipIsHandedStraightOnOneCellPerStep) {
  HandBuiltBoard b({".", ".", "."}, Falling::On);
  Chip* c = b.PutChip(0, 2);
  EXPECT_TRUE(b.Gravity(0, 2)->GravityReaction());
  EXPECT_EQ(b.SlotOf(c), b.At(0, 1));
  EXPECT_EQ(c->parentSlot.Get(), b.At(0, 1)->slotForChip.Get());
  // Not yet arrived at its new cell: the next slot leaves it alone.
  EXPECT_FALSE(b.Gravity(0, 1)->GravityReaction());
  EXPECT_EQ(b.SlotOf(c), b.At(0, 1));
}

TEST(SlotGravity, AChipStaysWhereNothingMayTakeIt) {
  struct Row {
    const char* what;
    std::function<void(HandBuiltBoard&, Chip*)> change;
  };
  const Row rows[] = {
      {"the cell below is paused", [](HandBuiltBoard& b, Chip*) { b.At(0, 0)->PauseGravity(0); }},
      {"the cell below has no gravity", [](HandBuiltBoard& b, Chip*) { b.At(0, 0)->gravity = false; }},
      {"the cell below holds a chip", [](HandBuiltBoard& b, Chip*) { b.PutChip(0, 0, 1); }},
      {"the cell below has no holder", [](HandBuiltBoard& b, Chip*) { b.At(0, 0)->slotForChip = nullptr; }},
      {"a drop wall stands on the edge below",
       [](HandBuiltBoard& b, Chip*) {
         b.At(0, 1)->SetDropWall(Side::Bottom);
         b.At(0, 0)->SetDropWall(Side::Top);
       }},
      {"the chip cannot move", [](HandBuiltBoard&, Chip* c) { c->canMove = false; }},
      {"the chip is still travelling",
       [](HandBuiltBoard&, Chip* c) {
         c->GetTransform().SetPosition(c->GetTransform().Position() + engine::Vec3{0, 5, 0});
       }},
      {"the drop lock of the level", [](HandBuiltBoard& b, Chip*) { b.level->isLockDrop = true; }},
      {"an animation runs and nothing falls yet", [](HandBuiltBoard& b, Chip*) { b.level->animate.Increment(); }},
  };
  for (const Row& r : rows) {
    HandBuiltBoard b({".", "."}, Falling::On);
    Chip* c = b.PutChip(0, 1);
    r.change(b, c);
    EXPECT_FALSE(b.Gravity(0, 1)->GravityReaction()) << r.what;
    EXPECT_EQ(b.SlotOf(c), b.At(0, 1)) << r.what;
  }
}

// A chip on (1, 1) above a full cell, with both lower diagonals open.
struct Funnel {
  HandBuiltBoard b{{"...", "..."}, Falling::On};
  Chip* c = nullptr;
  Funnel() {
    b.PutChip(1, 0, 1);
    c = b.PutChip(1, 1);
  }
};

// A chip that rested for many frames where nothing could take it moves on once the one thing
// that held it changes: a cell that keeps its chip is never left out of later frames.
TEST(SlotGravity, AKeptChipMovesOnOnceWhatHeldItChanges) {
  struct Row {
    const char* what;
    // Full cells below (1, 1) at the start, by x.
    std::vector<int> fullBelow;
    std::function<void(HandBuiltBoard&, Chip*)> hold;
    std::function<void(HandBuiltBoard&, Chip*)> open;
    int toX, toY;
  };
  const auto takeChipAt = [](HandBuiltBoard& b, int x, int y) {
    Chip* gone = b.At(x, y)->GetChip();
    b.At(x, y)->SetChip(nullptr);
    gone->ParentRemove();
    engine::Object::Destroy(&gone->GetEntity());
  };
  const auto nothing = [](HandBuiltBoard&, Chip*) {};
  const Row rows[] = {
      {"the chip below is crushed", {0, 1, 2}, nothing,
       [&](HandBuiltBoard& b, Chip*) { takeChipAt(b, 1, 0); }, 1, 0},
      {"the cell below gets its gravity back", {0, 2},
       [](HandBuiltBoard& b, Chip*) { b.At(1, 0)->gravity = false; },
       [](HandBuiltBoard& b, Chip*) { b.At(1, 0)->gravity = true; }, 1, 0},
      {"the pause below ends", {0, 2}, [](HandBuiltBoard& b, Chip*) { b.At(1, 0)->PauseGravity(0); },
       [](HandBuiltBoard& b, Chip*) { b.At(1, 0)->ResumeGravity(); }, 1, 0},
      {"the level's drop lock is lifted", {0, 2}, [](HandBuiltBoard& b, Chip*) { b.level->isLockDrop = true; },
       [](HandBuiltBoard& b, Chip*) { b.level->isLockDrop = false; }, 1, 0},
      {"the animation that held the board ends", {0, 2}, [](HandBuiltBoard& b, Chip*) { b.level->animate.Increment(); },
       [](HandBuiltBoard& b, Chip*) { b.level->animate.Decrement(); }, 1, 0},
      {"the chip may move again", {0, 2}, [](HandBuiltBoard&, Chip* c) { c->canMove = false; },
       [](HandBuiltBoard&, Chip* c) { c->canMove = true; }, 1, 0},
      {"the cell's drop turns towards a free cell", {0, 1, 2}, nothing,
       [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->SetDropDirection(DropDirection::Right); }, 2, 1},
      {"a chip on a diagonal below is crushed", {0, 1, 2}, nothing,
       [&](HandBuiltBoard& b, Chip*) { takeChipAt(b, 0, 0); }, 0, 0},
      {"the cell's own slide lock opens", {1, 2}, [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->DropLock(true); },
       [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->DropLock(false); }, 0, 0},
      // Nothing dies in these: only the board's change counter tells the resting cell.
      {"the chip below is handed to another cell", {0, 1, 2}, nothing,
       [](HandBuiltBoard& b, Chip*) {
         Chip* below = b.At(1, 0)->GetChip();
         b.At(1, 0)->SetChip(nullptr);
         b.At(0, 1)->SetChip(below);
       },
       1, 0},
      {"a chip on a diagonal below is lifted out", {0, 1, 2}, nothing,
       [](HandBuiltBoard& b, Chip*) {
         Chip* gone = b.At(0, 0)->GetChip();
         b.At(0, 0)->SetChip(nullptr);
         gone->ParentRemove();
       },
       0, 0},
      // No change site sees these: the resting cell reads its neighbours' holders every step.
      {"the chip below is let go by its holder alone", {0, 1, 2}, nothing,
       [](HandBuiltBoard& b, Chip*) { b.At(1, 0)->slotForChip->chip.Reset(); }, 1, 0},
      {"a chip on a diagonal below is let go by its holder alone", {0, 1, 2}, nothing,
       [](HandBuiltBoard& b, Chip*) { b.At(2, 0)->slotForChip->chip.Reset(); }, 2, 0},
      // The cells below are read again only when the rest counter or the death counter moves:
      // each of these writes must move one of them.
      {"a cell on a diagonal below gets its gravity back", {1, 2},
       [](HandBuiltBoard& b, Chip*) { b.At(0, 0)->gravity = false; },
       [](HandBuiltBoard& b, Chip*) { b.At(0, 0)->gravity = true; }, 0, 0},
      {"the pause on a diagonal below ends", {0, 1}, [](HandBuiltBoard& b, Chip*) { b.At(2, 0)->PauseGravity(0); },
       [](HandBuiltBoard& b, Chip*) { b.At(2, 0)->ResumeGravity(); }, 2, 0},
      {"the chip below is swapped out of its holder", {0, 1, 2}, nothing,
       [](HandBuiltBoard& b, Chip*) { std::swap(b.At(1, 0)->slotForChip->chip, b.At(0, 1)->slotForChip->chip); }, 1,
       0},
      {"the chip below dies with nothing told", {0, 1, 2}, nothing,
       [](HandBuiltBoard& b, Chip*) { engine::Object::Destroy(&b.At(1, 0)->GetChip()->GetEntity()); }, 1, 0},
      {"the chip below is taken back into its pool", {0, 2},
       [](HandBuiltBoard& b, Chip*) {
         b.board->GetNewSimpleChip(1, 0, b.At(1, 0)->GetTransform().Position(), 1);
       },
       [](HandBuiltBoard& b, Chip*) { ReturnToOwnPool(b.At(1, 0)->GetChip()->GetEntity()); }, 1, 0},
      {"the chain that fills a diagonal below empties", {1, 2},
       [](HandBuiltBoard& b, Chip*) { b.PutChip(0, 1, 1)->canMove = false; },
       [](HandBuiltBoard& b, Chip*) { b.At(0, 1)->slotForChip->chip.Reset(); }, 0, 0},
      // The walls have no counter: a fall that only a wall stops is weighed every step.
      {"the drop wall below is taken away", {0, 2},
       [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->SetDropWall(Side::Bottom); },
       [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->dropWallMask[Side::Bottom] = false; }, 1, 0},
      // Only the slots' link counter tells the resting cell of a new neighbour.
      {"the cell is linked again to the free cell below", {0, 2},
       [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->nearSlot[Side::Bottom] = nullptr; },
       [](HandBuiltBoard& b, Chip*) { b.board->RefreshNearSlots(); }, 1, 0},
      {"the cell's slide lock is lifted and its drop turns", {0, 1, 2},
       [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->SetDropLock(true); },
       [](HandBuiltBoard& b, Chip*) {
         b.At(1, 1)->SetDropLock(false);
         b.At(1, 1)->DropDir(DropDirection::Left);
       },
       0, 1},
  };
  for (const Row& r : rows) {
    HandBuiltBoard b({"...", "..."}, Falling::On);
    for (int x : r.fullBelow) b.PutChip(x, 0, 1);
    Chip* c = b.PutChip(1, 1);
    r.hold(b, c);
    for (int i = 0; i < 30; ++i) b.rt.Step();
    ASSERT_EQ(b.SlotOf(c), b.At(1, 1)) << r.what;
    r.open(b, c);
    for (int i = 0; i < 60 && b.SlotOf(c) == b.At(1, 1); ++i) b.rt.Step();
    EXPECT_EQ(b.SlotOf(c), b.At(r.toX, r.toY)) << r.what;
  }
}

// The slide order is drawn at every step a chip rests with no way open, kept or found afresh,
// and at no step where it is away from its cell or may not move: the generator's draws decide
// the rest of the level.
TEST(SlotGravity, ARestingCellDrawsItsOrderEveryStepItRestsAndOnlyThen) {
  struct Row {
    const char* what;
    // Applied before the given step (0-based) of ten.
    int at;
    std::function<void(HandBuiltBoard&, Chip*)> change;
    int draws;
  };
  const auto away = [](HandBuiltBoard&, Chip* c) {
    c->GetTransform().SetPosition(c->GetTransform().Position() + engine::Vec3{0, 5, 0});
  };
  const Row rows[] = {
      {"nothing changes", 0, [](HandBuiltBoard&, Chip*) {}, 10},
      {"the chip is pushed off its cell after four steps", 4, away, 4},
      {"the chip may not move after six steps", 6, [](HandBuiltBoard&, Chip* c) { c->canMove = false; }, 6},
      {"an animation holds the board after three steps", 3,
       [](HandBuiltBoard& b, Chip*) { b.level->animate.Increment(); }, 3},
      {"the cell below loses its gravity after five steps", 5,
       [](HandBuiltBoard& b, Chip*) { b.At(1, 0)->gravity = false; }, 10},
      {"the chip is put under another parent in its place after two steps", 2,
       [](HandBuiltBoard&, Chip* c) {
         c->GetTransform().SetParent(&engine::Entity::Create("OtherParent").GetTransform(), true);
       },
       10},
  };
  for (const Row& r : rows) {
    HandBuiltBoard b({"...", "..."}, Falling::On);
    for (int x = 0; x < 3; ++x) b.PutChip(x, 0, 1);
    Chip* c = b.PutChip(1, 1);
    engine::Random::Engine().Seed(77);
    for (int step = 0; step < 10; ++step) {
      if (step == r.at) r.change(b, c);
      b.Gravity(1, 1)->GravityReaction();
    }
    // How far the generator went: the number of draws whose next value it now gives.
    const std::uint64_t next = engine::Random::Engine().NextU64();
    engine::Random probe(77);
    int draws = -1;
    for (int k = 0; k <= 20 && draws < 0; ++k) {
      engine::Random copy = probe;
      if (copy.NextU64() == next) draws = k;
      probe.NextU64();
    }
    EXPECT_EQ(draws, r.draws) << r.what;
    EXPECT_EQ(b.SlotOf(c), b.At(1, 1)) << r.what;
  }
}

// Through the frame loop a resting cell's draw may be made by the update pass in its place, while
// nothing it reads changes, and a held board's cells may be skipped. Every frame the generator
// must advance by exactly the resting cells' draws: the three full cells of the bottom row, and
// (1, 1) in each frame that begins with its chip at rest there and free to move, all while the
// level lets chips fall.
TEST(SlotGravity, ThePassDrawsForARestingCellOnlyWhileItRests) {
  using Change = std::function<void(HandBuiltBoard&, Chip*)>;
  struct Row {
    const char* what;
    // Each applied before its frame (0-based) of eight.
    std::vector<std::pair<int, Change>> changes;
  };
  const Change hold = [](HandBuiltBoard& b, Chip*) { b.level->isLockDrop = true; };
  const Change lift = [](HandBuiltBoard& b, Chip*) { b.level->isLockDrop = false; };
  const Change liftBelow = [](HandBuiltBoard& b, Chip*) {
    Chip* gone = b.At(1, 0)->GetChip();
    b.At(1, 0)->SetChip(nullptr);
    gone->ParentRemove();
    gone->canMove = false;
  };
  const Row rows[] = {
      {"nothing changes", {{0, [](HandBuiltBoard&, Chip*) {}}}},
      {"the chip may not move", {{2, [](HandBuiltBoard&, Chip* c) { c->canMove = false; }}}},
      {"the chip is pushed off its cell",
       {{1,
         [](HandBuiltBoard&, Chip* c) {
           c->GetTransform().SetPosition(c->GetTransform().Position() + engine::Vec3{0, 5, 0});
         }}}},
      {"the chip is put under another parent in its place",
       {{1,
         [](HandBuiltBoard&, Chip* c) {
           c->GetTransform().SetParent(&engine::Entity::Create("OtherParent").GetTransform(), true);
         }}}},
      {"an animation holds the board", {{3, [](HandBuiltBoard& b, Chip*) { b.level->animate.Increment(); }}}},
      {"an animation holds the board, then ends",
       {{2, [](HandBuiltBoard& b, Chip*) { b.level->animate.Increment(); }},
        {5, [](HandBuiltBoard& b, Chip*) { b.level->animate.Decrement(); }}}},
      {"the level's drop lock is set", {{2, hold}}},
      {"the level's drop lock is set, then lifted", {{2, hold}, {4, lift}}},
      {"the chip below is lifted out while the board is held", {{1, hold}, {3, liftBelow}, {5, lift}}},
      {"the chip may not move from inside a hold",
       {{1, hold}, {2, [](HandBuiltBoard&, Chip* c) { c->canMove = false; }}, {4, lift}}},
      {"the chip may not move, then may again",
       {{2, [](HandBuiltBoard&, Chip* c) { c->canMove = false; }},
        {5, [](HandBuiltBoard&, Chip* c) { c->canMove = true; }}}},
      {"the cell's holder lets its chip go",
       {{4, [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->slotForChip->chip.Reset(); }}}},
      {"the cell's holder lets its chip go, then takes it back",
       {{2, [](HandBuiltBoard& b, Chip*) { b.At(1, 1)->slotForChip->chip.Reset(); }},
        {5, [](HandBuiltBoard& b, Chip* c) { b.At(1, 1)->SetChip(c); }}}},
      {"the chip below is lifted out", {{2, liftBelow}}},
  };
  for (const Row& r : rows) {
    HandBuiltBoard b({"...", "..."}, Falling::On);
    for (int x = 0; x < 3; ++x) b.PutChip(x, 0, 1);
    Chip* c = b.PutChip(1, 1);
    for (int i = 0; i < 10; ++i) b.rt.Step();
    for (int frame = 0; frame < 8; ++frame) {
      for (const auto& [at, change] : r.changes) {
        if (frame == at) change(b, c);
      }
      // A cell rests with its chip on it, free to move, and the cell below it full; the
      // diagonals below (1, 1) stay full throughout. A chip that lands is weighed by its cell at
      // once, which draws too.
      const auto rests = [&b](int x, int y) {
        const Chip* held = b.At(x, y)->GetChip();
        return held && held->canMove && ChipRestsOn(*held, *b.At(x, y)) && (y == 0 || b.At(x, 0)->GetChip());
      };
      const bool mayFall = b.level->CanIGravity();
      bool restedBefore[3][2];
      int resting = 0;
      for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
          restedBefore[x][y] = rests(x, y);
          resting += mayFall && restedBefore[x][y];
        }
      }
      engine::Random probe = engine::Random::Engine();
      b.rt.Step();
      for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) resting += mayFall && !restedBefore[x][y] && rests(x, y);
      }
      engine::Random peek = engine::Random::Engine();
      const std::uint64_t next = peek.NextU64();
      int draws = -1;
      for (int k = 0; k <= 10 && draws < 0; ++k) {
        engine::Random copy = probe;
        if (copy.NextU64() == next) draws = k;
        probe.NextU64();
      }
      EXPECT_EQ(draws, resting) << r.what << ", frame " << frame;
    }
  }
}

TEST(SlotGravity, ADropLockForbidsSlides) {
  Funnel f;
  f.b.At(1, 1)->DropLock(true);
  EXPECT_FALSE(f.b.Gravity(1, 1)->GravityReaction());
  EXPECT_EQ(f.b.SlotOf(f.c), f.b.At(1, 1));
}

TEST(SlotGravity, ABlockedChipSlidesDiagonallyAndReportsNoStraightMove) {
  Funnel f;
  EXPECT_FALSE(f.b.Gravity(1, 1)->GravityReaction());
  const Slot* now = f.b.SlotOf(f.c);
  EXPECT_TRUE(now == f.b.At(0, 0) || now == f.b.At(2, 0));
}

TEST(SlotGravity, BothDiagonalsAreTakenAboutEquallyOften) {
  engine::Random::Engine().Seed(20240);
  constexpr int TRIALS = 400;
  int left = 0;
  int right = 0;
  Funnel f;
  Slot* start = f.b.At(1, 1);
  for (int i = 0; i < TRIALS; ++i) {
    f.b.Gravity(1, 1)->GravityReaction();
    Slot* now = f.b.SlotOf(f.c);
    if (now == f.b.At(0, 0)) ++left;
    if (now == f.b.At(2, 0)) ++right;
    // Back to the start for the next trial.
    if (now) now->SetChip(nullptr);
    start->SetChip(f.c);
    f.c->GetTransform().SetPosition(start->GetTransform().Position());
  }
  EXPECT_EQ(left + right, TRIALS);
  EXPECT_NEAR(left / static_cast<double>(TRIALS), 0.5, 0.08);
}

TEST(SlotGravity, NoSlideIntoACellThatItsUpstreamChainStillFills) {
  engine::Random::Engine().Seed(7);
  for (int i = 0; i < 40; ++i) {
    HandBuiltBoard b({"...", "...", "..."}, Falling::On);
    b.PutChip(1, 0, 1);
    Chip* c = b.PutChip(1, 1);
    // (0, 0) is empty, but the chip on (0, 2) will fall into it through the empty (0, 1).
    b.PutChip(0, 2, 2);
    b.Gravity(1, 1)->GravityReaction();
    ASSERT_EQ(b.SlotOf(c), b.At(2, 0)) << "trial " << i;
  }
}

TEST(SlotGravity, NoSlideIntoAPausedCellOrACellWithoutGravity) {
  for (const bool pause : {true, false}) {
    Funnel f;
    for (int x : {0, 2}) {
      if (pause) {
        f.b.At(x, 0)->PauseGravity(0);
      } else {
        f.b.At(x, 0)->gravity = false;
      }
    }
    f.b.Gravity(1, 1)->GravityReaction();
    EXPECT_EQ(f.b.SlotOf(f.c), f.b.At(1, 1)) << (pause ? "paused" : "no gravity");
  }
}

TEST(SlotGravity, ShadingFollowsTheTeleportExits) {
  HandBuiltBoard b({"...", "...", "..."}, Falling::On);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) EXPECT_TRUE(b.Gravity(x, y)->shadow) << x << "," << y;
  }
  for (int x = 0; x < 3; ++x) b.At(x, 0)->teleportTarget = true;
  SlotGravity::Reshading();
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) EXPECT_FALSE(b.Gravity(x, y)->shadow) << x << "," << y;
  }
}

TEST(SlotGravity, NoSlideOnABoardWithoutShadow) {
  Funnel f;
  for (int x = 0; x < 3; ++x) f.b.At(x, 0)->teleportTarget = true;
  SlotGravity::Reshading();
  f.b.Gravity(1, 1)->GravityReaction();
  EXPECT_EQ(f.b.SlotOf(f.c), f.b.At(1, 1));
}

TEST(SlotGravity, ANewChipFollowsTheFallingChipBelowWithoutAGap) {
  HandBuiltBoard b({".", "."}, Falling::On);
  Chip* below = b.PutChip(0, 0, 1);
  below->move = true;
  below->velocity = 420;
  below->GetTransform().SetPosition({0, 30, 0});
  Chip* c = b.PutChip(0, 1);
  b.board->SetChipPositionNextDownChip(0, 1);
  EXPECT_EQ(c->GetTransform().Position(), (engine::Vec3{0, 30 + BoardManager::slotoffset, 0}));
  EXPECT_FLOAT_EQ(c->velocity, 420);

  // A chip below that has landed leaves the new chip where it is.
  HandBuiltBoard still({".", "."}, Falling::On);
  Chip* landed = still.PutChip(0, 0, 1);
  landed->move = false;
  Chip* fresh = still.PutChip(0, 1);
  const engine::Vec3 before = fresh->GetTransform().Position();
  still.board->SetChipPositionNextDownChip(0, 1);
  EXPECT_EQ(fresh->GetTransform().Position(), before);
}

TEST(SlotGravity, ANewChipFollowsAlongEachDropDirection) {
  struct Row {
    DropDirection direction;
    int fromX, fromY, toX, toY;
    engine::Vec3 offset;
  };
  const Row rows[] = {{DropDirection::Right, 0, 0, 1, 0, {-68, 0, 0}},
                      {DropDirection::Left, 1, 0, 0, 0, {68, 0, 0}},
                      {DropDirection::Up, 0, 0, 0, 1, {0, -68, 0}}};
  for (const Row& r : rows) {
    HandBuiltBoard b({"..", ".."}, Falling::On);
    b.At(r.fromX, r.fromY)->SetDropDirection(r.direction);
    Chip* below = b.PutChip(r.toX, r.toY, 1);
    below->move = true;
    below->GetTransform().SetPosition({10, 20, 0});
    Chip* c = b.PutChip(r.fromX, r.fromY);
    b.board->SetChipPositionNextDownChip(r.fromX, r.fromY);
    EXPECT_EQ(c->GetTransform().Position(), engine::Vec3(10, 20, 0) + r.offset) << static_cast<int>(r.direction);
  }
}

}  // namespace
}  // namespace game
