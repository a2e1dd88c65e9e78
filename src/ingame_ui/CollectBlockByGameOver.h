#pragma once

#include <string>

#include "board/model/CollectBlockType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// A goal line of the game-over, quit and restart popups: the icon with what is left and the total.
class CollectBlockByGameOver : public engine::Component {
 public:
  // The line as the popups word it: the remaining count in red, a slash and the total.
  static constexpr std::string_view LINE_FORMAT = "<color=#ff0000ff>{0}</color>/{1}";

  engine::Ref<engine::UiImage> ImageTarget;
  engine::Ref<engine::Entity> ObjCheck;
  // Holds the line with its colour tag. The engine's text reads no tags, so the red count is
  // drawn by `TextRemainCount` and this text draws the rest ("/total").
  engine::Ref<engine::Text> TextTargetCount;
  engine::Ref<engine::Text> TextRemainCount;
  engine::Ref<engine::Text> TextTreasureHeader;
  // Keep the icon's size and scale from the scene.
  bool isSize = false;
  // The line's text with its tag, as the popups word it.
  std::string lineText;

  void SetData(CollectBlockType _collectType, int remainCount, int targetCount, engine::SpriteRef _targetSprite);
  void UpdateTargetCount(int _remainCount, int _targetCount);
  void SetDataForTreasure(int remainCount, int targetCount);
};

// The bare goal icon of the level-start banner.
class CollectBlockOnlyIcon : public engine::Component {
 public:
  engine::Ref<engine::UiImage> ImageTarget;

  void SetData(CollectBlockType _collectType, engine::SpriteRef _targetSprite);
};

}  // namespace game
