#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/pool/Pool.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// The effect shown where a chip left the board during the block-collect event: the collected
// block's picture, gone back to the pool "GameEffect" 1.5 s after Init.
class GetBlockEffect : public engine::Component, public engine::IPoolable {
 public:
  static constexpr float LIFETIME = 1.5f;
  // Name of the child whose sprite renderer shows the block; found again on every spawn, since a
  // pool's despawn invalidates handles into the subtree.
  static constexpr const char* IMAGE_CHILD = "imgBlock";

  engine::Ref<engine::SpriteRenderer> _imgBlock;

  // getId 0-5: the block sprite of that chip colour; above 5: the reward-item sprite of that item
  // index. Any other id leaves the picture as it is.
  void Init(int getId);

  void OnSpawn() override;

 protected:
  void OnCreate() override;

 private:
  void FindImage();
};

}  // namespace game
