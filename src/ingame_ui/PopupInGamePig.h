#pragma once

#include <array>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class PartyTimeGauge;

// The short show after a first clear: the coins of this level drop into the piggy bank, the pig
// shakes, a coin pops in, and the popup closes by itself about 4.1 s after it opened, running the
// close action its opener chose (the clear popup, or the bank first when the pig has just become
// full). The player cannot close it.
class PopupInGamePig : public Popup {
 public:
  static constexpr float EFFECT_DELAY = 0.1f;
  static constexpr float EFFECT_HOLD = 2.0f;
  static constexpr float COIN_POP = 1.0f;
  static constexpr float CLOSE_WAIT = 2.0f;
  static constexpr float COUNT_DELAY = 0.3f;
  static constexpr float COUNT_SECONDS = 0.7f;
  static constexpr int SHAKES = 8;
  static constexpr float SHAKE_SECONDS = 0.1f;
  static constexpr float PartyTimeObjectY = 390;
  static constexpr float PartyTimeObjectDefaultY = 760;

  engine::Ref<engine::Text> _txtCurrentCoin;
  engine::Ref<engine::Entity> _goCoin;
  engine::Ref<engine::Text> _txtGetCoin;
  std::array<engine::Ref<engine::Entity>, 2> _goPig;
  std::array<engine::Ref<engine::Entity>, 2> _goEffect;
  engine::Ref<engine::Entity> _btnClose;
  engine::Tween _seq;
  int _preCoin = 0;
  int _getCoin = 0;
  engine::Ref<PartyTimeGauge> _partyGauge;

  void Init(int getCoin, int preCoin);
  void SetCoin();
  // The party step gauge above the pig while party time shows its icon; the step this level
  // leads to is only shown, never saved here.
  void CheckPostionViewMain();
  void MoveParyTimeGauge();
  void OnEventOK() override {}
  // The player has no way out; the popup's own end closes it.
  void OnEventClose() override {}

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine EndEffectAction();
  engine::Routine CloseRoutine();
  engine::Routine TweenEffect();
  void CloseCommon();
};

}  // namespace game
