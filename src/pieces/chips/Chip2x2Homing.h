#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "pieces/chips/Chip2x2.h"

namespace game {

class Slot;

// The flyer of a 2x2 chip: a curve across the board to its target, bent toward a new target when
// the old one comes to hold a bring-down item, and a crush on arrival.
class Chip2x2Homing : public engine::Component {
 public:
  float timer = 1.0f;
  float size = 1.4f;
  std::int32_t movePosY = 0;
  std::int32_t movePosX = 0;
  engine::Ref<Slot> _targetSlot;
  bool _isJelly = false;
  std::function<void(Slot*)> _OnComplete;

  void Init(const Chip2x2Target& target, int colorID, bool isPaint, std::function<void(Slot*)> onComplete,
            bool isJelly);
  static std::int32_t SetRandomX();
  static std::int32_t SetRandomY();

 protected:
  void OnUpdate() override;
  // A flyer taken back to its pool in flight (a level reset) must not leave its marks behind.
  void OnDisable() override;

 private:
  engine::Routine InitWing(int colorID, bool isPaint);
  engine::Routine Homing(int colorID, bool isPaint);
  void ReTargetHoming();
  // Gives back every reservation still held; the arrival keeps only the slot it hit.
  void ReleaseAll();

  Chip2x2Target current_;
  // Targets given up in flight: their marks and counted goals go back at once.
  bool flying_ = false;
};

}  // namespace game
