#pragma once

#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "pieces/boosters/Booster.h"

namespace game {

// Sits on a booster button and adds the booster of its kind to it when the display creates it.
class ButtonBooster : public engine::Component {
 public:
  engine::Ref<Booster> booster;

  // Called once per new button.
  void ForceStart(BoosterType type);
  // The button's click.
  void UseBoosterInterface();

 private:
  void AddBoosterComponent(BoosterType type);
};

}  // namespace game
