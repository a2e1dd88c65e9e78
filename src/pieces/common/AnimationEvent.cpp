/*
 * Routes the clip message "OnAnimate" to the owner's callback and ignores it while none is set.
 */
#include "pieces/common/AnimationEvent.h"

namespace game {

void AnimationEvent::OnCreate() {
  BindMessage("OnAnimate", [this](const engine::MessageArg&) { OnAnimate(); });
}

void AnimationEvent::OnAnimate() {
  if (onAnimateEvent) onAnimateEvent();
}

}  // namespace game
