#include "pieces/blocks/SpriteDrink.h"

#include "board/live/Slot.h"

namespace game {

void SpriteDrink::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  eventCountBorn = CurrentEventCount();
}

void SpriteDrink::BlockCrush(int /*fromCrushId*/, int /*subId*/) {}

void SpriteDrink::Initialize(std::int32_t colour, std::int32_t levelIndex) {
  Initialize();
  DrinkID = colour;
  Level = levelIndex + 1;
  blockType = static_cast<IBlockType>(51 + 3 * colour + levelIndex);
}

}  // namespace game
