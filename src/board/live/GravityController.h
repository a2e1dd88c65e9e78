#pragma once

#include "engine/core/Entity.h"

namespace game {

// Marks the board scene's gravity object; it has no state and no behaviour of its own.
class GravityController : public engine::Component {};

}  // namespace game
