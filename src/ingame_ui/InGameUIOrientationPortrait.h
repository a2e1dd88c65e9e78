#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "ingame_ui/InGameUIOrientationVariable.h"

namespace game {

// The upright layout: separate score, goal, level and move panels over the board and the booster
// bar under it.
class InGameUIOrientationPortrait : public InGameUIOrientationVariable {
 public:
  engine::Ref<engine::Transform> AnchorBoardPositionTop;
  engine::Ref<engine::Transform> AnchorBoardPositionBottom;
  engine::Ref<engine::Entity> ObjBonusLevelRewardBox;
  engine::Ref<engine::RectTransform> TweenValueScoreInfo;
  engine::Ref<engine::RectTransform> TweenValueCollectInfo;
  engine::Ref<engine::RectTransform> TweenValueLevelInfo;
  engine::Ref<engine::RectTransform> TweenValueMoveInfo;
  float tweenValueScoreInfoStartX = 0;
  float tweenValueCollectInfoStartX = 0;
  float tweenValueLevelInfoStartX = 0;
  float tweenValueMoveInfoStartY = 0;
  std::vector<engine::Ref<engine::UiImage>> _imgHardMode;
  std::vector<engine::SpriteRef> _sprHardMode;

  void InitUITween() override;
  void ShowUITween() override;
  engine::Vec3 GetBoardPosition() const override;
  // Hard levels (every tenth) show their own panel pictures.
  void Init();

 protected:
  void OnStart() override;
};

}  // namespace game
