#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/player/ServerItemIndex.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class SpinWheel;

// The season event's discount wheel: one free spin per opening, then paid spins of 1 to 5 coins,
// each stopping on a weighted discount that lowers the coin price of one item pack. The numbers
// come from the five table properties of a subclass.
class PopupSeasonSpinEventBase : public Popup {
 public:
  struct SpinItemData {
    int discount = 0;
    int prob = 0;
  };
  struct SpinDiscountItemData {
    int rewardCoin = 0;
    std::vector<RewardItemData> rewardItemDatas;
    int saleCoin = 0;
  };

  static constexpr int MaxItem = 8;
  static constexpr int PACK_ITEMS = 7;
  static constexpr int MAX_RETRY_COIN = 5;
  static constexpr int RICH_COINS = 50;
  static constexpr double REMAIN_PANEL_HOURS = 24;
  static constexpr float RESULT_WAIT = 0.5f;
  static constexpr float PORTRAIT_WIDENING = 100;
  static constexpr AppEventManager::CoinCategory coinCategory = AppEventManager::CoinCategory::SeasonSpinEvent;

  // From the template.
  std::string eventName;
  float duration = 5;
  int numOfRotation = 10;

  bool enableButton = true;
  int retryCount = 0;
  int retryCoinValue = 1;
  bool spinByCoin = false;
  int selectedRewardItemDataIndex = -1;
  std::vector<SpinItemData> spinItemData;
  int rewardItemIndex = 0;
  SpinDiscountItemData spinRewardItemData;
  int saleItemPackCoinPrice = 0;
  engine::DateTime eventEndDateTime;

  // The interface objects.
  engine::Ref<SpinWheel> spinner;
  std::array<engine::Ref<engine::Text>, MaxItem> textSegments;
  engine::Ref<engine::Entity> buttonFreeSpin;
  engine::Ref<engine::Entity> buttonCoinSpin;
  engine::Ref<engine::Text> textCoinSpin;
  engine::Ref<engine::Entity> buttonClose;
  engine::Ref<engine::Entity> objDiscount;
  engine::Ref<engine::Text> textFullPrice;
  engine::Ref<engine::Text> textSalePrice;
  engine::Ref<engine::Text> textRewardCoin;
  std::array<engine::Ref<engine::UiImage>, PACK_ITEMS> imageRewardItems;
  std::array<engine::Ref<engine::Text>, PACK_ITEMS> textRewardItems;
  engine::Ref<engine::Entity> objRemainTime;
  engine::Ref<engine::Text> textRemainTime;
  engine::Ref<engine::Text> textDescription;
  engine::Ref<engine::RectTransform> rectBackground;

  virtual const std::vector<SpinItemData>& spinItemDataFirst() const = 0;
  virtual const std::vector<SpinItemData>& spinItemDataUnder50Coin() const = 0;
  virtual const std::vector<SpinItemData>& spinItemDataOver50Coin() const = 0;
  virtual const SpinDiscountItemData& spinDiscountItemDataFirst() const = 0;
  virtual const std::vector<SpinDiscountItemData>& spinDiscountItemData() const = 0;
  virtual engine::Routine waitSpinResultEffect(int discountRate) = 0;

  void OnPressSpin();
  void OnPressBuyItem();
  void OnEventClose() override;

  // The season's booster packs before the coin shop; false when both are bought.
  static bool CheckOpenChristmasPackage();
  static bool CheckOpenValentinePackage();
  static void OpenCoinShop();

  // The pack's price after a discount, as the single-precision sum computes it.
  static int DiscountedPrice(int saleCoin, int discount);
  // The pack offered to a player with `coins` (a player who spun this year already).
  static int PackIndexFor(const std::vector<SpinDiscountItemData>& packs, int coins);
  // The yearly flag's key: the event name followed by the local year.
  static std::string SpinFlagKey(const std::string& eventName);
  bool SpunThisYear() const;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void SetSpinFlag();
  engine::Routine SpinResult(int segment);
  bool closed_ = false;
};

}  // namespace game
