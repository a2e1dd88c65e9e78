/*
 * Tests cells against the rectangle's current place, records a crush inside it as the turn's
 * trigger, and writes the region as level text.
 */
#include "board/model/MapDataMovingSlot.h"

#include "board/model/RegionEffects.h"

namespace game {

bool MapDataMovingSlot::Contains(std::int32_t x, std::int32_t y) const {
  const std::int32_t cx = CurrentX();
  const std::int32_t cy = CurrentY();
  // Rows run downward from the corner: corner (2, 5) with width 3 and height 2 covers columns 2 to
  // 4 and rows 5 and 4.
  return x >= cx && x < cx + width && y <= cy && y > cy - height;
}

void MapDataMovingSlot::InitForGamePlay() {
  isTrigger = false;
  isMoveReverse_ = false;
  ClearEffects();
}

void MapDataMovingSlot::ClearEffects() { ReturnRegionEffects(listEffects); }

void MapDataMovingSlot::CheckTriggerCrushSlot(std::int32_t slotX, std::int32_t slotY) {
  if (Contains(slotX, slotY)) isTrigger = true;
}

std::string MapDataMovingSlot::GetJsonFormat() const {
  return std::to_string(startX) + std::to_string(startY) + std::to_string(targetX) + std::to_string(targetY) + ":" +
         std::to_string(width) + std::to_string(height);
}

}  // namespace game
