#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>

#include "board/model/ChipType.h"
#include "data/util/Side.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {

class SlotForChip;

// An unordered pair of chip kinds: (a, b) and (b, a) are the same pair.
struct BombPair {
  ChipType a = ChipType::None;
  ChipType b = ChipType::None;

  bool operator==(const BombPair& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
};

struct BombPairHash {
  // The sum of the two kinds' hashes, so both orders land in one bucket.
  std::size_t operator()(const BombPair& p) const {
    return std::hash<int>{}(static_cast<int>(p.a)) + std::hash<int>{}(static_cast<int>(p.b));
  }
};

// Base of the combination pieces: the effect a swap of two specials (or a crushed rainbow bomb)
// plays on the board. A piece sits in a slot's holder like a chip, but it never falls, matches
// or bounces.
class BombMixEffect : public Chip {
 public:
  // The combination table: which pairs of chip kinds mix, and the effect each plays. Filled once
  // per process by Initialize; until then no pair mixes and every swap is an ordinary one.
  static inline std::unordered_map<BombPair, SpawnStringBlockType, BombPairHash> data;
  static inline bool isInit = false;

  // The swap animator's first-frame set-up of the combination tables.
  static void Initialize();
  static bool ContainsPair(ChipType typeA, ChipType typeB) { return ContainsPair(BombPair{typeA, typeB}); }
  static bool ContainsPair(const BombPair& pair) { return data.find(pair) != data.end(); }
  // Starts the combination effect of the pair at `slot` (where the moved chip arrived), with
  // `slotFrom` the other cell; nothing for a pair outside the table.
  static void Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                  Side swapDirection);
};

}  // namespace game
