/*
 * Turns dormant numbered blocks into chips when their number is called. The board-wide call walks
 * the live blocks, and a block whose inOrder matches spawns a chip of its colour, places it in its
 * slot and then removes itself. OnStart picks the dormant picture from inOrder, so the
 * two-argument Initialize must have run by then.
 */
#include "pieces/blocks/NumberChocolateBlock.h"

#include <cstddef>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "pieces/chips/NumberChocolateChip.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {

void NumberChocolateBlock::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
}

void NumberChocolateBlock::Initialize(std::int32_t colour, std::int32_t order) {
  Initialize();
  colorID = colour;
  inOrder = order;
  // The type is derived from the colour: colour 4 gives 70 + 4 = 74.
  blockType = static_cast<IBlockType>(70 + colour);
}

void NumberChocolateBlock::OnStart() {
  BlockInterface::OnStart();
  if (spriteRenderer.Get() == nullptr) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  engine::SpriteRenderer* sr = spriteRenderer.Get();
  // Orders count from one and the sprites from zero, so order 9 reads index 8, while 0 or 10
  // leaves the picture as it was.
  if (sr == nullptr || inOrder < 1 || inOrder > MAX_ORDER) return;
  if (const engine::SpriteRef& sprite = deactiveBlockSprites[static_cast<std::size_t>(inOrder - 1)]) sr->sprite = sprite;
}

void NumberChocolateBlock::ActiveNumberChocolate(std::int32_t order) {
  if (inOrder != order) return;
  Slot* s = slot.Get();
  if (s != nullptr) {
    engine::Entity* e = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::NumberChocolate);
    auto* chip = e != nullptr ? e->GetComponent<NumberChocolateChip>() : nullptr;
    if (chip != nullptr) {
      e->GetTransform().SetPosition(GetTransform().Position());
      e->SetName(e->Name() + std::to_string(s->x) + "x" + std::to_string(s->y));
      chip->Initialize(colorID, order);
      s->SetChip(chip);
    }
  }
  if (destroying) return;
  destroying = true;
  CommonRemove(0.0f);
}

void NumberChocolateBlock::ActiveNumberChocolateOnBoard(std::int32_t order) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return;
  // Taken first: an activation does not change the list, but a removal of a block may.
  const std::vector<engine::Ref<NumberChocolateBlock>> blocks = board->listNumberChocolate;
  for (const engine::Ref<NumberChocolateBlock>& ref : blocks) {
    if (NumberChocolateBlock* block = ref.Get()) block->ActiveNumberChocolate(order);
  }
}

}  // namespace game
