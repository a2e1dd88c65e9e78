#pragma once

#include <string>

namespace game {

// The build's settings for the game server. The start-up loader fills them from the build
// configuration before the network manager wakes.
struct VorteGameSettings {
  // The game server's base address, ending in "/"; empty: the game runs offline.
  static inline std::string GameServerURL;
  // Whether the level editor's scene is offered at all; players never get it.
  static inline bool LevelEditorEnabled = false;
};

}  // namespace game
