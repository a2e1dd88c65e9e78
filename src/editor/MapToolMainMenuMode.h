#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's goal-kind menu.
class MapToolMainMenuMode : public engine::Component {
 public:
  // Kinds of obstacle the boss throws on versus levels: the size of a level's throw weights.
  static constexpr int MaxBossThrowBlockCount = 6;

  void SetBringDownKeepShowObject(int keepShowObjectCount) { (void)keepShowObjectCount; }
  void ModeBringDownRefresh() {}
  void RefreshBossThrowObs() {}
};

}  // namespace game
