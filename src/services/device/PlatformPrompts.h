#pragma once

#include "engine/core/Entity.h"

namespace game {

// The platform's prompts over every scene: the families-policy age gate (in the interface
// canvas, under the scene cover) and the tracking-permission prompt, which this platform never
// shows.
class PlatformPrompts {
 public:
  static void Build(engine::Entity& canvas);
};

}  // namespace game
