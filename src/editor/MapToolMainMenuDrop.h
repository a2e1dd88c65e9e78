#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's drop tab: the colour weights of the current sub-board.
class MapToolMainMenuDrop : public engine::Component {
 public:
  // Its panel under `parent`.
  static MapToolMainMenuDrop& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("MainMenuDrop", &parent.GetTransform(), true);
    return e.AddComponent<MapToolMainMenuDrop>();
  }
  void Refresh() {}
};

}  // namespace game
