#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A numbered chocolate block: it releases its chip when the numbers before it are gone.
class NumberChocolateBlock : public BlockInterface {
 public:
  std::int32_t colorID = 4;
  std::int32_t inOrder = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  bool EnableBoosterHammer() const override { return false; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;
  // The builder's set-up with the cell's colour and activation number.
  void Initialize(std::int32_t colour, std::int32_t order);
};

}  // namespace game
