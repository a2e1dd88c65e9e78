#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

// A rectangle of cells that slides between a start corner and a target corner, one trip per
// turn in which one of its cells was crushed. A corner is the rectangle's top-left cell, so the
// rectangle covers `height` rows downward from it.
class MapDataMovingSlot {
 public:
  bool isTrigger = false;
  // Outline effects shown for the region; they go back to the "GamePlaying" pool.
  std::vector<engine::Ref<engine::Entity>> listEffects;
  std::int32_t startX = 0;
  std::int32_t startY = 0;
  std::int32_t targetX = 0;
  std::int32_t targetY = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  MapDataMovingSlot() = default;
  MapDataMovingSlot(std::int32_t sx, std::int32_t sy, std::int32_t tx, std::int32_t ty, std::int32_t w,
                    std::int32_t h)
      : startX(sx), startY(sy), targetX(tx), targetY(ty), width(w), height(h) {}

  // At its target, so it travels back to its start next time.
  bool isMoveReverse() const { return isMoveReverse_; }
  std::int32_t CurrentX() const { return isMoveReverse_ ? targetX : startX; }
  std::int32_t CurrentY() const { return isMoveReverse_ ? targetY : startY; }
  bool Contains(std::int32_t x, std::int32_t y) const;

  void InitForGamePlay();
  void ClearEffects();
  void TurnStartGamePlay() { isTrigger = false; }
  void CheckTriggerCrushSlot(std::int32_t slotX, std::int32_t slotY);
  bool IsTriggerOnGamePlay() const { return isTrigger; }
  void MoveEndGamePlay() { isMoveReverse_ = !isMoveReverse_; }
  // "sxsytxty:wh".
  std::string GetJsonFormat() const;

  // The region's data and turn state; the effect objects are the view's and are not compared.
  bool operator==(const MapDataMovingSlot& o) const {
    return isTrigger == o.isTrigger && startX == o.startX && startY == o.startY && targetX == o.targetX &&
           targetY == o.targetY && width == o.width && height == o.height && isMoveReverse_ == o.isMoveReverse_;
  }

 private:
  bool isMoveReverse_ = false;
};

}  // namespace game
