#pragma once

#include <string_view>

#include "engine/core/Entity.h"

namespace engine {
class Camera;
class UiImage;
}  // namespace engine

namespace game {

class GameMain;

// Builds the level display of the game scene: its camera and canvas ("UIInGame"), the effect
// camera, the board mask's canvas, both layouts, the ad bomb and touch-to-skip buttons and the
// booster guide; and registers the templates it creates from ("ButtonBooster", the goal icon)
// and the lite tutorial popup.
class GameHud {
 public:
  static constexpr std::string_view TEMPLATE_COLLECT_BLOCK = "InGameUICollectBlock";
  // Art of the level background by window shape and hard level.
  static std::string_view BackgroundArt(bool portrait, bool hard);

  static void Register();
  static void Build(engine::Entity& sceneRoot, engine::Camera& mainCamera, engine::UiImage& background, GameMain& gm);
};

}  // namespace game
