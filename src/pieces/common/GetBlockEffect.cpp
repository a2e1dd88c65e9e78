/*
 * Shows a collected block's picture for a fixed time, finding the image child on creation and on
 * every spawn, before Init picks the sprite.
 */
#include "pieces/common/GetBlockEffect.h"

#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceSpawn.h"

namespace game {

void GetBlockEffect::OnCreate() { FindImage(); }

void GetBlockEffect::OnSpawn() { FindImage(); }

void GetBlockEffect::FindImage() {
  if (engine::Transform* child = GetTransform().Find(IMAGE_CHILD)) {
    _imgBlock = child->GetEntity().GetComponent<engine::SpriteRenderer>();
  }
}

void GetBlockEffect::Init(int getId) {
  if (!_imgBlock) FindImage();
  if (engine::SpriteRenderer* image = _imgBlock.Get()) {
    if (getId > 5) {
      image->sprite = LevelLink::ServerRewardItemTypeSprite(getId);
    } else if (getId >= 0) {
      image->sprite = LevelLink::BlockTypeSprite(getId);
    }
  }
  // Scheduled even when no picture was found or changed, so the effect still goes away.
  ReturnToOwnPool(GetEntity(), LIFETIME);
}

}  // namespace game
