/*
 * Runs the lobby's daily wheel, which a player spins free once a day, then for coins or for a
 * rewarded video. The current mode picks the prize table and which buttons show, and the popup
 * redraws itself from it every frame. A press leads to StartSpin, which draws and saves the prize
 * before the wheel turns; the wheel's callback then starts SpinResult, which reports and shows
 * that prize and unlocks the popup. During a spin the mode and table chosen at its start are kept
 * in members, because the spin itself can change what CurrentMode answers. Closing the popup leads
 * on to the other lobby offers.
 */
#include "economy/shop/PopupDailySpinReward.h"

#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/player/QBTimer.h"
#include "data/server/ServerDataTable.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/shop/PeriodEventData.h"
#include "economy/shop/PopupOfferLadder.h"
#include "economy/shop/SpinWheel.h"
#include "economy/shop/StartPackData.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/FireBaseEvents.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupRewardItems.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

using I = ServerItemIndex;
using Mode = PopupDailySpinReward::Mode;

// An entity the template left unset is skipped here and counts as hidden in Shown, so a layout may
// lack some of the buttons.
void Show(const engine::Ref<engine::Entity>& e, bool shown) {
  if (engine::Entity* entity = e.Get()) entity->SetActive(shown);
}

bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActive(); }

}  // namespace

// Each row is prize, count and draw weight. The weights add up to 1000, so the 330 of the 3 coins
// stands for 33 % and the 1 of the 30 coins for 0.1 %. A row's position is also its slot on the
// wheel and the index OffersDouble tests, so moving a row means changing that method too.
const PopupDailySpinReward::Table PopupDailySpinReward::itemDataFree{{{I::Coin, 30, 1},
                                                                      {I::BoosterCandyPack, 1, 5},
                                                                      {I::Coin, 10, 14},
                                                                      {I::PreBoosterSimpleBomb, 1, 270},
                                                                      {I::PreBoosterHBomb, 1, 270},
                                                                      {I::BoosterHBomb, 1, 30},
                                                                      {I::Coin, 3, 330},
                                                                      {I::BoosterHammer, 1, 80}}};
// The coin spin's table; its weights add up to 1000 as well. Slot 4, the one OffersDouble accepts
// here, is the likeliest prize: 3 coins at weight 350.
const PopupDailySpinReward::Table PopupDailySpinReward::itemDataPremium{{{I::Coin, 100, 1},
                                                                         {I::BoosterCandyPack, 1, 7},
                                                                         {I::Coin, 20, 12},
                                                                         {I::PreBoosterSimpleBomb, 2, 230},
                                                                         {I::Coin, 3, 350},
                                                                         {I::BoosterHBomb, 2, 30},
                                                                         {I::Coin, 5, 300},
                                                                         {I::BoosterHammer, 1, 70}}};
// The video spin pays coins in every slot, from 1 to 10. Its heaviest row, 1 coin at weight 500,
// sits in slot 4 like the coin table's, so the two share one rule in OffersDouble.
const PopupDailySpinReward::Table PopupDailySpinReward::itemDataAd{{{I::Coin, 10, 1},
                                                                    {I::Coin, 9, 3},
                                                                    {I::Coin, 7, 16},
                                                                    {I::Coin, 5, 100},
                                                                    {I::Coin, 1, 500},
                                                                    {I::Coin, 3, 300},
                                                                    {I::Coin, 6, 50},
                                                                    {I::Coin, 8, 16}}};

// The free spin comes first, whoever the player is. After it, paying players get the coin spin, as
// does everyone while the server switch is not 1; the others get videos once they reach
// AD_REWARD_LEVEL.
PopupDailySpinReward::Mode PopupDailySpinReward::CurrentMode() {
  const PlayerDataManager& player = PlayerDataManager::Instance();
  if (AppEventCommonParameters::IsDifferentDay(player.lastRecvDailyBonusDateTime)) return Mode::Free;
  const ServerDataTable& server = ServerDataTable::Instance();
  if (player.IsPayUser() || server.AD_REWARD_SPIN_ONOFF != 1) return Mode::Coin;
  return player.CurrentLevelNo >= server.AD_REWARD_LEVEL ? Mode::Ad : Mode::Coin;
}

const PopupDailySpinReward::Table& PopupDailySpinReward::itemData() {
  switch (CurrentMode()) {
    case Mode::Free:
      return itemDataFree;
    case Mode::Ad:
      return itemDataAd;
    case Mode::Coin:
      break;
  }
  return itemDataPremium;
}

// The accepted slots are the heaviest rows of each table: 270, 270 and 330 in the free one, and
// slot 4 in both the coin and the video one.
bool PopupDailySpinReward::OffersDouble(bool freeSpin, int slot) {
  if (freeSpin) return slot == 3 || slot == 4 || slot == 6;
  return slot == 4;
}

void PopupDailySpinReward::CheckTimer(Mode mode) {
  Show(buttonFreeSpin, mode == Mode::Free);
  Show(buttonCoinSpin, mode == Mode::Coin);
  Show(buttonAdSpin, mode == Mode::Ad);
  // While the free spin is waiting there is no close button; in the other modes it is hidden just
  // for the length of a spin.
  Show(buttonClose, mode != Mode::Free && enableButton);
  if (engine::UiImage* board = imageBoard.Get()) {
    // The coin spin has a board of its own, [1]; the free and video spins share [0].
    const engine::SpriteRef& picture = spriteBoards[mode == Mode::Coin ? 1 : 0];
    if (picture != nullptr && board->sprite != picture) board->sprite = picture;
  }
  if (mode == Mode::Ad) {
    // The wait a spin under way has started shows with its result.
    Show(objAdTimer, enableButton && QBTimer::Instance().GetSpendTime(AD_TIMER_SLOT) > 0);
  }
}

void PopupDailySpinReward::UpdateSpinData() {
  // A spin under way keeps its own table. A free spin marks the day's bonus as received at its
  // start, so asking CurrentMode again would swap the slot pictures while the wheel turns.
  const bool spinning = !enableButton && spinTable_ != nullptr;
  const Mode mode = spinning ? spinMode_ : CurrentMode();
  const Table& table = spinning ? *spinTable_ : itemData();
  CheckTimer(mode);
  UIManager& ui = UIManager::Instance();
  for (int k = 0; k < MaxItem; ++k) {
    const dailySpinItemData& slot = table[static_cast<std::size_t>(k)];
    if (engine::UiImage* icon = imageSlots[static_cast<std::size_t>(k)].Get()) {
      engine::SpriteRef picture = ui.GetServerRewardItemTypeSprite(slot.rewardIndex);
      // This runs every frame, so the sprite is assigned only when it differs.
      if (icon->sprite != picture) icon->sprite = std::move(picture);
    }
    if (engine::Text* label = textSlots[static_cast<std::size_t>(k)].Get()) {
      label->text = "x " + std::to_string(slot.rewardCount);
    }
  }
  if (engine::Text* cost = textCoinSpin.Get()) cost->text = "x " + std::to_string(RetryCoinCount);
}

void PopupDailySpinReward::OnStart() {
  UpdateSpinData();
  Popup::OnStart();
}

void PopupDailySpinReward::OnUpdate() {
  if (engine::RectTransform* back = rectBackground.Get()) {
    // In portrait, a square screen included, the background reaches PORTRAIT_WIDENING past each
    // side; in landscape both offsets go back to 0. Setting them every frame lets the layout
    // follow a rotation.
    const float side = engine::Screen::Height() >= engine::Screen::Width() ? PORTRAIT_WIDENING : 0;
    back->SetOffsetMin({-side, back->OffsetMin().y});
    back->SetOffsetMax({side, back->OffsetMax().y});
  }
  const std::int64_t left = QBTimer::Instance().GetSpendTime(AD_TIMER_SLOT);
  if (left > 0) {
    if (engine::Text* timer = textAdTimer.Get()) timer->text = QBTimer::GetReplaceTime3(left);
  }
  UpdateSpinData();
}

void PopupDailySpinReward::OnPressSpin() {
  const Mode mode = CurrentMode();
  const bool adWaiting = Shown(objAdTimer);
  if (mode == Mode::Ad && !Shown(buttonFreeSpin) && adWaiting) return;
  if (!enableButton) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  switch (mode) {
    case Mode::Free:
      spinByCoin = spinByAd = false;
      StartSpin(Mode::Free);
      return;
    case Mode::Ad: {
      if (adWaiting) return;
      const engine::Ref<PopupDailySpinReward> self(this);
      // The popup may be gone, or another spin started, by the time the video ends, so both are
      // tested again. The spin stays a video spin even if a new day has begun meanwhile, which
      // leaves that day's free spin unused.
      AdNetworkManager::Instance().ShowRewardAVIAd([self](bool rewarded) {
        PopupDailySpinReward* popup = self.Get();
        if (!rewarded || popup == nullptr || !popup->enableButton) return;
        popup->spinByCoin = false;
        popup->spinByAd = true;
        popup->StartSpin(Mode::Ad);
        AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Spin_AdFreeReward, 0);
      });
      return;
    }
    case Mode::Coin: {
      spinByCoin = true;
      spinByAd = false;
      if (player.Coin() < RetryCoinCount) {
        AppEventTempBox& box = AppEventManager::m_TempBox();
        box.coinCategory = AppEventManager::CoinCategory::DailySpin;
        box.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
        PopupManager::Instance().OpenPopupShopCoin();
        return;
      }
      // The balance is read before paying because the event reports it on both sides of the price.
      const int before = player.Coin();
      // Checked above, so the balance stays whole.
      (void)player.DecreaseCoin(RetryCoinCount);
      AppEventManager::Instance().SendAppEventCoinConsumed(RetryCoinCount, -1, before, player.Coin(),
                                                           AppEventManager::CoinCategory::DailySpin, "", 0);
      FireBaseEvents::Instance().FireBase_Coin_Consumed_Spin(RetryCoinCount, "Bonus Spin", "Lobby");
      StartSpin(Mode::Coin);
      return;
    }
  }
}

void PopupDailySpinReward::StartSpin(Mode mode) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  spinMode_ = mode;
  spinTable_ = mode == Mode::Free ? &itemDataFree : mode == Mode::Ad ? &itemDataAd : &itemDataPremium;
  // In a coin spin the price is already paid, so this balance excludes it. Both values are taken
  // before the grant below changes them, for the event SpinResult sends.
  coinBefore_ = player.Coin();
  previousBonus_ = player.lastRecvDailyBonusDateTime;
  std::vector<int> weights;
  for (const dailySpinItemData& slot : *spinTable_) weights.push_back(slot.prob);
  // A negative result from the draw falls back to slot 0, which keeps the table index valid.
  const int slot = std::max(0, SpinWheel::DrawSegment(weights));
  selectedRewardItemDataIndex = slot;
  const dailySpinItemData& prize = (*spinTable_)[static_cast<std::size_t>(slot)];
  {
    // The spin is paid for already: its prize, the day's bonus and the video's wait are saved
    // now, together, and the wheel only shows them.
    SaveTransaction save;
    player.RewardServerItem(prize.rewardIndex, prize.rewardCount,
                            static_cast<std::int32_t>(AppEventManager::ItemEarnedBy::Daily_Spin_Bonus), -1,
                            prize.rewardIndex == ServerItemIndex::Coin);
    if (mode == Mode::Free) player.SetDailyBonusReceived();
    if (mode == Mode::Ad) QBTimer::Instance().SaveSecondTime(AD_TIMER_SLOT, AD_COOLDOWN_SECONDS);
  }
  PopupManager& popups = PopupManager::Instance();
  // Until SpinResult unlocks them, the back key, the close button and further spins are blocked.
  // Clearing enableButton also makes UpdateSpinData hold on to this spin's table.
  popups.DisableBackCloseEvent();
  if (Popup* top = popups.CurrentPopup.Get()) top->DisableBackKey = true;
  Show(buttonClose, false);
  enableButton = false;
  SpinWheel* wheel = spinner.Get();
  if (wheel == nullptr) return;
  const engine::Ref<PopupDailySpinReward> self(this);
  // The wheel is given the slot already drawn, so it stops on the prize that was saved. Its
  // callback goes through a reference that is tested first, as the popup may no longer exist when
  // the wheel stops.
  wheel->Spin(
      duration, numOfRotation, [slot] { return slot; },
      [self](int) {
        if (PopupDailySpinReward* popup = self.Get()) popup->StartRoutine(popup->SpinResult());
      });
}

engine::Routine PopupDailySpinReward::SpinResult() {
  co_await engine::Seconds{RESULT_WAIT};
  const int slot = selectedRewardItemDataIndex;
  const dailySpinItemData prize = (*spinTable_)[static_cast<std::size_t>(slot)];
  // The event counts slots from 1, so slot 0 is sent as 1.
  AppEventManager::Instance().SendAppEventDailySpinBonusCollected(
      coinBefore_, previousBonus_, AppEventManager::m_TempBox().AutoDailyRewardPopup, slot + 1,
      static_cast<int>(prize.rewardIndex), prize.rewardCount, spinByCoin);
  PopupManager& popups = PopupManager::Instance();
  // The back key is released before the reward popup opens, while the popup on top is still the
  // one from before it.
  if (Popup* top = popups.CurrentPopup.Get()) top->DisableBackKey = false;
  Popup* opened = popups.Open(PopupType::PopupRewardItems, true, {}, {}, {}, false, false, false, true, false, true);
  // The reward popup just displays the prize. If it does not open, the player still has what
  // StartSpin granted.
  if (auto* reward = dynamic_cast<PopupRewardItems*>(opened)) {
    reward->SetData(static_cast<int>(prize.rewardIndex), prize.rewardCount,
                    OffersDouble(spinMode_ == Mode::Free, slot));
  }
  if (prize.rewardIndex == ServerItemIndex::Coin) {
    FireBaseEvents::Instance().FireBase_Coin_Earn_Spin(prize.rewardCount, "Bonus Spin Reward", "Bonus Spin");
  }
  // With the table cleared and enableButton set, the next update asks CurrentMode again; after a
  // free spin the coin or video button then replaces the free one.
  spinTable_ = nullptr;
  enableButton = true;
  UpdateSpinData();
  Show(buttonClose, true);
}

void PopupDailySpinReward::OnEventClose() {
  // A second close does nothing, so the offers below are not put forward twice.
  if (closed_) return;
  closed_ = true;
  Popup::OnEventClose();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const std::shared_ptr<StartPackData> pack = player.GetData<StartPackData>();
  if (!player.IsPayUser() && player.CurrentLevelNo >= ServerDataTable::Instance().StarterPackViewLevel &&
      pack != nullptr) {
    // FirstOpen goes before the time check, so that the check runs on a pack that has already been
    // opened once. Paying players and those below StarterPackViewLevel skip both.
    if (pack->IsFirstOpen()) pack->FirstOpen();
    if (pack->IsOpenStartPackTime()) PopupManager::Instance().Add(PopupType::PopupStarterPack);
  }
  PeriodEventData::CheckAndOpenPopup();
  PopupSpecialOffer::QueueOfferIfDue();
  controllerAlertPopup = std::make_shared<ControllerLobbyAlertPoup>();
}

}  // namespace game
