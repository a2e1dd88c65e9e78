/*
 * Runs the event slot machine from opening to closing, with the shared flow in PopupSlotMachine
 * and the event's data, gauge and effects supplied by overrides. Opening loads the event data,
 * builds the weighted draw list and starts a timer that watches for the free spin. Either spin
 * button leads to RunSpin, which draws a row, sets the reels, grants the prize and saves the gauge
 * before runSpin animates anything. runSpin then stops the reels and starts waitReelMatchEffect,
 * which reports the result, opens the reward popup and refreshes the buttons. Input, the back key
 * and spinning_ are held from the draw until runSpin ends.
 */
#include "economy/events/PopupSlotGame.h"

#include <algorithm>

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/PopupDataHalloweenSlot.h"
#include "economy/events/SlotGameReel.h"
#include "engine/time/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/SFXIndex.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupRewardItems.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using Item = ServerItemIndex;

constexpr int COIN = static_cast<int>(Item::Coin);
// The non-coin items a small coin prize shows beside its coins, before the shuffle.
constexpr int DECOYS[] = {19, 7, 17, 18, 8, 20, 21, 16};

// Null when the stored object is absent or of another type; callers then go on without user data,
// which the machine treats as no daily free spin.
CommonUserLocalData* Registry() {
  return dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
}

// Ignores an unset reference and calls SetActive only on a real change, which matters because
// OnUpdate comes here every frame.
void Show(const engine::Ref<engine::Entity>& obj, bool shown) {
  if (engine::Entity* e = obj.Get(); e != nullptr && e->IsActive() != shown) e->SetActive(shown);
}

}  // namespace

// Opening.

void PopupSlotMachine::OnStart() {
  // SetData has to come before the other setup steps, since the draw list, buttons, timer and pay
  // table all read the pointers it fetches. started_ is set last, so OnUpdate leaves the body
  // alone until setup is done.
  Popup::OnStart();
  Show(ObjReelMatchEffect, false);
  SetData();
  SetProb();
  SetNextFreeSpin();
  UpdateLuckyGauge();
  SetFreeSpinObject();
  SetPayTablesCount();
  UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  CheckAutoPopup();
  timer_ = StartRoutine(CorouTineCheckTime());
  AdNetworkManager::Instance().HideBanner();
  started_ = true;
}

void PopupSlotMachine::SetData() { FetchEventData(); }

// Keeps the rows of one table, type 1 when the daily free spin is ready and type 2 otherwise, so
// it must run again whenever that flag changes. A full lucky gauge alone still draws from type 2.
// Each entry carries the row's index in the full list, not its place among the kept rows, because
// GetReward looks it up there. Weights of 30 and 70 become shares of 0.3 and 0.7.
void PopupSlotMachine::SetProb() {
  prob.clear();
  if (serverData == nullptr) return;
  const int tableType = userLocalData != nullptr && userLocalData->IsFreeSpin ? 1 : 2;
  const int total = TotalProb(tableType);
  const std::vector<PacketDataSpecEventReward>& rows = serverData->EventRewardRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].table_type != tableType) continue;
    // Weights summing to 0 leave nothing to draw rather than dividing by it.
    const double share = total > 0 ? static_cast<double>(rows[i].prob) / total : 0.0;
    prob.push_back(ProportionValue<>::Create(share, static_cast<int>(i)));
  }
}

int PopupSlotMachine::TotalProb(int tableType) const {
  if (serverData == nullptr) return 0;
  int total = 0;
  for (const PacketDataSpecEventReward& row : serverData->EventRewardRows()) {
    if (row.table_type == tableType) total += row.prob;
  }
  return total;
}

// The countdown to the next free spin is shown while none is ready, which includes having no user
// data.
void PopupSlotMachine::SetNextFreeSpin() {
  Show(objFreeSpinTimer, userLocalData == nullptr || !userLocalData->IsFreeSpin);
}

// Shows the gauge as stored. RunSpin has already advanced it at the draw, so calling this only
// after the reel effect keeps the display from giving the new value away early.
void PopupSlotMachine::UpdateLuckyGauge() {
  const int gauge = LuckyGauge();
  if (engine::Slider* s = sliderLuckyGauge.Get()) s->SetValue(static_cast<float>(gauge));
  if (engine::Text* t = textLucyGaugeValue.Get()) {
    t->text = std::to_string(gauge) + "/" + std::to_string(MAX_LUCKY_GAUGE);
  }
  if (engine::Text* t = textSpinCost.Get()) t->text = std::to_string(ServerDataSlotEvent::costCoin);
  if (gauge == MAX_LUCKY_GAUGE) SoundSFX::Play(SFXIndex::SlotGameLuckySlot);
  ShowLuckyMachine(gauge == MAX_LUCKY_GAUGE);
}

// Two things make a spin free, the daily flag and a full gauge, and both use the same button. How
// the paid button reacts is left to ShowPaidSpin.
void PopupSlotMachine::SetFreeSpinObject() {
  const bool freeWaits = (userLocalData != nullptr && userLocalData->IsFreeSpin) || LuckyGauge() == MAX_LUCKY_GAUGE;
  Show(ObjButtonFreeSpin, freeWaits);
  ShowPaidSpin(freeWaits);
}

void PopupSlotMachine::SetPayTablesCount() {
  for (const PayTableItem& item : listPayTables) {
    engine::Text* t = item.txt.Get();
    // A label whose row the server's table lacks keeps what the scene wrote.
    const PacketDataSpecEventReward* row = GetReward(item.itemIndex);
    if (t != nullptr && row != nullptr) t->text = "x" + std::to_string(row->item_amount);
  }
}

// The bounds check covers pay-table indices set on the popup as well as drawn ones. The pointer
// refers into the server's row list, so RunSpin copies the row into reward before the routines use
// it.
const PacketDataSpecEventReward* PopupSlotMachine::GetReward(int index) const {
  if (serverData == nullptr) return nullptr;
  const std::vector<PacketDataSpecEventReward>& rows = serverData->EventRewardRows();
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

void PopupSlotMachine::CheckAutoPopup() {
  if (ServerDataTable::Instance().HalloweenAutoPopup == 2) OpenShopPopup();
}

engine::Routine PopupSlotMachine::CorouTineCheckTime() {
  // The first pass skips the free spin check because OnStart has just set everything up. Later
  // passes refresh only while the free button is hidden; SetFreeSpinObject then shows it, so the
  // refresh happens once rather than on every 0.1 s tick.
  for (bool first = true;; first = false) {
    if (!first) {
      engine::Entity* freeButton = ObjButtonFreeSpin.Get();
      if (freeButton != nullptr && !freeButton->IsActive() && userLocalData != nullptr && userLocalData->IsFreeSpin) {
        SetProb();
        SetNextFreeSpin();
        SetFreeSpinObject();
      }
    }
    const std::string left = userLocalData != nullptr ? userLocalData->GetRemainFreeTimeToString() : std::string();
    if (!left.empty()) {
      if (engine::Text* t = textTimer.Get()) t->text = left;
    } else {
      // An empty remaining time means there is nothing to count down, so the whole timer object
      // goes, not just its text.
      Show(objFreeSpinTimer, false);
    }
    co_await engine::Seconds{TIMER_TICK};
  }
}

// The shop when coins run short.

void PopupSlotMachine::OpenShopPopup() {
  PopupManager& popups = PopupManager::Instance();
  if (userLocalData != nullptr && userLocalData->IsSpecialShop) {
    AppEventManager::m_TempBox().coinCategory = SaleCategory();
    popups.Open(SalePopup());
  } else {
    AppEventManager::m_TempBox().coinCategory = ShopCategory();
    popups.OpenPopupShopCoin();
  }
  // A closeListener_ of 0 means none is registered. Keeping a single listener stops repeated shop
  // openings from stacking callbacks.
  if (closeListener_ != 0) return;
  // The callback holds a reference object and resolves it when called, so it does nothing if the
  // machine is gone by then.
  const engine::Ref<PopupSlotMachine> self(this);
  closeListener_ = popups.AddPopupCloseListener([self](PopupType type) {
    if (PopupSlotMachine* machine = self.Get()) machine->Instance_eventPoupClose(type);
  });
}

// The first popup to close after registration removes the listener, whatever its type. The coin
// display is brought back only for the shop and sale types listed.
void PopupSlotMachine::Instance_eventPoupClose(PopupType type) {
  if (type == PopupType::PopupCoinDoubleShop || type == PopupType::PopupCoinShop2 || type == PopupType::PopupShopCoin ||
      type == SalePopup()) {
    UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  }
  PopupManager::Instance().RemovePopupCloseListener(closeListener_);
  closeListener_ = 0;
}

// Spinning.

bool PopupSlotMachine::CanDraw() {
  // A list whose shares are all 0 counts as empty, as does one with no rows. Both spin handlers
  // ask this first, so no coins are taken when there is nothing to draw.
  const bool any = std::any_of(prob.begin(), prob.end(), [](const ProportionValue<int>& e) { return e.Proportion() > 0; });
  if (!any) PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonInfo, EMPTY_TABLE_TITLE, EMPTY_TABLE_MESSAGE);
  return any;
}

void PopupSlotMachine::OnEventSpin() {
  if (spinning_ || !CanDraw()) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int cost = ServerDataSlotEvent::costCoin;
  // The balance is checked first and DecreaseCoin may still refuse; either way the shop opens and
  // no spin starts.
  if (player.Coin() < cost || !player.DecreaseCoin(cost)) {
    OpenShopPopup();
    return;
  }
  // Read before RunSpin, which may add a coin prize to the balance. With a cost of 100 and 400
  // coins left, the event reports 500 before and 400 after, whatever was won.
  const int coinsAfter = player.Coin();
  IsFreeSpinAction = false;
  RunSpin();
  // Sent after RunSpin because the prize name and amount come from reward, which the draw fills.
  AppEventManager::Instance().SendAppEventCoinConsumed(cost, 0, coinsAfter + cost, coinsAfter, SaleCategory(),
                                                       GetAppEventCoinResultName(), reward.item_amount);
}

// Serves the daily spin and the full gauge alike. No coins are taken and no coin event is sent;
// IsFreeSpinAction marks the later result as free.
void PopupSlotMachine::OnEventFreeSpin() {
  if (spinning_ || !CanDraw()) return;
  IsFreeSpinAction = true;
  RunSpin();
}

void PopupSlotMachine::RunSpin() {
  const engine::Result<int> drawn = ProportionValue<>::ChooseByRandom(prob);
  const PacketDataSpecEventReward* row = drawn.Ok() ? GetReward(*drawn) : nullptr;
  if (row == nullptr) return;
  SoundSFX::Play(SFXIndex::SlotGameStart);
  UIManager::Instance().DisableEventSystem();
  inputLocked_ = true;
  spinning_ = true;
  // The back key would close the machine under its own spin.
  backKeyBefore_ = DisableBackKey;
  DisableBackKey = true;
  resultRealValue.clear();
  reward = *row;
  // SetReel must fill all three values before the loop below indexes them by reel.
  SetReel();
  for (std::size_t i = 0; i < slotGameReels.size(); ++i) {
    if (SlotGameReel* reel = slotGameReels[i].Get()) reel->StartSpin(resultRealValue[i]);
  }

  // The spin's outcome is kept now; the routine only shows it.
  PlayerDataManager& player = PlayerDataManager::Instance();
  // Taken after a paid spin's cost and before the grant, so SendSlotResult can report the balance
  // on both sides of the prize.
  coinsBeforePrize_ = player.Coin();
  player.RewardServerItem(static_cast<Item>(RewardIndexOf(reward.item_index)), reward.item_amount,
                          static_cast<std::int32_t>(EarnedBy()), 1, true);
  // Remembered because the flag is cleared on the next line, while waitReelMatchEffect still has
  // to know whether to switch the draw table back.
  freeSpinAtDraw_ = userLocalData != nullptr && userLocalData->IsFreeSpin;
  if (freeSpinAtDraw_) userLocalData->UpdateFreeSpin(false);
  // LuckyGauge returns a reference, so these lines change the player's stored value directly. A
  // gauge of 9 becomes 10 and unlocks a free spin; a spin at 10 resets to 0 and counts itself,
  // leaving 1.
  int& gauge = LuckyGauge();
  if (gauge == MAX_LUCKY_GAUGE) gauge = 0;
  gauge = std::min(MAX_LUCKY_GAUGE, gauge + 1);
  SaveLuckyGauge();

  StartRoutine(runSpin());
}

void PopupSlotMachine::SetReel() {
  resultRealValue.clear();
  // A prize other than coins shows its own image on all three reels.
  if (reward.item_index != COIN) {
    resultRealValue.assign(3, GetImageIndex(reward.item_index));
    return;
  }
  // Each decoy gets a fresh random key and the list is sorted by it.
  std::vector<std::pair<std::uint64_t, int>> keyed;
  engine::Random& random = ProportionValue<>::SharedRandom();
  for (int item : DECOYS) keyed.emplace_back(random.NextU64(), item);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const int coin = GetImageIndex(COIN);
  // The coin amount decides how many reels show coins, always from the first reel on: 5 coins give
  // one coin and two decoys, 20 give two coins and one decoy, 50 give three coins. The decoys come
  // from different entries of the shuffled list.
  if (reward.item_amount < 10) {
    resultRealValue = {coin, GetImageIndex(keyed[0].second), GetImageIndex(keyed[1].second)};
  } else if (reward.item_amount < 50) {
    resultRealValue = {coin, coin, GetImageIndex(keyed[0].second)};
  } else {
    resultRealValue = {coin, coin, coin};
  }
}

// Turns an item into the value passed to the reels' StartSpin. Items without a case, BoosterHBomb
// among them, share 1.
int PopupSlotMachine::GetImageIndex(int item) {
  switch (static_cast<Item>(item)) {
    case Item::BoosterShuffle: return 0;
    case Item::PreBoosterHBomb: return 2;
    case Item::BoosterHammer: return 3;
    case Item::BoosterCandyPack: return 4;
    case Item::Coin: return 5;
    case Item::BoosterVBomb: return 6;
    case Item::PreBoosterPlusMove: return 7;
    case Item::PreBoosterSimpleBomb: return 8;
    default: return 1;
  }
}

// Acts as the list of items this machine grants. A new prize item needs a case here, or it is
// granted and shown as None.
int PopupSlotMachine::RewardIndexOf(int item) {
  switch (static_cast<Item>(item)) {
    case Item::Coin:
    case Item::BoosterHammer:
    case Item::BoosterCandyPack:
    case Item::BoosterShuffle:
    case Item::BoosterHBomb:
    case Item::BoosterVBomb:
    case Item::PreBoosterPlusMove:
    case Item::PreBoosterHBomb:
    case Item::PreBoosterSimpleBomb:
      return item;
    default:
      return static_cast<int>(Item::None);
  }
}

// Stops the reels in order, 0.8 s apart, so the third is told to stop about 2.4 s after the spin
// begins. It changes no prize or gauge; RunSpin has settled both.
engine::Routine PopupSlotMachine::runSpin() {
  for (const engine::Ref<SlotGameReel>& reel : slotGameReels) {
    co_await engine::Seconds{REEL_STOP_INTERVAL};
    if (SlotGameReel* r = reel.Get()) r->StopSpin();
  }
  // StopSpin only asks a reel to stop, so each one is polled every frame until isResult is set. An
  // unset reel is passed over instead of blocking the spin.
  for (const engine::Ref<SlotGameReel>& reel : slotGameReels) {
    while (reel.Get() != nullptr && !reel->isResult) co_await engine::NextFrame{};
  }
  co_await engine::Seconds{0.2f};
  const int rewardIndex = RewardIndexOf(reward.item_index);
  const int rewardValue = reward.item_amount;
  OnReelsStopped(reward);
  // Runs beside this routine, not inside it. With the 1.0 s wait below, the 0.6 s effect ends and
  // the reward popup opens before input returns.
  StartRoutine(waitReelMatchEffect(rewardIndex, rewardValue));
  co_await engine::Seconds{rewardIndex == 0 ? 0.3f : 1.0f};
  OnSpinEnd();
  DisableBackKey = backKeyBefore_;
  spinning_ = false;
  UnlockInput();
}

engine::Routine PopupSlotMachine::waitReelMatchEffect(int rewardIndex, int rewardValue) {
  Show(ObjReelMatchEffect, true);
  SoundSFX::Play(SFXIndex::SlotGameReward);
  co_await engine::Seconds{0.6f};
  Show(ObjReelMatchEffect, false);
  // The result is reported from the balance saved at the draw, since the live one already includes
  // the prize.
  SendSlotResult(coinsBeforePrize_, rewardValue);
  const engine::Ref<PopupSlotMachine> self(this);
  Popup* popup = PopupManager::Instance().Open(PopupType::PopupRewardItems, true, [self] {
    if (PopupSlotMachine* machine = self.Get()) machine->ActionRewardClosed();
  });
  if (auto* rewardPopup = dynamic_cast<PopupRewardItems*>(popup)) {
    if (rewardIndex == static_cast<int>(Item::PreBoosterPlusMove)) {
      rewardPopup->SetData(true, rewardIndex, rewardValue, 3, false);
    } else {
      rewardPopup->SetData(rewardIndex, rewardValue, false);
    }
  }
  // Granted, marked and saved at the draw; shown from here on.
  if (freeSpinAtDraw_) {
    // The daily spin is used up by now, so the timer comes back and the draw list is rebuilt from
    // the paid table.
    SetNextFreeSpin();
    SetProb();
  }
  UpdateLuckyGauge();
  SetFreeSpinObject();
}

void PopupSlotMachine::ActionRewardClosed() { UIManager::Instance().SetCoinCurrencyMenuLayer(true); }

std::string PopupSlotMachine::GetAppEventCoinResultName() const {
  std::string name = "HalloweenSlot : ";
  switch (static_cast<Item>(reward.item_index)) {
    case Item::Coin: return name + "Coin";
    case Item::BoosterHammer: return name + "Hammer";
    case Item::BoosterCandyPack: return name + "Bomb";
    case Item::BoosterShuffle: return name + "Shuffle";
    case Item::BoosterHBomb: return name + "HBomb";
    case Item::BoosterVBomb: return name + "VBomb";
    case Item::PreBoosterPlusMove: return name + "BoosterMove3";
    case Item::PreBoosterHBomb: return name + "BoosterHVBomb";
    case Item::PreBoosterSimpleBomb: return name + "BoosterBomb";
    default: return name;
  }
}

void PopupSlotMachine::UnlockInput() {
  // inputLocked_ pairs each DisableEventSystem with a single EnableEventSystem, so both the end of
  // a spin and OnDestroy may call this.
  if (!inputLocked_) return;
  inputLocked_ = false;
  UIManager::Instance().EnableEventSystem();
}

// Closing.

void PopupSlotMachine::OnEventClose() {
  // Ends the 0.1 s tick before the popup closes. OnStart hid the banner in every scene, but it
  // returns only in the lobby; a game scene hides the coin display instead of switching its layer
  // back.
  StopRoutine(timer_);
  const SceneType scene = SceneControlManager::Instance().CurrentSceneType;
  if (scene == SceneType::Lobby) AdNetworkManager::Instance().ShowBanner();
  Popup::OnEventClose();
  if (scene == SceneType::Game) {
    UIManager::Instance().HideCoinCurrentMenuLayer();
  } else {
    UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  }
}

void PopupSlotMachine::OnUpdate() {
  // The body hides while a shop or the reward stands over the machine.
  if (started_) Show(ObjView, PopupManager::Instance().CurrentPopupType == OwnType());
}

void PopupSlotMachine::OnDestroy() {
  if (closeListener_ != 0) PopupManager::Instance().RemovePopupCloseListener(closeListener_);
  closeListener_ = 0;
  // Torn down mid-spin (a scene change, every popup closed): the prize is already kept, so the
  // coin display and input must not stay held for a reward popup that never comes.
  if (spinning_) UIManager::holdOnUpdateCoin = false;
  UnlockInput();
}

// Halloween.

int& PopupSlotGame::LuckyGauge() const { return PlayerDataManager::Instance().SlotLuckyGaugeValue; }

// RunSpin changes the gauge through the reference from LuckyGauge, so this call is what stores the
// change.
void PopupSlotGame::SaveLuckyGauge() const { PlayerDataManager::Instance().SaveSlotGameData(); }

void PopupSlotGame::FetchEventData() {
  serverData = CommonServerDataTable::Instance().GetData<ServerDataHalloween>();
  CommonUserLocalData* registry = Registry();
  userLocalData = registry != nullptr ? registry->GetData<UserLocalHalloweenTime>() : nullptr;
}

// Halloween swaps the buttons: the paid one disappears while a free spin waits.
void PopupSlotGame::ShowPaidSpin(bool freeWaits) { Show(ObjButtonSpin, !freeWaits); }

void PopupSlotGame::ShowLuckyMachine(bool full) { Show(ObjLucySlotMachine, full); }

void PopupSlotGame::SendSlotResult(int coinsBefore, int rewardValue) {
  // Popup data that is absent or of another type is reported as AUTOMATIC access.
  const auto* data = dynamic_cast<const PopupDataHalloweenSlot*>(popupData.get());
  const auto access = data != nullptr ? data->eHalloweenSlotAccessed : AppEventManager::eHalloweenSlotAccessed::AUTOMATIC;
  // Only a coin prize moves the balance: from 400 coins, a prize of 50 reports 450, while a hammer
  // reports 400 on both sides.
  const int after = reward.item_index == COIN ? coinsBefore + rewardValue : coinsBefore;
  AppEventManager::Instance().SendAppEventHalloweenSlot(
      coinsBefore, after, access, reward.item_index, reward.item_amount,
      IsFreeSpinAction ? AppEventManager::eHalloweenSpinType::Free : AppEventManager::eHalloweenSpinType::Coin);
}

// Saint Patrick.

int& PopupSaintPatrick::LuckyGauge() const { return PlayerDataManager::Instance().SaintSlotLuckyGaugeValue; }

void PopupSaintPatrick::SaveLuckyGauge() const { PlayerDataManager::Instance().SaveSaintSlotGameData(); }

void PopupSaintPatrick::FetchEventData() {
  serverData = CommonServerDataTable::Instance().GetData<ServerDataSaint>();
  CommonUserLocalData* registry = Registry();
  userLocalData = registry != nullptr ? registry->GetData<UserLocalSaintTime>() : nullptr;
}

void PopupSaintPatrick::OnStart() {
  // The shared setup runs first, then every pay-table highlight is turned off so none is lit
  // before a spin.
  PopupSlotMachine::OnStart();
  InitActiceFalseEffect();
}

void PopupSaintPatrick::ShowPaidSpin(bool freeWaits) {
  Show(ObjButtonSpin, true);
  if (engine::Entity* spin = ObjButtonSpin.Get()) {
    if (auto* button = spin->GetComponent<engine::Button>()) button->SetInteractable(!freeWaits);
  }
}

// Coin prizes are split by size: 100 or more light row 0, 15 to 99 row 1 and fewer row 2, so 20
// coins light row 1. These limits are separate from those SetReel uses for the reels.
std::optional<int> PopupSaintPatrick::TableIndexOf(const PacketDataSpecEventReward& row) {
  switch (static_cast<Item>(row.item_index)) {
    case Item::Coin: return row.item_amount >= 100 ? 0 : row.item_amount >= 15 ? 1 : 2;
    case Item::PreBoosterSimpleBomb: return 3;
    case Item::BoosterCandyPack: return 4;
    case Item::BoosterHBomb: return 5;
    case Item::BoosterVBomb: return 6;
    case Item::BoosterHammer: return 7;
    case Item::PreBoosterHBomb: return 8;
    default: return std::nullopt;
  }
}

void PopupSaintPatrick::OnReelsStopped(const PacketDataSpecEventReward& row) {
  if (const auto idx = TableIndexOf(row)) _tableIdx = *idx;
}

// The row was chosen in OnReelsStopped but lights here, after the reward wait.
void PopupSaintPatrick::OnSpinEnd() { ActiceFalseEffect(_tableIdx); }

void PopupSaintPatrick::InitActiceFalseEffect() {
  for (const engine::Ref<engine::Entity>& effect : _endTableEffect) Show(effect, false);
}

// Clears every highlight first, so at most one stays lit; an index outside the list leaves them
// all dark.
void PopupSaintPatrick::ActiceFalseEffect(int idx) {
  InitActiceFalseEffect();
  if (idx >= 0 && static_cast<std::size_t>(idx) < _endTableEffect.size()) Show(_endTableEffect[static_cast<std::size_t>(idx)], true);
}

}  // namespace game
