#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class UiImage;
}  // namespace engine

namespace game {

// The picture and caption of an item effect: the item's sprite, and the reward caption shown
// only for rewards. Either part may be missing.
class GetItemEffect : public engine::Component {
 public:
  engine::Ref<engine::UiImage> _imgItem;
  engine::Ref<engine::Entity> _txtReward;

  void Init(engine::SpriteRef sprite, bool isOn);
};

}  // namespace game
