#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's option panel; its start begins the first load of the editor data.
class MapToolOptionMenu : public engine::Component {
 public:
  static MapToolOptionMenu& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("OptionMenu", &parent.GetTransform(), true);
    return e.AddComponent<MapToolOptionMenu>();
  }

 protected:
  void OnStart() override;
};

}  // namespace game
