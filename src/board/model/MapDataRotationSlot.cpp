/*
 * Tests cells against the square, records a crush inside it as the turn's trigger, and writes the
 * square as level text.
 */
#include "board/model/MapDataRotationSlot.h"

#include "board/model/RegionEffects.h"

namespace game {

bool MapDataRotationSlot::Contains(std::int32_t x, std::int32_t y) const {
  const std::int32_t left = Left();
  const std::int32_t top = Top();
  // An even square of size 2 at (4, 4) with isGrid set covers columns 3 and 4 and rows 4 and 3.
  return x >= left && x < left + size && y <= top && y > top - size;
}

void MapDataRotationSlot::InitForGamePlay() {
  isTrigger = false;
  ClearEffects();
}

void MapDataRotationSlot::ClearEffects() { ReturnRegionEffects(listEffects); }

void MapDataRotationSlot::CheckTriggerCrushSlot(std::int32_t slotX, std::int32_t slotY) {
  if (Contains(slotX, slotY)) isTrigger = true;
}

std::string MapDataRotationSlot::GetJsonFormat() const {
  return std::to_string(centerX) + std::to_string(centerY) + ":" + std::to_string(size) + (isClockwork ? "C" : "R");
}

}  // namespace game
