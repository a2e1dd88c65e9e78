#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip.h"

namespace game {

// The number chocolate chip: released by its block, it wakes the next number when it goes.
class NumberChocolateChip : public Chip {
 public:
  static constexpr int MAX_ORDER = 9;

  std::int32_t colorID = 4;
  std::int32_t inOrder = 1;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // One picture per colour and number: colour × 9 + number − 1.
  std::array<engine::SpriteRef, 6 * MAX_ORDER> activeBlockSprites{};

  void Initialize(std::int32_t colour, std::int32_t order);
  engine::Routine DestroyChipFunction(bool isCombine) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
