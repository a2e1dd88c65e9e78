#pragma once

#include "board/model/BoardPosition.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

class Slot;

// A teleport entry cell: carries a chip resting on it to its exit cell, at most one per `delay`.
class SlotTeleport final : public engine::Component {
 public:
  // Exit numbers count cells row by row, 12 to a row, from 1.
  static constexpr int TELEPORT_ROW_LENGTH = 12;

  float delay = 0.15f;
  // Game time of the last carry; far enough back that the first chip goes at once.
  float lastTime = -10.0f;
  engine::Ref<Slot> slot;
  engine::Ref<Slot> target;
  // 1-based exit cell number.
  int targetID = 0;

  // Looks up the exit slot and marks it as a teleport exit.
  void Initialize();
  // Cell of a 1-based exit number: row floor((id - 1) / 12), column id - 1 - 12 * row.
  static BoardPosition ConvertIDtoPosition(int teleportID);
  // The inverse, for the builder and tests.
  static int ConvertPositionToID(BoardPosition position);
  // One teleport step: starts carrying the resting chip when everything allows it.
  void Teleport();

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
