#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "ingame_ui/EventWarnings.h"
#include "ui/framework/Popup.h"

namespace engine {
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class PartyTimeGauge;

// The warning between a quit or retry request and its execution while an event has progress at
// stake: the event blocks of this level, the party streak. Leave (close, the back key, the
// blocker) runs the pending exit, after one more warning when this level's blocks reach the
// block-collect step, and clears the streak; Stay goes back to the level.
class PopupBlockCollectQuit : public Popup {
 public:
  static constexpr int WARNINGS = EventWarnings::COUNT;
  static constexpr int WARNING_COLLECT = 0;
  static constexpr int WARNING_PARTY = 1;
  static constexpr int WARNING_BOTH = 2;
  static constexpr int WARNING_REWARD = 3;
  static constexpr float PartyTimeObjectY = 440;

  EventWarnings::Slots _objBlockDesc;
  engine::Ref<engine::Entity> _objBlockCollect;
  engine::Ref<engine::RectTransform> _retView;
  engine::Ref<engine::Text> _remainTimer;
  engine::Ref<engine::UiImage> _imgMissionBlock;
  engine::Ref<engine::UiImage> _imgCurrectBlock;
  engine::Ref<engine::UiImage> _imgCurrectBlock_2;
  engine::Ref<engine::UiImage> _imgReward;
  engine::Ref<engine::UiImage> _imgReward_2;
  engine::Ref<engine::Text> _txtRewardCnt;
  engine::Ref<engine::Text> _txtNextReward;
  engine::Ref<engine::Text> _txtCurrentCnt;
  engine::Ref<engine::Slider> _sldCollectEvent;
  engine::Ref<engine::Text> _txtRemainCnt;
  engine::Ref<engine::Text> _txtCurrentCnt_2;
  std::vector<engine::Ref<engine::Text>> _txtStep;
  std::vector<engine::Ref<engine::UiImage>> _imgParty;
  std::vector<engine::SpriteRef> _sprParty;
  engine::Ref<PartyTimeGauge> _partyGauge;
  bool _isClose = false;

  // isAchive: the party streak is at stake.
  void Init(bool isAchive);
  // This level's blocks reach the step's goal: the last warning pops in.
  bool IsGetReward();
  void OnEventClose() override;
  // Stay: back to the level, nothing run.
  void CloseEvent();
  // The warning shown, or -1.
  int ShownWarning() const;

 protected:
  void OnUpdate() override;
  void ShowWarning(int index, bool popIn);
  void SetBlockCollectFields();

 private:
  engine::Routine CloseNextFrame();
};

// The block-collect kind of the out-of-moves popup: the coin continue at the full price and the
// video continue, with the warnings of the quit warning. Nothing opens it yet.
class PopupBlockCollectOver : public PopupBlockCollectQuit {
 public:
  engine::Ref<engine::Entity> ObjButtonAD;

  void OnEventOK() override;
  void OnEventNegative() override { OnPressAD(); }
  void OnPressAD();
  void OnEventClose() override;
  bool IsGetRewardOver();
};

}  // namespace game
