#include "pieces/blocks/Pocket.h"

#include "board/live/Slot.h"

namespace game {

void Pocket::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
}

void Pocket::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void Pocket::OnCreate() {
  BlockInterface::OnCreate();
  blockType = IBlockType::Pocket;
}

}  // namespace game
