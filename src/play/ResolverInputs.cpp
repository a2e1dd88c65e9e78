#include "play/ResolverInputs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysis.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/MatchAnalysisChip.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "engine/core/Log.h"
#include "engine/core/WakeLog.h"
#include "engine/core/World.h"
#include "pieces/chips/Chip.h"

namespace game {

namespace {

// Calls `each` with every cell a set of cells holds, lowest first.
template <class Set, class F>
void EachCellOf(const Set& set, F&& each) {
  for (std::size_t w = 0; w < set.size(); ++w) {
    for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1) {
      each(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
    }
  }
}

}  // namespace

bool ResolverInputs::Refresh(const BoardManager& board) {
  bool changed = !read_ || board.Serial() != boardSerial_;
  boardSerial_ = board.Serial();
  read_ = true;
  const MapBoardData& data = *board.boardData;
  if (data.width != width_ || data.height != height_) changed = true;
  width_ = data.width;
  height_ = data.height;
  for (std::size_t i = 0; i < CELLS; ++i) {
    if (ReadCell(board, data, i)) changed = true;
  }
  if (changed) ++changes_;
  return changed;
}

bool ResolverInputs::ReadCell(const BoardManager& board, const MapBoardData& data, std::size_t index) {
  const int x = static_cast<int>(index) / BOARD_HEIGHT, y = static_cast<int>(index) % BOARD_HEIGHT;
  ++cellReads_;
  CellInputs now;
  now.slot = data.slots[x][y];
  const bool inGrid = x < width_ && y < height_;
  // One lookup serves the cell's slot and its match cell.
  const Slot* found = now.slot || inGrid ? board.GetSlot(x, y) : nullptr;
  // The slot's holder serves the cell's own chip and the grid's.
  const SlotForChip* foundHolder = found != nullptr ? found->slotForChip.Get() : nullptr;
  const SlotForChip* holder = now.slot ? foundHolder : nullptr;
  now.holder = holder != nullptr;
  if (holder != nullptr) {
    if (const Slot* own = holder->slot.Get()) {
      now.holderSlot = true;
      now.slotX = own->x;
      now.slotY = own->y;
    }
  }
  const Chip* gridChip = inGrid && foundHolder != nullptr ? foundHolder->GetChip() : nullptr;
  ChipRead& gridRead = gridChips_[index];
  gridRead = ChipRead{};
  gridRead.chip = gridChip;
  if (inGrid) now.grid = SlotMatchCell(data, found, gridChip, x, y, &gridRead.memo);
  ChipRead& ownRead = ownChips_[index];
  ownRead = ChipRead{};
  if (holder != nullptr) {
    // The cell's chip is its holder's own, read once for both.
    if (inGrid) {
      now.own = MatchCell{};
      now.own.hasChip = now.grid.hasChip;
      now.own.colour = now.grid.colour;
      now.own.matchable = now.grid.matchable;
      now.own.muteki = now.grid.muteki;
      now.own.potential = now.grid.potential;
    } else {
      ownRead.chip = holder->chip.Get();
      now.own = ChipMatchCell(ownRead.chip, &ownRead.memo);
    }
  }
  NoteChips(index);
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  // Nothing is kept of the asks of a cell read afresh.
  open_[index / 64] |= bit;
  const bool hole = found != nullptr && found->gravity && !found->GetShadow() && found->GetChip() == nullptr;
  holes_[index / 64] = hole ? (holes_[index / 64] | bit) : (holes_[index / 64] & ~bit);
  CellInputs& was = cells_[index];
  if (now == was) return false;
  was = now;
  Pass(index);
  return true;
}

std::size_t ResolverInputs::BucketOf(const Chip* chip) { return BucketOf(static_cast<const engine::Component*>(chip)); }

void ResolverInputs::NoteChips(std::size_t index) {
  std::uint64_t buckets = 0;
  for (const ChipRead* read : {&gridChips_[index], &ownChips_[index]}) {
    if (read->chip != nullptr) buckets |= std::uint64_t{1} << BucketOf(read->chip);
  }
  std::uint64_t& was = chipBuckets_[index];
  const std::uint64_t cell = std::uint64_t{1} << (index % 64);
  for (std::uint64_t moved = buckets ^ was; moved != 0; moved &= moved - 1) {
    bucketCells_[static_cast<std::size_t>(__builtin_ctzll(moved))][index / 64] ^= cell;
  }
  was = buckets;
}

// The first ask after a read, and any ask the last one left nothing of: ChipMatchable, noting
// what of its answer only a change naming the chip can alter. Out of line: most asks keep.
[[gnu::noinline]] bool ResolverInputs::AskChipInFull(ChipRead& read, MatchableGate gate) {
  const Chip& c = *read.chip;
  read.gate = gate;
  read.kept = ChipRead::Kept::Nothing;
  // Every write of the chip's colour, movability, crush or combine state, of its fall starting or
  // ending (the speed is cleared only where a fall ends) and of its holder names the chip, so an
  // answer these decide stands until the chip is read again. A chip at rest under its holder
  // keeps all of them until then; only its place can change unnamed (a hand or an animation
  // moving it, another parent taking it), so it is asked that again.
  const SlotForChip* holder = nullptr;
  if (c.id < 0 || c.destroing || c.isCombineBomb || !c.canMove || gate != MatchableGate::Falling || c.move ||
      c.velocity != 0.0f || (holder = c.parentSlot.Get()) == nullptr) {
    read.kept = ChipRead::Kept::Answer;
  } else if (const engine::Transform& holderAt = holder->GetEntity().GetTransform();
             c.GetEntity().GetTransform().Parent() == &holderAt) {
    read.kept = ChipRead::Kept::Standing;
    read.at = &c.GetEntity().GetTransform();
    read.holderAt = &holderAt;
    // The hole test as ChipMatchable keeps it, taken now whether or not the chip stands: it
    // reads only what a counted change names.
    if (!read.memo.known || read.memo.holder != holder) {
      const Slot* slot = holder->slot.Get();
      read.memo = HoleBesideMemo{holder, true, slot != nullptr && HoleBeside(*slot)};
    }
    read.standing = !read.memo.hole;
  }
  return ChipMatchable(c, gate, &read.memo);
}

[[gnu::always_inline]] inline bool ResolverInputs::AskChip(ChipRead& read, MatchableGate gate) {
  if (read.gate == gate && read.kept == ChipRead::Kept::Standing) {
    // Chip::StandsOnAt under its holder, then the hole test as last asked.
    const engine::Transform& t = *read.at;
    if (t.Parent() == read.holderAt) return read.standing && Chip::AtHolderOrigin(t.LocalPosition());
  }
  return AskChipInFull(read, gate);
}

// Inlined into the loops over every cell.
[[gnu::always_inline]] inline bool ResolverInputs::AskMatchable(std::size_t index, MatchableGate gate) {
  CellInputs& cell = cells_[index];
  bool changed = false;
  bool open = false;
  // Nothing the hole test reads has changed since the cell's read: only what follows the chip's
  // position and speed is asked again, and of that only what the last ask left open.
  const auto ask = [this, gate, &open](ChipRead& read, bool kept) {
    ++chipAsks_;
#ifndef NDEBUG
    // Debug and sanitizer builds ask in full beside every kept or shortened ask.
    HoleBesideMemo memo = read.memo;
    const bool full = ChipMatchable(*read.chip, gate, &memo);
#endif
    const bool matchable = read.gate == gate && read.kept == ChipRead::Kept::Answer ? kept : AskChip(read, gate);
#ifndef NDEBUG
    if (matchable != full) {
      engine::LogError("the resolver's kept ask of a chip's matchability and a full one disagree");
      std::abort();
    }
#endif
    // Every ask leaves the read under this gate.
    open = open || !(read.kept == ChipRead::Kept::Answer ||
                     (read.kept == ChipRead::Kept::Standing && read.chip->Asleep()));
    return matchable;
  };
  if (ChipRead& read = gridChips_[index]; read.chip != nullptr) {
    const bool matchable = ask(read, cell.grid.matchable);
    if (cell.grid.matchable != matchable) {
      cell.grid.matchable = matchable;
      // A cell in the grid keeps its own chip's fields as a copy of the grid's.
      if (cell.holder) cell.own.matchable = matchable;
      changed = true;
    }
  }
  if (ChipRead& read = ownChips_[index]; read.chip != nullptr) {
    const bool matchable = ask(read, cell.own.matchable);
    if (cell.own.matchable != matchable) {
      cell.own.matchable = matchable;
      changed = true;
    }
  }
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  std::uint64_t& word = open_[index / 64];
  word = open ? (word | bit) : (word & ~bit);
  if (changed) Pass(index);
  return changed;
}

bool ResolverInputs::RefreshNamed(const BoardManager& board, std::uint64_t since) {
  using Changes = MatchAnalysisChanges;
  const MapBoardData& data = *board.boardData;
  if (!read_ || board.Serial() != boardSerial_ || data.width != width_ || data.height != height_ ||
      Changes::unnamed > since || Changes::count - since > Changes::NAMED) {
    return Refresh(board);
  }
  // The cells named, read afresh below.
  CellSet namedCells{};
  const auto name = [&namedCells](int x, int y) {
    const auto i = static_cast<std::size_t>(x * BOARD_HEIGHT + y);
    namedCells[i / 64] |= std::uint64_t{1} << (i % 64);
  };
  // A slot is read at its cell; one found elsewhere than the board has it is not placed.
  auto nameSlot = [&](const Slot* slot) {
    if (slot == nullptr || slot->x < 0 || slot->x >= BOARD_WIDTH || slot->y < 0 || slot->y >= BOARD_HEIGHT ||
        board.GetSlot(slot->x, slot->y) != slot) {
      return false;
    }
    name(slot->x, slot->y);
    return true;
  };
  // Each chip once: a chip is often named several times between two reads.
  std::array<const Chip*, Changes::NAMED> chips;
  std::size_t chipCount = 0;
  for (std::uint64_t at = since + 1; at <= Changes::count; ++at) {
    const Changes::Named& change = Changes::named[static_cast<std::size_t>(at % Changes::NAMED)];
    if (change.at != at) return Refresh(board);
    if (change.slot != nullptr && !nameSlot(change.slot)) return Refresh(board);
    if (const Chip* chip = change.chip) {
      if (std::find(chips.begin(), chips.begin() + chipCount, chip) != chips.begin() + chipCount) continue;
      chips[chipCount++] = chip;
      // The cell it belongs to now; no object died since the last read, so the chip named is
      // still there to ask.
      if (const SlotForChip* holder = chip->parentSlot.Get(); holder != nullptr && !nameSlot(holder->slot.Get())) {
        return Refresh(board);
      }
    }
  }
  // And the cells that read the named chips last, looked for among those of each chip's bucket.
  const std::span<const Chip* const> named(chips.data(), chipCount);
  for (const Chip* chip : named) {
    const CellSet& cells = bucketCells_[BucketOf(chip)];
    EachCellOf(cells, [&](std::size_t i) {
      if (gridChips_[i].chip == chip || ownChips_[i].chip == chip) {
        name(static_cast<int>(i) / BOARD_HEIGHT, static_cast<int>(i) % BOARD_HEIGHT);
      }
    });
  }
#ifndef NDEBUG
  {
    // Debug and sanitizer builds look for the named chips at every cell as well and prove the
    // buckets found every cell that read one.
    for (std::size_t i = 0; i < CELLS; ++i) {
      const auto isNamed = [&named](const Chip* chip) {
        return chip != nullptr && std::find(named.begin(), named.end(), chip) != named.end();
      };
      const bool inNamed = (namedCells[i / 64] >> (i % 64) & 1) != 0;
      if ((isNamed(gridChips_[i].chip) || isNamed(ownChips_[i].chip)) && !inNamed) {
        engine::LogError("the resolver's buckets of the cells that read a chip missed one");
        std::abort();
      }
    }
  }
#endif
  bool changed = false;
  const CellSet holesBefore = holes_;
  EachCellOf(namedCells, [&](std::size_t i) {
    if (ReadCell(board, data, i)) changed = true;
  });
  // A chip's hole test reads whether the cells beside it are holes, and only a change naming a
  // cell makes or fills a hole there: the chips beside a named cell that became or stopped being
  // one take that test afresh.
  CellSet besideHoles{};
  const auto mark = [&besideHoles](std::size_t i) { besideHoles[i / 64] |= std::uint64_t{1} << (i % 64); };
  CellSet turned{};
  for (std::size_t w = 0; w < holes_.size(); ++w) turned[w] = holes_[w] ^ holesBefore[w];
  EachCellOf(turned, [&](std::size_t i) {
    const int x = static_cast<int>(i) / BOARD_HEIGHT, y = static_cast<int>(i) % BOARD_HEIGHT;
    if (x > 0) mark(i - BOARD_HEIGHT);
    if (x + 1 < BOARD_WIDTH) mark(i + BOARD_HEIGHT);
    if (y > 0) mark(i - 1);
    if (y + 1 < BOARD_HEIGHT) mark(i + 1);
  });
  if (Sweep(LevelMatchableGate(GameMain::main.Get()), namedCells, besideHoles)) changed = true;
#ifndef NDEBUG
  // Debug and sanitizer builds take every hole test the read keeps afresh.
  for (std::size_t i = 0; i < CELLS; ++i) {
    for (const ChipRead* read : {&gridChips_[i], &ownChips_[i]}) {
      if (!read->memo.known || read->memo.holder == nullptr) continue;
      const Slot* slot = read->memo.holder->slot.Get();
      if ((slot != nullptr && HoleBeside(*slot)) != read->memo.hole) {
        engine::LogError("the resolver kept a hole test that a change beside it turned");
        std::abort();
      }
    }
  }
#endif
  if (changed) ++changes_;
  return changed;
}

bool ResolverInputs::RefreshMatchable() {
  const bool changed = Sweep(LevelMatchableGate(GameMain::main.Get()), CellSet{}, CellSet{});
  if (changed) ++changes_;
  return changed;
}

bool ResolverInputs::Sweep(MatchableGate gate, const CellSet& skip, const CellSet& beside) {
  const std::uint64_t sleeps = engine::World::SleepChanges();
  // A new gate asks every chip anew; whatever woke since the last sweep may have moved, so the
  // cells that read it are asked again, and every cell when the log cannot tell what woke.
  bool whole = !swept_ || gate != sweptGate_;
  CellSet woke{};
  if (!whole && sleeps != sweptSleeps_) {
    whole = !engine::WakeLog::Since(sweptSleeps_, sleeps, [&](const void* component) {
      const CellSet& cells = bucketCells_[BucketOf(component)];
      EachCellOf(cells, [&](std::size_t i) {
        if (static_cast<const engine::Component*>(gridChips_[i].chip) == component ||
            static_cast<const engine::Component*>(ownChips_[i].chip) == component) {
          woke[i / 64] |= std::uint64_t{1} << (i % 64);
        }
      });
      return true;
    });
  }
  swept_ = true;
  sweptGate_ = gate;
  sweptSleeps_ = sleeps;
  bool changed = false;
  for (std::size_t w = 0; w < open_.size(); ++w) {
    const std::uint64_t cellsHere = w + 1 < open_.size() ? ~std::uint64_t{0} : (std::uint64_t{1} << (CELLS % 64)) - 1;
    const std::uint64_t visit = (whole ? cellsHere : (open_[w] | beside[w] | woke[w])) & ~skip[w];
#ifndef NDEBUG
    // Debug and sanitizer builds ask in full every chip the sweep keeps the answer of.
    for (std::uint64_t kept = cellsHere & ~visit & ~skip[w]; kept != 0; kept &= kept - 1) {
      const std::size_t i = w * 64 + static_cast<std::size_t>(__builtin_ctzll(kept));
      const CellInputs& cell = cells_[i];
      for (const auto& [read, matchable] : {std::pair{&gridChips_[i], cell.grid.matchable},
                                            std::pair{&ownChips_[i], cell.own.matchable}}) {
        if (read->chip == nullptr) continue;
        HoleBesideMemo memo = read->memo;
        if (ChipMatchable(*read->chip, gate, &memo) != matchable) {
          engine::LogError("the resolver kept the answer of a chip whose matchability changed unseen");
          std::abort();
        }
        // A standing answer is kept only while its chip sleeps: one woken unseen could move next.
        if (read->kept != ChipRead::Kept::Answer && !(read->kept == ChipRead::Kept::Standing && read->chip->Asleep())) {
          engine::LogError("the resolver kept the answer of a chip that woke unseen");
          std::abort();
        }
      }
    }
#endif
    for (std::uint64_t bits = visit; bits != 0; bits &= bits - 1) {
      const auto at = static_cast<std::size_t>(__builtin_ctzll(bits));
      const std::size_t i = w * 64 + at;
      if ((beside[w] >> at & 1) != 0) {
        // A resting chip's kept answer holds its hole test.
        for (ChipRead* read : {&gridChips_[i], &ownChips_[i]}) {
          read->memo = HoleBesideMemo{};
          if (read->kept == ChipRead::Kept::Standing) read->kept = ChipRead::Kept::Nothing;
        }
      }
      if (AskMatchable(i, gate)) changed = true;
    }
  }
  return changed;
}

void ResolverInputs::ScanDeleter::operator()(KeptMatchScan* scan) const { delete scan; }

namespace {

KeptMatchScan::Centre CentreOf(const ResolverInputs::CellInputs& cell) {
  KeptMatchScan::Centre centre;
  // As SlotForChip::MatchAnaliz: nothing without a holder, its slot and its chip.
  centre.analysed = cell.slot && cell.holder && cell.holderSlot && cell.own.hasChip;
  if (centre.analysed) {
    centre.x = cell.slotX;
    centre.y = cell.slotY;
    centre.self = cell.own;
  }
  return centre;
}

}  // namespace

void ResolverInputs::Pass(std::size_t index) const {
  KeptMatchScan* scan = scan_.scan.get();
  if (scan == nullptr) return;
  const CellInputs& cell = cells_[index];
  const int x = static_cast<int>(index) / BOARD_HEIGHT, y = static_cast<int>(index) % BOARD_HEIGHT;
  scan->SetCell(x, y, cell.grid);
  scan->SetCentre(x, y, CentreOf(cell));
}

KeptMatchScan& ResolverInputs::Scan() const {
  if (!scan_.scan) {
    scan_.scan.reset(new KeptMatchScan);
    for (std::size_t i = 0; i < cells_.size(); ++i) Pass(i);
  }
  scan_.scan->Resize(width_, height_);
  return *scan_.scan;
}

}  // namespace game
