#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// A coin counter label: shows the player's balance after every frame's updates, unless the
// interface manager holds the coin labels while a coin flight is on its way.
class UpdateCoin : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

 protected:
  void OnStart() override;
  void OnLateUpdate() override;
};

}  // namespace game
