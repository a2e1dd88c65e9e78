#pragma once

#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"

namespace game {

// Replays the tween animation of its object every `delay` seconds of game time, for ever; an
// object without one is left alone.
class TweenLoopAnimation : public engine::Component {
 public:
  float delay = 1;

 protected:
  void OnStart() override;

 private:
  engine::Routine Loop();
};

}  // namespace game
