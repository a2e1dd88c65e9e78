#include "pieces/blocks/NumberChocolateBlock.h"

#include "board/live/Slot.h"

namespace game {

void NumberChocolateBlock::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
}

void NumberChocolateBlock::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void NumberChocolateBlock::Initialize(std::int32_t colour, std::int32_t order) {
  Initialize();
  colorID = colour;
  inOrder = order;
  blockType = static_cast<IBlockType>(70 + colour);
}

}  // namespace game
