#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's goal tab.
class MapToolMainMenuCollect : public engine::Component {
 public:
  // Its panel under `parent`.
  static MapToolMainMenuCollect& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("MainMenuCollect", &parent.GetTransform(), true);
    return e.AddComponent<MapToolMainMenuCollect>();
  }
  void Reset() {}
};

}  // namespace game
