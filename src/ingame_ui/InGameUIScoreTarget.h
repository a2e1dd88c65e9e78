#pragma once

#include <vector>

#include "data/player/ServerItemIndex.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class SpriteRenderer;
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The next score target of a level with its reward item; it moves on as targets are reached.
class InGameUIScoreTarget : public engine::Component {
 public:
  engine::Ref<engine::UiImage> ImageRewardItemTarget;
  std::vector<ServerItemIndex> itemIndex;
  int reachedTargetPointIndex = 0;
  std::vector<int> scoreTargetPoint;
  engine::Ref<engine::Text> TextTargetScore;

  void SetData(std::vector<int> starPoint, std::vector<ServerItemIndex> bonusRewardItemIndex);
  void UpdateScore(int score);
  void ChangeTarget(int targetPointIndex);
};

// A current and a maximum number drawn with digit sprites (index k shows k + 1).
class InGameTextDepth : public engine::Component {
 public:
  std::vector<engine::SpriteRef> SpritesNumberFont;
  engine::Ref<engine::SpriteRenderer> SRCurrentNumber;
  engine::Ref<engine::SpriteRenderer> SRMaxNumber;

  // A number without a digit sprite changes nothing.
  void SetNumber(int currentNumber, int maxNumber);
};

}  // namespace game
