#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The sub-types of a simple chip.
enum class SimpleChipSubType : std::int32_t { None = 0, PlusMove = 1, Chameleon = 2 };

// The ordinary coloured chip; also the carrier of the plus-move token and the chameleon.
class SimpleChip : public Chip {
 public:
  SimpleChipSubType subType = SimpleChipSubType::None;
  // The chip carries a plus-move token.
  bool hasToken = false;

  // Makes the chip a chameleon, which changes colour between turns.
  void SetPowerupChameleon();
  // The chameleon's colour change between turns; nothing for the other sub-types.
  virtual void DoDynamic();

  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
