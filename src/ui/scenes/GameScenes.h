#pragma once

#include <string_view>

namespace game {

// The game's scenes as the build holds them: "FirstLoad" (build index 0) with the interface that
// lives for the whole process (the popup layer, the waiting overlay and the scene-change cover),
// "GamePool" (the shared piece pools, loaded once) and "Game" (one level: its camera, the level
// controller and the board under the scene's root).
class GameScenes {
 public:
  static constexpr std::string_view SCENE_FIRST_LOAD = "FirstLoad";
  // Build indexes after the title scene's.
  static constexpr int GAME_POOL_SCENE_INDEX = 2;
  static constexpr int GAME_SCENE_INDEX = 3;
  // The sorting order of the interface canvas: over the in-game display.
  static constexpr int INTERFACE_SORTING_ORDER = 100;

  // Registers the scenes and the popup templates; a second call changes nothing.
  static void Register();
  // The interface that lives for the whole process; the first-load scene makes it, and a run
  // that starts straight in a level makes it first.
  static void CreateInterface();
};

}  // namespace game
