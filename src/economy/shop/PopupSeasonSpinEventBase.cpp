/*
 * Runs a discount wheel whose result sets the coin price of one item pack. Opening picks the wheel
 * and pack from the yearly flag and the coin balance; a spin charges its cost, locks the controls
 * and hands the drawn segment to a routine that reprices the pack and unlocks them. Buying charges
 * the current price, grants the contents and closes once the coin effect ends, while a balance
 * that is too low leads to the season's packs or the coin shop. The enableButton flag keeps spins
 * and purchases from overlapping.
 */
#include "economy/shop/PopupSeasonSpinEventBase.h"

#include <algorithm>
#include <string>

#include "board/model/MapData.h"
#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/util/Utils.h"
#include "economy/shop/SeasonSpinEventData.h"
#include "economy/shop/SpinWheel.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

using Event = SeasonSpinEventData::SeasonSpinEvent;

// The level reported to analytics, or -1 when no map is loaded.
int LevelOfMap() { return MapData::main ? MapData::main->gid : -1; }

std::string Off(int discount) { return std::to_string(discount) + "% off"; }

bool IsSeasonWheel(PopupType type) {
  return type == PopupType::PopupSeansonSpinEventBlackFriday || type == PopupType::PopupSeansonSpinEventChristmas ||
         type == PopupType::PopupSeansonSpinEventValentine;
}

void Show(const engine::Ref<engine::Entity>& e, bool shown) {
  if (engine::Entity* entity = e.Get()) entity->SetActive(shown);
}

// The first of the season's two booster packs not bought yet, with the coin shop after it.
bool OpenFirstUnboughtPack(const char* firstKey, PopupType first, const char* secondKey, PopupType second) {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  PopupType pack = PopupType::PopupNone;
  // The second pack is considered only once the first one's key is nonzero, so the two are offered
  // in order.
  if (plain.GetInt(firstKey, 0) == 0) {
    pack = first;
  } else if (plain.GetInt(secondKey, 0) == 0) {
    pack = second;
  } else {
    return false;
  }
  PopupManager::Instance().Open(
      pack, true, [] { PopupSeasonSpinEventBase::OpenCoinShop(); }, {}, {}, false, false, false, true, false, true);
  return true;
}

}  // namespace

bool PopupSeasonSpinEventBase::CheckOpenChristmasPackage() {
  return OpenFirstUnboughtPack("BuyBoosterV2ChristmasPack_1", PopupType::PopupBoosterChristmasPack1,
                               "BuyBoosterV2ChristmasPack_2", PopupType::PopupBoosterChristmasPack2);
}

bool PopupSeasonSpinEventBase::CheckOpenValentinePackage() {
  return OpenFirstUnboughtPack("BuyBoosterV2ValentinePack_1", PopupType::PopupBoosterValentinePack1,
                               "BuyBoosterV2ValentinePack_2", PopupType::PopupBoosterValentinePack2);
}

void PopupSeasonSpinEventBase::OpenCoinShop() {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  // Set before the popup opens, so the category is already in the shared box when the shop starts.
  box.coinCategory = coinCategory;
  PopupType shop = PopupType::PopupShopCoin;
  if (PlayerDataManager::Instance().EnabledDoubleShopCoin) {
    box.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    shop = PopupType::PopupCoinDoubleShop;
  }
  PopupManager::Instance().Open(
      shop, true, [] { UIManager::Instance().OffPopupShopCoin(); }, {}, {}, false, false, false, true, false, true);
}

int PopupSeasonSpinEventBase::DiscountedPrice(int saleCoin, int discount) {
  const float rate = static_cast<float>(100 - discount) / 100.0f;
  // The cast drops the fraction: a price of 5 at 50% off gives 2.5 and so costs 2. A discount of
  // 100 gives 0.
  return static_cast<int>(rate * static_cast<float>(saleCoin));
}

// Takes the first pack that gives strictly more coins than the player has, so the list must rise
// by rewardCoin. With packs of 5, 10 and 15 coins, a balance of 10 picks index 2. A balance no
// pack exceeds gets the last one, and an empty list gives 0, which the caller must not use as an
// index.
int PopupSeasonSpinEventBase::PackIndexFor(const std::vector<SpinDiscountItemData>& packs, int coins) {
  for (std::size_t i = 0; i < packs.size(); ++i) {
    if (packs[i].rewardCoin > coins) return static_cast<int>(i);
  }
  return packs.empty() ? 0 : static_cast<int>(packs.size()) - 1;
}

std::string PopupSeasonSpinEventBase::SpinFlagKey(const std::string& eventName) {
  // The year is read at each call, so a new year leads to a new key that starts out unset, and the
  // first-time offer returns without any reset.
  return eventName + std::to_string(engine::DateTime::Now().Year());
}

bool PopupSeasonSpinEventBase::SpunThisYear() const {
  return PlayerStores::Current().Secure().GetBool(SpinFlagKey(eventName), false);
}

void PopupSeasonSpinEventBase::SetSpinFlag() {
  const std::string key = SpinFlagKey(eventName);
  PlayerStores::Current().Secure().SetBool(key, true);
  // The same key also goes into the player's server sync entries, beside the local flag.
  PlayerDataManager::Instance().dicSyncToServerEtc[key] = 1;
}

void PopupSeasonSpinEventBase::OnStart() {
  eventEndDateTime = SeasonSpinEventData::GetPeriodEndDateTime(SeasonSpinEventData::GetCurrentEvent());
  const double hoursLeft = eventEndDateTime.SecondsSince(engine::DateTime::Now()) / 3600.0;
  // The time panel appears only in the last 24 hours: 23.5 hours left shows it, 30 hides it.
  Show(objRemainTime, hoursLeft <= REMAIN_PANEL_HOURS);
  Show(buttonFreeSpin, true);
  Show(buttonCoinSpin, false);
  // The close button stays hidden until the first spin has its result.
  Show(buttonClose, false);
  Show(objDiscount, false);

  const int coins = PlayerDataManager::Instance().Coin();
  // The year's first visit gets a fixed wheel and pack whatever the balance. Either a finished
  // spin or a purchase sets the flag that ends this.
  if (!SpunThisYear()) {
    spinItemData = spinItemDataFirst();
    spinRewardItemData = spinDiscountItemDataFirst();
    rewardItemIndex = 0;
  } else {
    // A balance of exactly 50 already uses the over-50 wheel.
    spinItemData = coins >= RICH_COINS ? spinItemDataOver50Coin() : spinItemDataUnder50Coin();
    const std::vector<SpinDiscountItemData>& packs = spinDiscountItemData();
    rewardItemIndex = PackIndexFor(packs, coins);
    if (!packs.empty()) spinRewardItemData = packs[static_cast<std::size_t>(rewardItemIndex)];
  }
  // Stops at the shorter of labels and segments, so a table of another size can't index past
  // either.
  for (std::size_t k = 0; k < textSegments.size() && k < spinItemData.size(); ++k) {
    if (engine::Text* label = textSegments[k].Get()) label->text = Off(spinItemData[k].discount);
  }
  if (engine::Text* coin = textRewardCoin.Get()) coin->text = "x" + std::to_string(spinRewardItemData.rewardCoin);
  UIManager& ui = UIManager::Instance();
  for (std::size_t i = 0; i < textRewardItems.size() && i < spinRewardItemData.rewardItemDatas.size(); ++i) {
    const RewardItemData& item = spinRewardItemData.rewardItemDatas[i];
    engine::Text* label = textRewardItems[i].Get();
    if (item.value == 0) {
      // An item with value 0 isn't part of the pack, so the label's parent is hidden rather than
      // showing "x0".
      if (label != nullptr && label->GetEntity().Parent() != nullptr) label->GetEntity().Parent()->SetActive(false);
      continue;
    }
    if (engine::UiImage* icon = imageRewardItems[i].Get()) {
      icon->sprite = ui.GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(item.item_index));
    }
    if (label != nullptr) label->text = "x" + std::to_string(item.value);
  }
  // Until a spin lowers it, the pack sells at its full price, so both price labels start out
  // equal.
  saleItemPackCoinPrice = spinRewardItemData.saleCoin;
  if (engine::Text* full = textFullPrice.Get()) full->text = std::to_string(spinRewardItemData.saleCoin);
  if (engine::Text* sale = textSalePrice.Get()) sale->text = std::to_string(spinRewardItemData.saleCoin);
  Popup::OnStart();
}

void PopupSeasonSpinEventBase::OnUpdate() {
  // Held at zero once the event has ended, so the countdown never turns negative.
  const double left = std::max(0.0, eventEndDateTime.SecondsSince(engine::DateTime::Now()));
  if (engine::Text* remain = textRemainTime.Get()) remain->text = Utils::GetTimeFormat(static_cast<int>(left));
  if (engine::RectTransform* back = rectBackground.Get()) {
    const bool portrait = engine::Screen::Height() >= engine::Screen::Width();
    // Redone every frame to follow a rotation of the screen. Portrait moves the left edge to -100
    // and the right edge to 100, landscape puts both at 0, and the vertical offsets are kept.
    const float side = portrait ? PORTRAIT_WIDENING : 0;
    back->SetOffsetMin({-side, back->OffsetMin().y});
    back->SetOffsetMax({side, back->OffsetMax().y});
  }
  if (Popup* top = PopupManager::Instance().CurrentPopup.Get(); top != nullptr && IsSeasonWheel(top->m_PopupType)) {
    // Repeated while a season wheel is the top popup; OnEventClose switches the layer back.
    UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  }
}

void PopupSeasonSpinEventBase::OnPressSpin() {
  if (!enableButton) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  // The free spin belongs to this opening of the popup, not to the year: retryCount starts at 0
  // with each new popup object.
  if (retryCount == 0) {
    spinByCoin = false;
  } else {
    spinByCoin = true;
    // Leaves before anything is locked, so the player can come back from the shop and press again.
    if (player.Coin() < retryCoinValue) {
      AppEventManager::m_TempBox().coinCategory = coinCategory;
      PopupManager::Instance().OpenPopupShopCoin();
      return;
    }
    // Checked above, so the balance stays whole.
    (void)player.DecreaseCoin(retryCoinValue);
    const int after = player.Coin();
    // The balance before the charge is rebuilt from the one after it: paying 2 and ending at 8
    // reports 10 and 8.
    AppEventManager::Instance().SendAppEventCoinConsumed(retryCoinValue, -1, after + retryCoinValue, after,
                                                         coinCategory, "Daily spin", 0);
  }
  PopupManager& popups = PopupManager::Instance();
  popups.DisableBackCloseEvent();
  // Back is blocked while the wheel turns, so the popup can't be left between the charge and the
  // result; SpinResult lifts the block.
  if (Popup* top = popups.CurrentPopup.Get()) top->DisableBackKey = true;
  Show(buttonClose, false);
  enableButton = false;
  SpinWheel* wheel = spinner.Get();
  if (wheel == nullptr) return;
  const engine::Ref<PopupSeasonSpinEventBase> self(this);
  wheel->Spin(
      duration, numOfRotation,
      [self] {
        PopupSeasonSpinEventBase* popup = self.Get();
        if (popup == nullptr) return 0;
        std::vector<int> weights;
        for (const SpinItemData& s : popup->spinItemData) weights.push_back(s.prob);
        // A negative draw falls back to segment 0, so the index is usable in spinItemData later
        // on.
        popup->selectedRewardItemDataIndex = std::max(0, SpinWheel::DrawSegment(weights));
        return popup->selectedRewardItemDataIndex;
      },
      [self](int segment) {
        if (PopupSeasonSpinEventBase* popup = self.Get()) popup->StartRoutine(popup->SpinResult(segment));
      });
}

// Applies the drawn discount in a fixed order: report, yearly flag, subclass effect, new price,
// next spin's cost, unlock. The segment must be a valid index into spinItemData.
engine::Routine PopupSeasonSpinEventBase::SpinResult(int segment) {
  co_await engine::Seconds{RESULT_WAIT};
  const int discount = spinItemData[static_cast<std::size_t>(segment)].discount;
  // Sent before retryCount goes up, so the free spin is reported as 0 and the first paid one as 1.
  AppEventManager::Instance().SendAppEventSeansonSpinEventCollected(eventName, LevelOfMap(), retryCount, segment,
                                                                    std::to_string(discount) + "% SALE");
  // Set before the effect is awaited, so the spin counts for the year even if the popup goes away
  // during it.
  SetSpinFlag();
  co_await waitSpinResultEffect(discount);
  // Starts from the full price each time, so discounts replace each other and don't add up. For a
  // 50-coin pack, 40% off gives 30, and a later 20% off raises it to 40.
  saleItemPackCoinPrice = DiscountedPrice(spinRewardItemData.saleCoin, discount);
  if (engine::Text* sale = textSalePrice.Get()) sale->text = std::to_string(saleItemPackCoinPrice);
  Show(objDiscount, true);
  Show(buttonFreeSpin, false);
  Show(buttonCoinSpin, true);
  Show(buttonClose, true);
  retryCount += 1;
  // Paid spins cost 1, 2, 3, 4 and 5 coins, then stay at 5.
  retryCoinValue = std::min(retryCount, MAX_RETRY_COIN);
  if (engine::Text* cost = textCoinSpin.Get()) cost->text = "x" + std::to_string(retryCoinValue);
  enableButton = true;
  if (engine::Text* description = textDescription.Get()) {
    description->text = LocalizingStringManager::Instance().GetLangValue("SEASON_SPIN_EVENT_DESC_RETRY");
  }
  if (Popup* top = PopupManager::Instance().CurrentPopup.Get()) top->DisableBackKey = false;
}

void PopupSeasonSpinEventBase::OnPressBuyItem() {
  if (!enableButton) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  // An exact balance is enough, and a price of 0 after a 100% discount passes even with no coins.
  if (player.Coin() >= saleItemPackCoinPrice) {
    SetSpinFlag();
    const int level = LevelOfMap();
    const int before = player.Coin();
    (void)player.DecreaseCoin(saleItemPackCoinPrice);
    // Sent before the pack's own coins are added, so the reported balances differ by the price
    // alone. The pack number counts from 1.
    AppEventManager::Instance().SendAppEventCoinConsumed(saleItemPackCoinPrice, level, before, player.Coin(),
                                                         coinCategory, "CommonEventPack", rewardItemIndex + 1);
    player.IncreaseCoin(spinRewardItemData.rewardCoin);
    const auto earnedBy = static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::CommonEventPack);
    for (const RewardItemData& item : spinRewardItemData.rewardItemDatas) {
      player.RewardServerItem(static_cast<ServerItemIndex>(item.item_index), item.value, earnedBy, level, false);
    }
    // No second buy while the coins fly.
    enableButton = false;
    UIManager::holdOnUpdateCoin = true;
    // The coins fly from the parent of the reward label, or from the popup itself when there is no
    // such parent.
    engine::Transform* from = &GetTransform();
    if (engine::Text* coin = textRewardCoin.Get(); coin != nullptr && coin->GetTransform().Parent() != nullptr) {
      from = coin->GetTransform().Parent();
    }
    const engine::Ref<PopupSeasonSpinEventBase> self(this);
    UIManager::Instance().ShowGetCoinEffect(
        from, {0, 0},
        [self] {
          PopupSeasonSpinEventBase* popup = self.Get();
          // Goes through the virtual close, unlike a direct base call, so closed_ is set and the
          // currency layer restored. Another popup on top prevents it.
          if (popup != nullptr && PopupManager::Instance().CurrentPopup.Get() == popup) popup->OnEventClose();
        },
        spinRewardItemData.rewardCoin);
    return;
  }
  // Reached only when the balance is below the price. Christmas and Valentine try their booster
  // packs first and fall back to the coin shop once both are bought; outside an event nothing
  // opens.
  switch (SeasonSpinEventData::GetCurrentEvent()) {
    case Event::Christmas:
      if (!CheckOpenChristmasPackage()) OpenCoinShop();
      break;
    case Event::Valentine:
      if (!CheckOpenValentinePackage()) OpenCoinShop();
      break;
    case Event::BlackFriday:
      OpenCoinShop();
      break;
    case Event::None:
    case Event::Max:
      break;
  }
}

void PopupSeasonSpinEventBase::OnEventClose() {
  // A second close, such as the coin effect ending after the player closed, does nothing.
  if (closed_) return;
  closed_ = true;
  Popup::OnEventClose();
  UIManager::Instance().SetCoinCurrencyMenuLayer(false);
}

}  // namespace game
