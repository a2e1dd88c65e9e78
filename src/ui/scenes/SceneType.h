#pragma once

#include <cstdint>

namespace game {

enum class SceneType : std::int32_t {
  None = -1,
  FirstLoad = 0,
  Title = 1,
  Lobby = 2,
  Game = 3,
  MapTool = 4,
  LevelTestTool = 5,
  Lobby_New = 6,
};

enum class SceneChangeEffect : std::int32_t {
  None = -1,
  // Fade through a colour.
  Color = 0,
};

}  // namespace game
