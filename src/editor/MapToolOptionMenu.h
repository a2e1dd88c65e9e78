#pragma once

#include "engine/core/Entity.h"

namespace game {

// The editor's option panel; its start begins the first load of the editor data.
class MapToolOptionMenu : public engine::Component {
 protected:
  void OnStart() override;
};

}  // namespace game
