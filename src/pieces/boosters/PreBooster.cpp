/*
 * Lets the player choose a pre-booster before the level. A press toggles the choice when one is
 * owned; otherwise it first obtains one by rewarded video or coins, and then toggles. The choice
 * lives in the player data's mark and run flags, which are written together, while onSelect
 * mirrors it on the button. Marking takes nothing from the stock, so the same item can be marked
 * and unmarked freely.
 */
#include "pieces/boosters/PreBooster.h"

#include <string>

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "pieces/common/LevelLink.h"
#include "play/SFXIndex.h"

namespace game {

namespace {

bool InFlags(const std::vector<bool>& flags, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < flags.size();
}

}  // namespace

void PreBooster::OnStart() {
  // Needed before Refresh, which reads the stored choice at this index.
  preBoosterIndex = PlayerDataManager::GetPreBoosterIndex(boosterType);
  Booster::ForceStart();
  Caching();
  if (engine::Entity* price = priceObj.Get()) {
    price->SetActive(false);
    if (engine::Transform* t = price->GetTransform().Find("Text")) {
      if (auto* text = t->GetEntity().GetComponent<engine::Text>()) text->text = std::to_string(PriceCoin);
    }
  }
  Refresh();
}

void PreBooster::Caching() {
  Booster::Caching();
  if (priceObj.Get() == nullptr) {
    if (engine::Transform* bg = GetTransform().Find("Button_buy_bg")) bg->GetEntity().SetActive(false);
    if (engine::Transform* set = GetTransform().Find("PriceSetForPreBooster")) {
      set->GetEntity().SetActive(false);
      priceObj = &set->GetEntity();
    }
  }
}

// The level limit is inclusive: with AD_REWARD_LEVEL at 10, a player on level 10 qualifies. A
// button without an ad object never does.
bool PreBooster::AdEligible() const {
  const PlayerDataManager& player = PlayerDataManager::Instance();
  const ServerDataTable& table = ServerDataTable::Instance();
  return !player.IsPayUser() && adBtn.Get() != nullptr && table.AD_REWARD_INGAMEITEM_ONOFF == 1 &&
         player.CurrentLevelNo >= table.AD_REWARD_LEVEL;
}

void PreBooster::Refresh() {
  const PlayerDataManager& player = PlayerDataManager::Instance();
  // A stored mark counts only while the item is still owned, so a choice whose stock has run out
  // shows as unselected.
  if (InFlags(player.markPreBooster, preBoosterIndex) && player.markPreBooster[static_cast<std::size_t>(preBoosterIndex)] &&
      OwnedCount() > 0) {
    MarkBooster();
  } else {
    // true changes only the button's look and leaves both stored flags as they were.
    UnMarkBooster(true);
  }
}

void PreBooster::UseBooster(bool /*isTutorial*/) {
  if (IsLocked()) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (OwnedCount() > 0) {
    Toggle();
    return;
  }
  if (AdEligible()) {
    // The video ends later, when the popup may already be closed; the Ref lets the callback find
    // out whether this button still exists.
    const engine::Ref<PreBooster> self(this);
    if (LevelLink::Get().preBoosterAdFunnel) LevelLink::Get().preBoosterAdFunnel(AD_FUNNEL_CLICKED);
    if (LevelLink::Get().showRewardAVIAd) {
      LevelLink::Get().showRewardAVIAd([self](bool rewarded) {
        if (PreBooster* p = self.Get()) p->OnRewardedVideo(rewarded);
      });
    }
    // An eligible player is not charged on this press, even if no ad handler is set.
    return;
  }
  // Kept for the purchase report, which takes the balance on both sides of the charge, such as 10
  // and 7 at a price of 3.
  const std::int32_t before = player.Coin();
  if (before < PriceCoin) {
    if (LevelLink::Get().openPopupShopCoin) LevelLink::Get().openPopupShopCoin(true);
    return;
  }
  // A refused charge leaves before the stock is touched.
  if (!player.DecreaseCoin(PriceCoin)) return;
  ++player.BoosterCount[static_cast<std::size_t>(boosterType)];
  player.SaveBoosterData();
  if (LevelLink::Get().preBoosterPurchased) {
    LevelLink::Get().preBoosterPurchased(boosterType, PriceCoin, before, player.Coin());
  }
  Toggle();
}

void PreBooster::OnRewardedVideo(bool rewarded) {
  // A video without a reward changes neither stock nor selection.
  if (!rewarded) return;
  if (LevelLink::Get().preBoosterAdFunnel) LevelLink::Get().preBoosterAdFunnel(AD_FUNNEL_COMPLETED);
  PlayerDataManager& player = PlayerDataManager::Instance();
  ++player.BoosterCount[static_cast<std::size_t>(boosterType)];
  player.SaveBoosterData();
  Toggle();
}

void PreBooster::Toggle() {
  if (onSelect) {
    UnMarkBooster(false);
  } else {
    LevelLink::PlaySound(SFXIndex::GameItemButtonClickCandyBomb);
    MarkBooster();
  }
}

void PreBooster::MarkBooster() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Both flags are written or neither, so they cannot differ because one list is too short.
  if (InFlags(player.markPreBooster, preBoosterIndex) && InFlags(player.runPreBooster, preBoosterIndex)) {
    player.runPreBooster[static_cast<std::size_t>(preBoosterIndex)] = true;
    player.markPreBooster[static_cast<std::size_t>(preBoosterIndex)] = true;
  }
  Show(selectEffect, true);
  onSelect = true;
  Show(adBtn, false);
  Show(buttonBuy, false);
  Show(buttonNumberObj, false);
  // Has to come after onSelect is set, because the count badge is shown or hidden by it.
  UpdateTextBoosterCount();
}

void PreBooster::UnMarkBooster(bool isOnDisable) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!isOnDisable && InFlags(player.markPreBooster, preBoosterIndex) && InFlags(player.runPreBooster, preBoosterIndex)) {
    player.runPreBooster[static_cast<std::size_t>(preBoosterIndex)] = false;
    player.markPreBooster[static_cast<std::size_t>(preBoosterIndex)] = false;
  }
  Show(selectEffect, false);
  onSelect = false;
  if (OwnedCount() > 0) Show(buttonNumberObj, true);
  UpdateTextBoosterCount();
}

void PreBooster::UpdateTextBoosterCount() {
  Booster::UpdateTextBoosterCount();
  if (OwnedCount() > 0) {
    Show(priceObj, false);
    Show(buttonNumberObj, !onSelect);
  } else {
    // With nothing owned, an eligible player is offered the video and anyone else the coin price.
    Show(AdEligible() ? adBtn : priceObj, true);
    Show(buttonNumberObj, false);
  }
  Show(buttonBuy, false);
}

void PreBooster::UpdatTextBoosterCountZero() {
  Booster::UpdatTextBoosterCountZero();
  Show(priceObj, false);
  Show(adBtn, false);
}

}  // namespace game
