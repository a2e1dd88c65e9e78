#pragma once

#include <string_view>

namespace engine {
class Entity;
}  // namespace engine

namespace game {

// The lobby scenes as the build holds them ("Lobby" and "Lobby_New": the same map, the pager
// with the coin shop and the episode map, the bottom bar), the templates of an episode row and
// a level ball, and the coin bar that lives for the whole process on a camera of its own.
class LobbyScenes {
 public:
  static constexpr std::string_view TEMPLATE_EPISODE_ROW = "EpisodeListItem";
  static constexpr std::string_view TEMPLATE_LEVEL_BALL = "LevelBall";
  static constexpr int LOBBY_SCENE_INDEX = 7;
  static constexpr int LOBBY_NEW_SCENE_INDEX = 8;
  // Sizes in the lobby canvas's units (a 720 x 1280 reference screen).
  static constexpr float ROW_WIDTH = 680;
  static constexpr float ROW_HEIGHT = 150;
  static constexpr float BOTTOM_BAR_HEIGHT = 96;
  static constexpr float TOP_BAR_HEIGHT = 110;
  // The coin bar's camera draws after the scene's camera.
  static constexpr float LOBBY_CAMERA_DEPTH = 0;

  // Registers the lobby scenes and templates; a second call changes nothing.
  static void Register();
  // The coin bar, wired to the interface manager; a second call changes nothing.
  static void BuildCoinBar();
};

}  // namespace game
