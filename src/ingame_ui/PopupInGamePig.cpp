/*
 * Plays a timed show that needs no input: the level's coin number counts down to zero, the pig
 * shakes, a coin pops in and the popup closes itself. Init fills the texts and starts two routines
 * side by side, EndEffectAction for the effect, the pop and the close, and TweenEffect for the
 * count and the shakes. OnStart separately brings in the party gauge when there is one to show.
 */
#include "ingame_ui/PopupInGamePig.h"

#include <cmath>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/PartyTimeGauge.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"
#include "ingame_ui/LevelPartyGauge.h"
#include "play/SFXIndex.h"
#include "ui/framework/SoundSFX.h"

namespace game {

namespace {

constexpr const char* GREEN = "#17D200";
constexpr const char* RED = "#C80000";
// Both delays run from the moment MoveParyTimeGauge makes the tweens: the gauge is up at 0.7 s,
// starts down at 2.6 s and is away at 2.9 s.
constexpr float GAUGE_RISE_DELAY = 0.5f;
constexpr float GAUGE_RISE = 0.2f;
constexpr float GAUGE_FALL_DELAY = 2.6f;
constexpr float GAUGE_FALL = 0.3f;

void Show(const engine::Ref<engine::Entity>& obj, bool shown) {
  if (engine::Entity* e = obj.Get()) e->SetActive(shown);
}

}  // namespace

void PopupInGamePig::Init(int getCoin, int preCoin) {
  _getCoin = getCoin;
  _preCoin = preCoin;
  Show(_btnClose, false);
  Show(_goCoin, false);
  if (engine::Text* t = _txtGetCoin.Get()) t->text = std::to_string(getCoin);
  SetCoin();
  // The swap has to come before TweenEffect starts, because that routine shakes whichever pig is
  // active.
  if (preCoin >= PlayerDataManager::MAX_PIG_COIN) {
    Show(_goPig[0], false);
    Show(_goPig[1], true);
  }
  for (const auto& effect : _goEffect) Show(effect, false);
  StartRoutine(EndEffectAction());
  StartRoutine(TweenEffect());
}

void PopupInGamePig::SetCoin() {
  engine::Text* t = _txtCurrentCoin.Get();
  if (t == nullptr) return;
  // A pig that fills with this level's coins still shows its number; FULL is for one that was
  // full before.
  t->text = _preCoin < PlayerDataManager::MAX_PIG_COIN ? std::to_string(PlayerDataManager::Instance().getPigCoin())
                                                        : std::string("FULL");
}

void PopupInGamePig::OnStart() {
  Popup::OnStart();
  CheckPostionViewMain();
}

engine::Routine PopupInGamePig::EndEffectAction() {
  co_await engine::Seconds{EFFECT_DELAY};
  Show(_goEffect[_preCoin >= PlayerDataManager::MAX_PIG_COIN ? 1 : 0], true);
  co_await engine::Seconds{EFFECT_HOLD};
  if (engine::Entity* coin = _goCoin.Get()) {
    coin->SetActive(true);
    // Scaled to nothing first, so that the tween to 1 is seen as a pop.
    coin->GetTransform().SetLocalScale({0, 0, 0});
    if (_seq.Valid() && _seq.IsActive()) {
      _seq.Restart();
    } else {
      _seq = engine::tw::Scale(coin->GetTransform(), 1.0f, COIN_POP).SetEase(engine::Ease::OutBounce).SetKeepAlive();
    }
  }
  // The close is counted from the pop's start, not its end: 0.1 + 2 + 2 s in all.
  StartRoutine(CloseRoutine());
}

engine::Routine PopupInGamePig::CloseRoutine() {
  // This runs before the wait, so where the check holds the gauge is released two seconds before
  // the popup closes.
  if (QBTimer::Instance().CheckBlockCollect()) CloseCommon();
  co_await engine::Seconds{CLOSE_WAIT};
  // The base version is named outright: this class's own OnEventClose is empty and would leave the
  // popup open.
  Popup::OnEventClose();
}

void PopupInGamePig::CloseCommon() { LevelPartyGauge::Release(_partyGauge); }

engine::Routine PopupInGamePig::TweenEffect() {
  engine::Entity* target = _goPig[0].Get() != nullptr && _goPig[0]->IsActive() ? _goPig[0].Get() : _goPig[1].Get();
  const engine::Ref<engine::Entity> pig(target);
  if (engine::Text* label = _txtGetCoin.Get()) {
    const engine::Ref<engine::Text> ref(label);
    // Runs from the level's coins to 0 between 0.3 s and 1.0 s. The cast drops the fraction, so
    // 11.4 shows as 11.
    engine::tw::Value(static_cast<float>(_getCoin), 0.0f, COUNT_SECONDS,
                      [ref](float v) {
                        if (engine::Text* t = ref.Get()) t->text = std::to_string(static_cast<int>(v));
                      },
                      label)
        .SetDelay(COUNT_DELAY)
        .SetUnscaled();
  }
  co_await engine::Seconds{COUNT_DELAY + COUNT_SECONDS};
  for (int i = 0; i < SHAKES; ++i) {
    if (engine::Entity* e = pig.Get()) {
      engine::tw::PunchScale(e->GetTransform(), {0.15f, 0.15f, 0.15f}, SHAKE_SECONDS, 1, 1).OnComplete([pig] {
        // Each punch lasts as long as the wait between punches; putting the scale back to exactly
        // 1 keeps eight of them from adding up.
        if (engine::Entity* p = pig.Get()) p->GetTransform().SetLocalScale({1, 1, 1});
      });
    }
    SoundSFX::Play(SFXIndex::GetCoinEnd);
    co_await engine::Seconds{SHAKE_SECONDS};
  }
}

void PopupInGamePig::CheckPostionViewMain() {
  const UserLocalPartyTime* state = LevelPartyGauge::State();
  if (!LevelPartyGauge::Shown() || state == nullptr) return;
  PartyTimeGauge* gauge = LevelPartyGauge::Place(GetEntity(), PartyTimeObjectDefaultY);
  if (gauge == nullptr) return;
  _partyGauge = gauge;
  gauge->Attack(state->AchievementGoalCount, GREEN, false);
  MoveParyTimeGauge();
}

void PopupInGamePig::MoveParyTimeGauge() {
  PartyTimeGauge* gauge = _partyGauge.Get();
  const UserLocalPartyTime* state = LevelPartyGauge::State();
  if (gauge == nullptr || state == nullptr) return;
  gauge->GetEntity().SetActive(true);
  const int current = state->AchievementGoalCount;
  const int played = MapData::main ? MapData::main->gid : 0;
  const int next = LevelPartyGauge::NextStep(current, played, PlayerDataManager::Instance().CurrentLevelNo);
  const engine::Ref<PartyTimeGauge> ref(gauge);
  engine::Transform& t = gauge->GetTransform();
  // Both tweens move the same local y. They don't fight, as this one ends at 0.5 + 0.2 = 0.7 s,
  // long before the fall begins. The new step is shown only once the gauge has arrived, in red if
  // it is lower than the current one.
  engine::tw::LocalMoveY(t, PartyTimeObjectY, GAUGE_RISE).SetDelay(GAUGE_RISE_DELAY).OnComplete([ref, current, next] {
    if (PartyTimeGauge* g = ref.Get()) g->Attack(current, next, next < current ? RED : GREEN);
  });
  engine::tw::LocalMoveY(t, PartyTimeObjectDefaultY, GAUGE_FALL).SetDelay(GAUGE_FALL_DELAY);
}

void PopupInGamePig::OnDestroy() {
  // The coin pop was kept for replays; it ends with the popup.
  if (_seq.Valid()) _seq.Kill();
  Popup::OnDestroy();
}

}  // namespace game
