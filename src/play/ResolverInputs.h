#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "board/live/MatchAnalysisMemo.h"
#include "board/live/MatchCell.h"
#include "board/model/BoardGrid.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class BoardManager;
class Chip;
class GameMain;
class KeptMatchScan;
class MapBoardData;
class Slot;
class SlotForChip;

// Everything the resolver's board scan reads, kept from one read to the next: each cell's slot,
// chip holder, crush flag, blocks and the colour, matchability, invulnerability and potential of
// both the cell's chip and the holder's own. A scan over unchanged inputs finds what the last one
// found, so the resolver rescans only after a change (a crush, a fall or landing, a block hit, a
// lock, a teleport, a slide or turn of the board, a dug line, a new board).
class ResolverInputs {
 public:
  // Reads the board; true when anything differs from the last read, which moves the counter.
  bool Refresh(const BoardManager& board);
  // Reads again only the cells that the changes named since the change count `since` (that of
  // the last read) reach, and asks each other chip of the last read whether it is matchable: the
  // same answer as Refresh on a board where no object died since that read. Reads the whole board
  // when a change since then named nothing, or named what it cannot place on the board.
  bool RefreshNamed(const BoardManager& board, std::uint64_t since);
  // Reads again only what follows a chip's position and speed (whether each chip of the last
  // read is matchable), for a board on which nothing else can have changed since the last
  // Refresh: no change counted, no object died, the same board. The same answer as Refresh then.
  bool RefreshMatchable();
  // Reads that found a change since the first one.
  std::uint64_t ChangeCount() const { return changes_; }
  // Cells read afresh, for the tests of what a named change reaches.
  std::uint64_t CellReadCount() const { return cellReads_; }
  // Chips asked again whether they are matchable, for the tests of which asks a sweep keeps.
  std::uint64_t ChipAskCount() const { return chipAsks_; }

  struct CellInputs {
    bool slot = false;
    bool holder = false;
    bool holderSlot = false;
    int slotX = 0, slotY = 0;
    MatchCell grid;
    MatchCell own;
    bool operator==(const CellInputs&) const = default;
  };
  // The last read, column-major as the board's cells are scanned.
  const CellInputs& Cell(int x, int y) const { return cells_[static_cast<std::size_t>(x * BOARD_HEIGHT + y)]; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The resolver's scan of this read, kept from one scan to the next: each read passes the cells
  // it found changed on, so a scan analyses again only what they reach. Made and filled with the
  // whole read on first use; a copy starts without it.
  KeptMatchScan& Scan() const;

 private:
  struct ScanDeleter {
    void operator()(KeptMatchScan* scan) const;
  };
  struct ScanHolder {
    ScanHolder() = default;
    ScanHolder(const ScanHolder&) {}
    ScanHolder& operator=(const ScanHolder&) {
      scan.reset();
      return *this;
    }
    ScanHolder(ScanHolder&&) noexcept = default;
    ScanHolder& operator=(ScanHolder&&) noexcept = default;
    ~ScanHolder() = default;
    std::unique_ptr<KeptMatchScan, ScanDeleter> scan;
  };
  static constexpr std::size_t CELLS = static_cast<std::size_t>(BOARD_WIDTH * BOARD_HEIGHT);
  // Reads the cell at `index` afresh; true when it differs from the last read.
  bool ReadCell(const BoardManager& board, const MapBoardData& data, std::size_t index);
  // Asks the cell's chips of the last read again whether they are matchable under the level's
  // gate, noting whether the next sweep must ask them again (see open_); true on a change.
  bool AskMatchable(std::size_t index, MatchableGate gate);
  // Hands a changed cell to the kept scan, when there is one.
  void Pass(std::size_t index) const;
  mutable ScanHolder scan_;
  std::array<CellInputs, CELLS> cells_{};
  // The chips each cell's last read asked, with their hole tests as last asked: the grid's chip
  // and, for a cell off the grid, the holder's own; valid while no object has died since.
  struct ChipRead {
    // What of the chip's last ask under `gate` a change that does not name it leaves standing
    // (see AskChipInFull).
    enum class Kept : std::uint8_t { Nothing, Answer, Standing };
    Kept kept = Kept::Nothing;
    MatchableGate gate = MatchableGate::NoLevel;
    // For Standing: the answer while the chip stands on its holder, the chip's transform and
    // its holder's.
    bool standing = false;
    const engine::Transform* at = nullptr;
    const engine::Transform* holderAt = nullptr;
    const Chip* chip = nullptr;
    HoleBesideMemo memo;
  };
  // Whether the chip of `read` is matchable under `gate`, asking again only what can have changed
  // without a change naming the chip.
  static bool AskChip(ChipRead& read, MatchableGate gate);
  static bool AskChipInFull(ChipRead& read, MatchableGate gate);
  std::array<ChipRead, CELLS> gridChips_{};
  std::array<ChipRead, CELLS> ownChips_{};
  // Which cells read a chip, by a hash of its address: a named chip is looked for only at the
  // cells of its bucket instead of at every cell. Each cell is in the buckets of the chips of its
  // last read (a bit each in chipBuckets_), and in no other.
  using CellSet = std::array<std::uint64_t, (CELLS + 63) / 64>;
  static constexpr std::size_t CHIP_BUCKETS = 64;
  // By the address of the chip's component, as the wake log gives it.
  static std::size_t BucketOf(const void* component) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(component) >> 6) & (CHIP_BUCKETS - 1));
  }
  static std::size_t BucketOf(const Chip* chip);
  // Puts the cell into the buckets of the chips its read holds now, and out of the others.
  void NoteChips(std::size_t index);
  std::array<std::uint64_t, CELLS> chipBuckets_{};
  std::array<CellSet, CHIP_BUCKETS> bucketCells_{};
  // The cells whose chips a sweep asks again even while the gate and every sleep stand as at the
  // last sweep: all but those whose every chip was, at its last ask, answered for good (Answer) or
  // resting asleep under its holder (Standing). A sleeping chip's local position and parent, all
  // that a standing answer reads, change only by waking it, which moves the sleep count; so while
  // that count stands since the last sweep, a standing answer of a chip asleep then stands too.
  CellSet open_{};
  // The cells that held, at their last read, a slot that chips fall into, empty and without a
  // shadow: all that the hole tests of the chips beside them read of them.
  CellSet holes_{};
  // Asks again the chips of every cell outside `skip` that the last sweep left open, that is in
  // `beside` or whose chip the wake log names since the last sweep (every cell outside `skip`,
  // when the gate moved or the log does not cover that stretch), dropping first the hole tests of
  // those in `beside`; true on a change.
  bool Sweep(MatchableGate gate, const CellSet& skip, const CellSet& beside);
  bool swept_ = false;
  MatchableGate sweptGate_ = MatchableGate::NoLevel;
  std::uint64_t sweptSleeps_ = 0;
  std::uint64_t boardSerial_ = 0;
  int width_ = -1, height_ = -1;
  bool read_ = false;
  std::uint64_t changes_ = 0;
  std::uint64_t cellReads_ = 0;
  std::uint64_t chipAsks_ = 0;
};

}  // namespace game
