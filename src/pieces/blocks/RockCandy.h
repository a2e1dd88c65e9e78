#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace game {

// The rock-candy crust of a slot: a layer over the cell (not a block) with one or more levels;
// a crush of the cell takes one level, and the last one counts a rock-candy goal.
class RockCandy : public engine::Component {
 public:
  float effSpeed = 0.5f;
  // Overlay used while a level changes.
  engine::Ref<engine::SpriteRenderer> effSr;
  std::int32_t level = 0;
  // The picture of each level (sprites[level - 1]); their number caps the level.
  std::vector<engine::SpriteRef> sprites;
  engine::Ref<engine::SpriteRenderer> crustRenderer;
  std::int32_t targetLevel = 0;

  std::int32_t Level() const { return level; }
  void Level(std::int32_t value);
  // Takes one level; true when that was the last one (its goal is counted).
  bool Crush();
  // Takes every level without counting a goal.
  void Remove();
  void Fill();

 private:
  std::int32_t Capped(std::int32_t value) const;
  void RefreshCrust();
  void RemoveTowards(std::int32_t value);
  void CreateTowards(std::int32_t value);
};

}  // namespace game
