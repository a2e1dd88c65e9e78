#pragma once

#include "engine/core/Entity.h"

namespace engine {

// Clips the graphics of its subtree, and hits on them, to its own screen rectangle (the bounds
// of its RectTransform). Rectangles only; nested masks intersect.
class RectMask : public Component {};

}  // namespace engine
