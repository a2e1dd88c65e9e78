#include "pieces/combinations/BombMixEffect.h"

namespace game {

void BombMixEffect::Initialize() {}

void BombMixEffect::Mix(ChipType pa, ChipType pb, SlotForChip* /*slot*/, SlotForChip* /*slotFrom*/, int /*targetId*/,
                        int /*subId*/, Side /*swapDirection*/) {
  if (!ContainsPair(pa, pb)) return;
  // The effects of the table's pairs are spawned here once the combination pieces stand.
}

}  // namespace game
