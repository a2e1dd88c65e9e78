#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

// A soda drink of a colour with one to three layers; only crushes of its colour take a layer.
class SpriteDrink : public BlockInterface {
 public:
  std::int32_t DrinkID = 1;
  std::int32_t Level = 3;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // The picture of levels 1 to 3.
  std::array<engine::SpriteRef, 3> levelSprites{};
  std::int32_t eventCountBorn = 0;

  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  void BlockCrush(int fromCrushId, int subId) override;

  // The builder's set-up with the drink's colour and level index 0-2.
  void Initialize(std::int32_t colour, std::int32_t levelIndex);
  // One layer off with no colour test and no event guard.
  void CrushByForce() { CrushSpriteDrink(); }

 protected:
  void OnStart() override;

 private:
  void CrushSpriteDrink();
  void ShowLevel();
};

}  // namespace game
