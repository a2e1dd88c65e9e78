#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/server/ResPackets.h"
#include "data/util/ProportionValue.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ServerDataSlotEvent;
class SlotGameReel;
class UserLocalSlotEventTime;

// The event slot machine shared by Halloween (114) and Saint Patrick (116): a spin costs coins or
// is free once a day and whenever the lucky gauge is full; it draws a reward row by weight, spins
// the three reels onto it and grants it. What the twins do differently is asked of them.
//
// Everything a spin changes is decided and saved at the draw: the prize is granted (the coin
// display held until its fly effect), the daily free spin is marked used and the gauge is
// saved, so a game closed mid-spin keeps what it paid for. The spin routine only shows them.
class PopupSlotMachine : public Popup {
 public:
  static constexpr int MAX_LUCKY_GAUGE = 10;
  static constexpr float REEL_STOP_INTERVAL = 0.8f;
  static constexpr float TIMER_TICK = 0.1f;
  static constexpr const char* EMPTY_TABLE_TITLE = "Slot Machine";
  static constexpr const char* EMPTY_TABLE_MESSAGE = "The machine has no prizes right now. Please try again later.";

  // A pay-table label: "x" and the amount of the reward row at `itemIndex`.
  struct PayTableItem {
    int itemIndex = 0;
    engine::Ref<engine::Text> txt;
  };

  engine::Ref<engine::Entity> ObjView;
  engine::Ref<engine::Entity> ObjButtonFreeSpin;
  engine::Ref<engine::Entity> ObjButtonSpin;
  engine::Ref<engine::Slider> sliderLuckyGauge;
  engine::Ref<engine::Text> textLucyGaugeValue;
  engine::Ref<engine::Entity> ObjReelMatchEffect;
  engine::Ref<engine::Text> textSpinCost;
  engine::Ref<engine::Text> textTimer;
  engine::Ref<engine::Entity> objFreeSpinTimer;
  engine::Ref<engine::Entity> ObjLucySlotMachine;
  std::vector<PayTableItem> listPayTables;
  std::vector<ProportionValue<int>> prob;
  std::array<engine::Ref<SlotGameReel>, 3> slotGameReels;
  std::vector<int> resultRealValue;
  ServerDataSlotEvent* serverData = nullptr;
  UserLocalSlotEventTime* userLocalData = nullptr;
  PacketDataSpecEventReward reward;
  bool IsFreeSpinAction = false;

  void OnEventSpin();
  void OnEventFreeSpin();
  void OnEventClose() override;

  void SetData();
  void SetProb();
  int TotalProb(int tableType) const;
  void SetNextFreeSpin();
  void UpdateLuckyGauge();
  void SetFreeSpinObject();
  void SetPayTablesCount();
  const PacketDataSpecEventReward* GetReward(int index) const;
  void CheckAutoPopup();
  engine::Routine CorouTineCheckTime();
  void OpenShopPopup();
  void Instance_eventPoupClose(PopupType type);
  void RunSpin();
  void SetReel();
  static int GetImageIndex(int item);
  engine::Routine runSpin();
  engine::Routine waitReelMatchEffect(int rewardIndex, int rewardValue);
  void ActionRewardClosed();
  std::string GetAppEventCoinResultName() const;
  // The reward index of a row's item: the item when the machine grants it, else None.
  static int RewardIndexOf(int item);

  bool IsSpinning() const { return spinning_; }
  // The gauge of this machine's event.
  virtual int& LuckyGauge() const = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  virtual PopupType OwnType() const = 0;
  virtual PopupType SalePopup() const = 0;
  virtual AppEventManager::CoinCategory SaleCategory() const = 0;
  virtual AppEventManager::CoinCategory ShopCategory() const = 0;
  virtual AppEventManager::ItemEarnedBy EarnedBy() const = 0;
  virtual void SaveLuckyGauge() const = 0;
  virtual void FetchEventData() = 0;
  // The paid button while a free or lucky spin waits.
  virtual void ShowPaidSpin(bool freeWaits) = 0;
  virtual void ShowLuckyMachine(bool full) { (void)full; }
  // After the reels have stopped, before the reward shows.
  virtual void OnReelsStopped(const PacketDataSpecEventReward& row) { (void)row; }
  virtual void SendSlotResult(int coinsBefore, int rewardValue) { (void)coinsBefore, (void)rewardValue; }
  // Last in the spin, before input comes back.
  virtual void OnSpinEnd() {}

 private:
  // The draw: false (with the notice shown) when the table has nothing to draw.
  bool CanDraw();
  void UnlockInput();

  bool started_ = false;
  bool spinning_ = false;
  bool inputLocked_ = false;
  bool freeSpinAtDraw_ = false;
  bool backKeyBefore_ = false;
  int coinsBeforePrize_ = 0;
  int closeListener_ = 0;
  engine::RoutineHandle timer_;
};

// The Halloween machine.
class PopupSlotGame final : public PopupSlotMachine {
 public:
  int& LuckyGauge() const override;

 protected:
  PopupType OwnType() const override { return PopupType::PopupSlotGame; }
  PopupType SalePopup() const override { return PopupType::PopupSlotSale; }
  AppEventManager::CoinCategory SaleCategory() const override { return AppEventManager::CoinCategory::Halloween_Slot; }
  AppEventManager::CoinCategory ShopCategory() const override { return AppEventManager::CoinCategory::Halloween_Event; }
  AppEventManager::ItemEarnedBy EarnedBy() const override { return AppEventManager::ItemEarnedBy::HalloweenEvent; }
  void SaveLuckyGauge() const override;
  void FetchEventData() override;
  void ShowPaidSpin(bool freeWaits) override;
  void ShowLuckyMachine(bool full) override;
  void SendSlotResult(int coinsBefore, int rewardValue) override;
};

// The Saint Patrick machine: its paid button stays but cannot be pressed while a free spin
// waits, and after a spin the pay-table row of the prize lights up.
class PopupSaintPatrick final : public PopupSlotMachine {
 public:
  std::vector<engine::Ref<engine::Entity>> _endTableEffect;
  int _tableIdx = 0;

  int& LuckyGauge() const override;
  void InitActiceFalseEffect();
  void ActiceFalseEffect(int idx);
  // The pay-table row a row's prize lights, or nothing to keep the last one.
  static std::optional<int> TableIndexOf(const PacketDataSpecEventReward& row);

 protected:
  void OnStart() override;
  PopupType OwnType() const override { return PopupType::PopupSaintPatrick; }
  PopupType SalePopup() const override { return PopupType::PopupSaintSale; }
  AppEventManager::CoinCategory SaleCategory() const override { return AppEventManager::CoinCategory::SaintPatrick_Slot; }
  AppEventManager::CoinCategory ShopCategory() const override {
    return AppEventManager::CoinCategory::SaintPatrick_Event;
  }
  AppEventManager::ItemEarnedBy EarnedBy() const override { return AppEventManager::ItemEarnedBy::SaintPatickEvent; }
  void SaveLuckyGauge() const override;
  void FetchEventData() override;
  void ShowPaidSpin(bool freeWaits) override;
  void OnReelsStopped(const PacketDataSpecEventReward& row) override;
  void OnSpinEnd() override;
};

}  // namespace game
