#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's goal-kind menu.
class MapToolMainMenuMode : public engine::Component {
 public:
  // Its panel under `parent`.
  static MapToolMainMenuMode& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("MainMenuMode", &parent.GetTransform(), true);
    return e.AddComponent<MapToolMainMenuMode>();
  }
  // Kinds of obstacle the boss throws on versus levels: the size of a level's throw weights.
  static constexpr int MaxBossThrowBlockCount = 6;

  void SetBringDownKeepShowObject(int keepShowObjectCount) { (void)keepShowObjectCount; }
  void ModeBringDownRefresh() {}
  void RefreshBossThrowObs() {}
};

}  // namespace game
