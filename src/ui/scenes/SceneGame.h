#pragma once

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "ui/scenes/SceneClass.h"

namespace game {

// Root of the "Game" scene: its show step makes the holder of the level's playing-piece pool and
// starts the level (by number, or the edited record itself when the level editor started it);
// its hide steps remove the board and the level's pooled pieces.
class SceneGame : public SceneClass {
 public:
  // The orthographic zoom of a 1900 x 900 editor camera for a level started from the editor.
  static constexpr float MAP_TOOL_PIXELS_PER_METER = 0.7f;

  // Scene values: the template of the playing-piece pool's holder and two character-effect
  // holders.
  std::string PrefabGamePlayingPool;
  engine::Ref<engine::Entity> ObjPoolGamePlaying;
  engine::Ref<engine::Entity> ObjPoolGameCharacterEffectGretel;
  engine::Ref<engine::Entity> ObjPoolGameCharacterEffectWitch;

  engine::Routine OnSceneShow() override;
  void OnSceneHideStart() override;
  void OnSceneHideEnd() override;

  // Makes the stored level of that number the level to play and opens the game scene on it.
  static void LoadLevel(int gid);
};

}  // namespace game
