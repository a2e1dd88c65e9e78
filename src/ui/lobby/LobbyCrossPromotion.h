#pragma once

#include "engine/core/Entity.h"

namespace game {

class SceneLobby;

// The lobby's cross-promotion parts: the banner row among the episode rows (hidden until the
// promotion's banner arrives) and the promotion button of the second client (hidden until its
// icon arrives).
class LobbyCrossPromotion {
 public:
  static constexpr float BANNER_ROW_HEIGHT = 220;

  static void Build(SceneLobby& lobby, engine::Entity& listContent, engine::Entity& mapPanel);
};

}  // namespace game
