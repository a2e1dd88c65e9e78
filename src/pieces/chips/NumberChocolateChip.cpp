/*
 * Sets up a numbered chocolate chip and, when it is crushed, activates the next number. Initialize
 * picks the sprite from colour and order. DestroyChipFunction uses the stored order after a short
 * delay, then counts the goal and returns the chip.
 */
#include "pieces/chips/NumberChocolateChip.h"

#include <cstddef>

#include "board/live/MatchAnalysisChanges.h"
#include "data/util/Utils.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float DESTROY_DELAY = 0.1f;

}  // namespace

void NumberChocolateChip::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::NumberChocolate;
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

void NumberChocolateChip::Initialize(std::int32_t colour, std::int32_t order) {
  id = colour;
  MatchAnalysisChanges::Bump();
  colorID = colour;
  inOrder = order;
  if (spriteRenderer.Get() == nullptr) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  // Orders start at 1 and each colour has MAX_ORDER sprites in a row: colour 0, order 1 gives
  // index 0. An index outside the list keeps the current sprite.
  const int index = colour * MAX_ORDER + order - 1;
  if (index < 0 || index >= static_cast<int>(activeBlockSprites.size())) return;
  engine::SpriteRenderer* sr = spriteRenderer.Get();
  const engine::SpriteRef& sprite = activeBlockSprites[static_cast<std::size_t>(index)];
  if (sr != nullptr && sprite != nullptr) sr->sprite = sprite;
}

engine::Routine NumberChocolateChip::DestroyChipFunction(bool /*isCombine*/) {
  canMove = false;
  MatchAnalysisChanges::Bump();
  IsMatching(true);
  co_await engine::Seconds{DESTROY_DELAY};
  if (GameMain* gm = GameMain::main.Get()) {
    // Crushing order 3 activates order 4.
    gm->ActiveNumberChocolate(inOrder + 1);
  } else {
    NumberChocolateBlock::ActiveNumberChocolateOnBoard(inOrder + 1);
  }
  if (GameMain* gm = GameMain::main.Get()) gm->DecreaseCollect(CollectBlockType::NumberChocolate, true);
  // Restored before the chip is handed back, so it does not stay immovable.
  canMove = true;
  MatchAnalysisChanges::Bump();
  ReturnDestroyedChip();
}

}  // namespace game
