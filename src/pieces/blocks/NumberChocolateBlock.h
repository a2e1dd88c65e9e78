#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A numbered chocolate block: it releases its chip when the numbers before it are gone.
class NumberChocolateBlock : public BlockInterface {
 public:
  static constexpr int MAX_ORDER = 9;

  std::int32_t colorID = 4;
  std::int32_t inOrder = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // The dormant picture of orders 1 to 9.
  std::array<engine::SpriteRef, MAX_ORDER> deactiveBlockSprites{};

  bool EnableBoosterHammer() const override { return false; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  // Hits, bombs and neighbours leave a dormant chocolate standing.
  void BlockCrush(int /*fromCrushId*/, int /*subId*/) override {}

  // The builder's set-up with the cell's colour and activation number.
  void Initialize(std::int32_t colour, std::int32_t order);
  // When `order` is this block's number, it turns into a number chocolate chip of its colour and
  // leaves the board; any other number leaves it dormant.
  void ActiveNumberChocolate(std::int32_t order);
  // ActiveNumberChocolate on every number chocolate block of the board.
  static void ActiveNumberChocolateOnBoard(std::int32_t order);

 protected:
  void OnStart() override;
};

}  // namespace game
