#pragma once

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

// Target of the clip events of chip templates ("PlayAnimation" with a clip name): cross-fades the
// chip's clip player to that clip.
class ChipAnimationEvent : public engine::Component {
 public:
  static constexpr float CROSS_FADE_SECONDS = 0.2f;

  // Looked up on first use, and again whenever the one held is gone.
  engine::Ref<engine::ClipPlayer> aniComponent;

  // Nothing without a clip player.
  void PlayAnimation(std::string name);

 protected:
  void OnCreate() override;
};

}  // namespace game
