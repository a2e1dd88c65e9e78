/*
 * Runs the level's shuffle from a booster button, either from stock or after buying on the spot. A
 * press goes through CheckEnableBoosterForShuffle, which starts UseShuffle when one is owned and
 * otherwise turns to OnPressBuyItem and Run, which end in the same routine. UseShuffle holds
 * usingBooster from its first line to its last, and that flag keeps an ordinary second press from
 * starting another shuffle. Since no cell is aimed at, the guide overlay is borrowed with its
 * text, icon and background switched off, and they must be switched on again afterwards.
 */
#include "pieces/boosters/BoosterShuffle.h"

#include "pieces/boosters/InGameUIBoosterUsingGuide.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/IRVManager.h"
#include "data/util/Utils.h"
#include "pieces/common/LevelLink.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr std::int32_t POPUP_CONNECTION_LOST = 16;
// Boosters earned by a coin purchase (the analytics' earned-by kind).
constexpr std::int32_t EARNED_BY_COINS = 13;

}  // namespace

void BoosterShuffle::Caching() {
  Booster::Caching();
  // The lookup runs only while priceObj is empty, so a later call does not hide a price that is
  // already showing.
  if (priceObj.Get() == nullptr) {
    engine::Transform* t = GetTransform().Find("Button_buy_bg");
    if (t != nullptr) {
      priceObj = &t->GetEntity();
      t->GetEntity().SetActive(false);
    }
    // PreBooster looks up the same two child names and keeps the other one, so each kind hides the
    // price set it does not use.
    if (engine::Transform* pre = GetTransform().Find("PriceSetForPreBooster")) pre->GetEntity().SetActive(false);
  }
}

void BoosterShuffle::ForceStart() {
  boosterType = BoosterType::Shuffle;
  Booster::ForceStart();
  Show(priceObj, true);
}

void BoosterShuffle::UseBooster(bool isTutorial) {
  if (CheckEnableBoosterForShuffle(isTutorial)) Booster::UseBooster(isTutorial);
}

// Returns true only when a shuffle from stock was started. The purchase path starts its own
// routine in Run and still returns false, so UseBooster then skips the base call.
bool BoosterShuffle::CheckEnableBoosterForShuffle(bool isTutorial) {
  // A tutorial press skips the turn, level and already-running checks, but still needs a booster
  // in stock or a purchase.
  if (!isTutorial) {
    const GameMain* gm = GameMain::main.Get();
    if (gm == nullptr || !gm->CanINextTurn() || LevelRefuses() || usingBooster) return false;
  }
  if (OwnedCount() > 0) {
    StartRoutine(UseShuffle());
    return true;
  }
  if (IRVManager::Instance().IsOnline()) {
    OnPressBuyItem();
  } else if (LevelLink::Get().openBoosterPopup) {
    LevelLink::Get().openBoosterPopup(POPUP_CONNECTION_LOST, boosterType);
  }
  return false;
}

void BoosterShuffle::OnPressBuyItem() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (player.Coin() < itemPrice) {
    if (LevelLink::Get().openPopupShopCoin) LevelLink::Get().openPopupShopCoin(false);
    return;
  }
  // Charged only once the booster is safely granted; a refused charge takes it back.
  Run();
  if (!player.DecreaseCoin(itemPrice)) {
    auto& count = player.BoosterCount[static_cast<std::size_t>(boosterType)];
    // The count stops at zero: with itemCount 1, a count of 3 becomes 2 and a count of 1 becomes
    // 0.
    count = count > itemCount ? count - itemCount : 0;
    player.SaveBoosterData();
  }
}

void BoosterShuffle::Run() {
  PlayerDataManager::Instance().IncreaseBoosterData(boosterType, itemCount, EARNED_BY_COINS);
  LevelLink::PlaySound(SFXIndex::Shuffle);
  StartRoutine(UseShuffle());
}

engine::Routine BoosterShuffle::UseShuffle() {
  usingBooster = true;
  UpdateTextBoosterCount();
  Show(selectEffect, true);
  ShowGuide(true);
  if (InGameUIBoosterUsingGuide* g = guide.Get()) {
    g->TurnOnOnlyOneBoosterUI(uiIndex);
    if (engine::Text* text = g->textGuide.Get()) text->text.clear();
    g->SetIconOff();
    g->SetBackGroundOff();
  }
  // Hidden after UpdateTextBoosterCount, which may have just shown it, so no price appears while
  // the shuffle runs.
  Show(priceObj, false);
  co_await Utils::WaitFor([] { return LevelLink::CanIWait(); }, 0.1f);
  // Looked up only after the wait, because the level may have changed while the routine was
  // suspended.
  if (GameMain* gm = GameMain::main.Get()) {
    gm->isPlaying = true;
    LevelLink::PlaySound(SFXIndex::Shuffle);
    co_await gm->ShuffleBooster();
  }
  CompleteUseBooster();
  Show(selectEffect, false);
  ShowGuide(false);
  if (InGameUIBoosterUsingGuide* g = guide.Get()) {
    // The cell boosters set only the icon's sprite, so an icon or background left off here would
    // stay off for them on a shared guide.
    g->SetIconOn();
    g->SetBackGroundOn();
  }
  UpdateTextBoosterCount();
  if (ControlAssistant* control = ControlAssistant::main.Get()) control->ReleasePressedChip();
  onSelect = false;
  usingBooster = false;
}

void BoosterShuffle::UpdateTextBoosterCount() {
  Booster::UpdateTextBoosterCount();
  const bool owned = OwnedCount() > 0;
  Show(priceObj, !owned);
  Show(buttonNumberObj, owned);
  Show(buttonBuy, false);
}

void BoosterShuffle::CancelBooster() {
  Booster::CancelBooster();
  if (ControlAssistant* control = ControlAssistant::main.Get()) control->ReleasePressedChip();
  onSelect = false;
  Show(selectEffect, false);
  ShowGuide(false);
}

}  // namespace game
