#pragma once

#include "engine/core/Object.h"
#include "ui/framework/Popup.h"

namespace engine {
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The lobby's entry to the block-collect event: the current goal and its reward, the progress and
// the time left in the period (or, between periods, until the next one behind a cover). OK
// starts the current level.
class PopupBlockCollectStart : public Popup {
 public:
  engine::Ref<engine::Slider> _sldCollectEvent;
  engine::Ref<engine::UiImage> _imgCurrectBlock;
  engine::Ref<engine::UiImage> _imgReward;
  engine::Ref<engine::Text> _txtRewardCnt;
  engine::Ref<engine::Text> _txtCurrentCnt;
  engine::Ref<engine::Text> _remainTimer;
  engine::Ref<engine::Entity> _objGameWait;

  void SetCollectEvent();
  void CheckBlockRemainTimer();

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
