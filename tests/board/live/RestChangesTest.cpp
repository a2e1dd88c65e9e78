/*
 * Checks the contract of RestChanges::count, the counter that tells resting cells whether what
 * they read may have changed. One test makes a single write on a small board and compares the
 * counter before and after; the other only reads and expects it to stand still. A missed write
 * would leave a cell resting on old facts.
 */
#include "board/live/RestChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "board/live/HandBuiltBoard.h"
#include "pieces/common/PieceSpawn.h"

namespace game {
namespace {

using test::Falling;
using test::HandBuiltBoard;

// Resting cells skip reading the cells below while the counter stands, so every way of writing
// what they would read must move it, however the writer spells the write.
TEST(RestChanges, EveryWriteOfWhatARestingCellReadsMovesTheCounter) {
  // One way of writing, with an optional preparation that runs before the counter is read. The
  // control row sets moves to false.
  struct Row {
    const char* what;
    std::function<void(HandBuiltBoard&)> write;
    std::function<void(HandBuiltBoard&)> prepare = [](HandBuiltBoard&) {};
    bool moves = true;
  };
  // Fetches a chip through the board and runs ten frames, so that it has landed before the counter
  // is read.
  const auto landPooledChip = [](HandBuiltBoard& b) {
    b.board->GetNewSimpleChip(1, 0, b.At(1, 0)->GetTransform().Position(), 1);
    for (int i = 0; i < 10; ++i) b.rt.Step();
  };
  const Row rows[] = {
      {"gravity switched off", [](HandBuiltBoard& b) { b.At(0, 0)->gravity = false; }},
      {"gravity set to what it was", [](HandBuiltBoard& b) { b.At(0, 0)->gravity = true; }},
      {"gravity copied from another cell", [](HandBuiltBoard& b) { b.At(0, 0)->gravity = b.At(1, 0)->gravity; }},
      {"a pause begun", [](HandBuiltBoard& b) { b.At(0, 0)->PauseGravity(0); }},
      {"a cell's shadow worked out again", [](HandBuiltBoard& b) { b.Gravity(0, 0)->Shading(); }},
      {"the pause flag written", [](HandBuiltBoard& b) { b.At(0, 0)->isPausingGravity = true; }},
      {"the drop lock set", [](HandBuiltBoard& b) { b.At(0, 0)->SetDropLock(true); }},
      {"the drop lock set by its property", [](HandBuiltBoard& b) { b.At(0, 0)->DropLock(true); }},
      {"a chip handed to a cell", [](HandBuiltBoard& b) { b.At(1, 0)->SetChip(b.At(0, 0)->GetChip()); }},
      {"a holder's handle emptied", [](HandBuiltBoard& b) { b.At(0, 0)->slotForChip->chip = nullptr; }},
      {"a holder's handle reset", [](HandBuiltBoard& b) { b.At(0, 0)->slotForChip->chip.Reset(); }},
      {"a holder's handle pointed at a chip",
       [](HandBuiltBoard& b) { b.At(1, 0)->slotForChip->chip = b.At(0, 0)->GetChip(); }},
      {"a holder's handle copied from another's",
       [](HandBuiltBoard& b) { b.At(1, 0)->slotForChip->chip = b.At(0, 0)->slotForChip->chip; }},
      {"two holders' handles swapped",
       [](HandBuiltBoard& b) { std::swap(b.At(0, 0)->slotForChip->chip, b.At(1, 0)->slotForChip->chip); }},
      {"a held chip taken back into its pool, its holder untold",
       [](HandBuiltBoard& b) {
         // Goes straight to the pool and writes nothing to the holder, so the counter has to move
         // without the holder's help. The frame that follows is part of the write.
         ReturnToOwnPool(b.At(1, 0)->GetChip()->GetEntity());
         b.rt.Step();
       },
       landPooledChip},
      // The control for the row above: a frame of a board at rest moves nothing.
      {"nothing but a frame", [](HandBuiltBoard& b) { b.rt.Step(); }, landPooledChip, false},
  };
  for (const Row& r : rows) {
    // A new board for each row keeps one write from influencing the next.
    HandBuiltBoard b({"..", ".."}, Falling::On);
    b.PutChip(0, 0, 1);
    r.prepare(b);
    // Read after the preparation, whose own writes would otherwise make the row pass.
    const std::uint64_t before = RestChanges::count;
    r.write(b);
    // Only a difference matters, not its size, so a write may move the counter more than once.
    EXPECT_EQ(RestChanges::count != before, r.moves) << r.what;
  }
}

TEST(RestChanges, ReadingTheFlagsAndHandlesLeavesTheCounter) {
  HandBuiltBoard b({"..", ".."}, Falling::On);
  b.PutChip(0, 0, 1);
  const std::uint64_t before = RestChanges::count;
  const Slot* s = b.At(0, 0);
  // The chain stops at its first false part, so a true result also proves that each of these reads
  // took place.
  const bool seen = s->gravity && !s->isPausingGravity && s->GetChip() != nullptr && !s->DropLock() &&
                    s->slotForChip->chip.Get() != nullptr && s->slotForChip->chip == b.At(0, 0)->slotForChip->chip;
  EXPECT_TRUE(seen);
  EXPECT_EQ(RestChanges::count, before);
}

}  // namespace
}  // namespace game
