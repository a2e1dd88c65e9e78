#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// Adds the chip class of a "Blocks" pool kind (a SpawnStringBlockType value) to a freshly built
// template, with the template's colour, power id and item; kinds without a chip class (creation
// effects, pieces of later combinations) get nothing.
void AddChipComponents(engine::Entity& e, std::int32_t spawnStringBlockType);

}  // namespace game
