#pragma once

#include "ingame_ui/InGameUIOrientationVariable.h"

namespace game {

// The wide layout: one main info panel beside the board and the booster bar as a column.
class InGameUIOrientationLandscape : public InGameUIOrientationVariable {
 public:
  engine::Ref<engine::Transform> AnchorBoardPosition;
  engine::Ref<engine::RectTransform> TweenValueMainInfo;
  float tweenValueMainInfoStartX = 0;

  void InitUITween() override;
  void ShowUITween() override;
  engine::Vec3 GetBoardPosition() const override;

 protected:
  void OnStart() override;
};

}  // namespace game
