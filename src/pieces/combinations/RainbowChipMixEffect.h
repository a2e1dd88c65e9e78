#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"
#include "pieces/combinations/BombMixEffect.h"

namespace game {

// A chip that the rainbow pieces may aim at: not being destroyed, in a holder, on a cell that can
// be crushed (or on no cell).
bool IsRainbowEligible(const Chip& c);
// The colour with most eligible chips among `chips`, the lowest id on equal counts; -1 when none
// has a colour.
int MostCommonColour(const std::vector<Chip*>& chips);
// Every chip standing in a holder of the board, in the board's order of cells.
std::vector<Chip*> ChipsOnBoard();

// The effect of a rainbow bomb crushed by another effect, or swapped with a plain chip: light
// bolts fly to every chip of the target colour, one every 0.1 s in random order, and each cell is
// crushed as its bolt arrives.
class RainbowChipMixEffect : public BombMixEffect {
 public:
  void StartMixEffect() override;

 private:
  engine::Routine MixEffect();
  engine::Ref<engine::Entity> useEffect_;
};

}  // namespace game
