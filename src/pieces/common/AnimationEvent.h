#pragma once

#include <functional>

#include "engine/core/Entity.h"

namespace game {

// Target of an animation clip's event "OnAnimate": runs whatever its owner hung on it (the
// in-game display's ad-booster button does).
class AnimationEvent : public engine::Component {
 public:
  std::function<void()> onAnimateEvent;

  void OnAnimate();

 protected:
  void OnCreate() override;
};

}  // namespace game
