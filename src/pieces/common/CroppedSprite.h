#pragma once

#include "engine/core/Entity.h"

namespace game {

// A marker some templates carry on their sprites; it has no fields and does nothing.
class CroppedSprite : public engine::Component {};

}  // namespace game
