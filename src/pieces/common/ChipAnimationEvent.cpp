/*
 * Routes the clip message "PlayAnimation" to a cross-fade on the entity's clip player, with the
 * message's text as the clip name.
 */
#include "pieces/common/ChipAnimationEvent.h"

namespace game {

void ChipAnimationEvent::OnCreate() {
  BindMessage("PlayAnimation", [this](const engine::MessageArg& arg) { PlayAnimation(arg.Text()); });
}

void ChipAnimationEvent::PlayAnimation(std::string name) {
  if (!aniComponent) aniComponent = GetComponent<engine::ClipPlayer>();
  if (engine::ClipPlayer* player = aniComponent.Get()) player->CrossFade(name, CROSS_FADE_SECONDS);
}

}  // namespace game
