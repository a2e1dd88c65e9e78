#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

// Returns every still existing outline effect of a region to the "GamePlaying" pool and empties
// the list. Without a running game there is no pool, and the list is only emptied.
void ReturnRegionEffects(std::vector<engine::Ref<engine::Entity>>& effects);

}  // namespace game
