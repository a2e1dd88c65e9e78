#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace game {

// A scale pulse, started each time the component is enabled: `internalLoopCount` quick swells
// and shrinks with a rest after each, then a pause; with `loop` it repeats without end.
class UITweenScale : public engine::Component {
 public:
  float duration = 0.05f;
  float delay = 1;
  int internalLoopCount = 2;
  bool loop = false;
  engine::Ref<engine::Transform> rect;
  engine::Vec3 scaleOrigin{1, 1, 1};
  engine::Vec3 scaleDiff{0.1f, 0.1f, 0.1f};

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Sequence sequence_;
};

}  // namespace game
