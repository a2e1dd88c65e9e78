#pragma once

#include "board/model/Powerup.h"
#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"
#include "pieces/combinations/BombMixEffect.h"

namespace game {

// Rainbow bomb + a special chip: every plain chip of the target colour becomes a special of the
// template's kind, one every 0.1 s; then those, after the specials of the same family already on
// the board, are set off one after another.
class RainbowBombMixEffect : public BombMixEffect {
 public:
  // The kind targets become; set on the template.
  Powerup targetBomb = Powerup::SimpleBomb;

  void StartMixEffect() override;

 private:
  engine::Routine MixEffect();
  engine::Ref<engine::Entity> useEffect_;
};

}  // namespace game
