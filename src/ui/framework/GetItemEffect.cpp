/*
 * Sets an item effect's sprite and switches its reward caption, skipping whichever part is gone.
 */
#include "ui/framework/GetItemEffect.h"

#include "engine/ui/UiImage.h"

namespace game {

void GetItemEffect::Init(engine::SpriteRef sprite, bool isOn) {
  if (engine::UiImage* image = _imgItem.Get()) image->sprite = std::move(sprite);
  if (engine::Entity* caption = _txtReward.Get()) caption->SetActive(isOn);
}

}  // namespace game
