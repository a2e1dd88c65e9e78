#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>

#include "board/model/ChipType.h"
#include "data/util/Side.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/SpawnStringBlock.h"
#include "play/ScoreManager.h"

namespace game {

class Slot;
class SlotForChip;

// An unordered pair of chip kinds: (a, b) and (b, a) are the same pair.
struct BombPair {
  ChipType a = ChipType::None;
  ChipType b = ChipType::None;

  bool operator==(const BombPair& o) const { return CompareTo(o); }
  bool CompareTo(const BombPair& o) const { return CompareTo(o.a, o.b); }
  bool CompareTo(ChipType pa, ChipType pb) const { return (a == pa && b == pb) || (a == pb && b == pa); }
};

struct BombPairHash {
  // The sum of the two kinds, so both orders land in one bucket.
  std::size_t operator()(const BombPair& p) const {
    return static_cast<std::size_t>(static_cast<int>(p.a) + static_cast<int>(p.b));
  }
};

// Base of the combination pieces: the effect a swap of two specials (or a crushed rainbow bomb)
// plays on the board. A piece sits in a slot's holder like a chip, but it never falls, matches
// or bounces, and a crush reaching its cell leaves it alone: only its own routine removes it.
class BombMixEffect : public Chip {
 public:
  // The combination table: which pairs of chip kinds mix, and the piece each plays. Filled once
  // per process by Initialize; until then no pair mixes and every swap is an ordinary one.
  static inline std::unordered_map<BombPair, SpawnStringBlockType, BombPairHash> data;
  static inline bool isInit = false;

  // While set, the piece's removal waits.
  bool destroingLock = true;
  std::int32_t targetId = -1;
  std::int32_t subId = -1;
  // The two cells this piece's combination paused: where it stands and where the moved chip
  // came from. Each piece keeps its own, so a second combination cannot leave the first one's
  // cell paused for good.
  engine::Ref<Slot> lockGravitySlot;
  engine::Ref<Slot> lockGravitySlotFrom;

  // The swap animator's first-frame set-up of the combination table.
  static void Initialize();
  static bool ContainsPair(ChipType pa, ChipType pb) { return ContainsPair(BombPair{pa, pb}); }
  static bool ContainsPair(const BombPair& pair) { return data.find(pair) != data.end(); }
  // Places the pair's piece into `slot` (where the moved chip arrived), with `slotFrom` the
  // moved chip's cell, and starts it; nothing for a pair outside the table. The placed piece,
  // else nullptr.
  static BombMixEffect* Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                  Side swapDirection);
  static BombMixEffect* Mix(const BombPair& pair, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                  Side swapDirection);

  virtual void StartMixEffect() {}
  engine::Routine DestroyChipFunction(bool isCombine) override;
  void OnSpawn() override;

 protected:
  void OnCreate() override;

  // The common steps of the piece routines. The holder's cell and its jelly flag, taken when the
  // piece has reached its holder.
  struct Cell {
    int x = 0;
    int y = 0;
    bool isPaintJelly = false;
  };
  // Waits frame by frame until the piece has a holder, then moves it there.
  engine::Routine WaitForHolder();
  Cell TakePosition();
  // TakePosition, then the busy mark raised and one board event counted.
  Cell StartRunning();
  // One hit of a sweep: inside the board only; true when the cell was inside.
  bool HitCell(int x, int y, Side crushDir, bool isPaintJelly, int crushSubId);
  // The piece's own cell once more without a chip: its layers and block.
  void CrushOwnCell(int x, int y, ScoreType scoreType);
  // The finish: busy marks cleared, the own cell crushed, the lock cleared, the removal started.
  void Finish(const Cell& cell, ScoreType scoreType);
  // Resumes both cells of this piece's combination; forgets them.
  void ReleaseLockSlots();
  // Returns the piece to the pool "Blocks" without the removal routine.
  void ReturnToBlocks();

  static bool Inside(int x, int y);
  // The routine of the bomb + line bomb pieces: a band three cells thick swept outward.
  engine::Routine SweepBand(bool vertical);
  // A row (or column) swept outward from (x, y), both arms at once, 0.04 s a step with a hit.
  engine::Routine SweepLine(int x, int y, bool vertical, bool isPaintJelly);

 private:
  bool removed_ = false;
};

}  // namespace game
