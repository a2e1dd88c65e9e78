#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

// A square of cells that turns around its centre in turns in which one of its cells was crushed.
// An even square has no centre cell: its centre is the lower-left corner point of cell
// (centerX, centerY).
class MapDataRotationSlot {
 public:
  std::int32_t centerX = 0;
  std::int32_t centerY = 0;
  bool isClockwork = false;
  bool isGrid = false;
  bool isTrigger = false;
  std::vector<engine::Ref<engine::Entity>> listEffects;
  std::int32_t size = 0;

  MapDataRotationSlot() = default;
  MapDataRotationSlot(bool grid, std::int32_t x, std::int32_t y, std::int32_t size_, bool clockwork)
      : centerX(x), centerY(y), isClockwork(clockwork), isGrid(grid), size(size_) {}

  // The covered columns are Left() .. Left() + size - 1, the rows Top() down to Top() - size + 1.
  std::int32_t Left() const { return centerX - size / 2; }
  std::int32_t Top() const { return centerY + size / 2 - (isGrid ? 1 : 0); }
  bool Contains(std::int32_t x, std::int32_t y) const;

  void InitForGamePlay();
  void ClearEffects();
  void TurnStartGamePlay() { isTrigger = false; }
  void CheckTriggerCrushSlot(std::int32_t slotX, std::int32_t slotY);
  bool IsTriggerOnGamePlay() const { return isTrigger; }
  // A square keeps no direction.
  void MoveEndGamePlay() {}
  // "cxcy:size" and "C" (clockwise) or "R"; `isGrid` is derived from the size when read back.
  std::string GetJsonFormat() const;

  bool operator==(const MapDataRotationSlot& o) const {
    return centerX == o.centerX && centerY == o.centerY && isClockwork == o.isClockwork && isGrid == o.isGrid &&
           isTrigger == o.isTrigger && size == o.size;
  }
};

}  // namespace game
