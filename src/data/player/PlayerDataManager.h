#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/BoosterType.h"
#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerStores.h"
#include "data/player/ServerItemIndex.h"
#include "data/util/MonoSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"

namespace game {

struct ResPacketAbTest;

// The player's saved state on the device. Loaded on its first frame; every value is written to
// the stores (PlayerStores::Current()) as soon as it changes. Nearly every subsystem reads and
// changes its public fields directly.
class PlayerDataManager : public MonoSingleton<PlayerDataManager> {
 public:
  static constexpr std::string_view KEY_SLOT_LUCY_GAUGE_VALUE = "SlotLuckyGaugeValue";
  static constexpr std::string_view KEY_SAINT_SLOT_LUCY_GAUGE_VALUE = "SaintSlotLuckyGaugeValue";

  std::int32_t NonPayingUserLevelThreshold = 100;

  // A tablet lays some panels out differently; the desktop is never one.
  static bool IsIPad() { return false; }
  std::int32_t lastLevelStreakFailCount = 0;
  std::int32_t lastLevelStreakClearCount = 0;
  std::int32_t _adContinueCnt = 0;
  // Per-level best score and highest stars, by level number.
  std::map<std::int32_t, std::int32_t> dicPlayedLevelScore;
  std::map<std::int32_t, std::int32_t> dicPlayedLevelStarPoint;
  std::int32_t lastPlayedLevel = -1;
  bool IsFirstAppInstall = true;
  bool IsFirstSession = true;
  engine::DateTime lastLoginDateTime = engine::DateTime::Now();
  std::string countryCode;
  // The order of the in-game booster bar, and of the pre-booster choice.
  static constexpr std::array<BoosterType, 5> enableBoosterIndexes{BoosterType::Hammer, BoosterType::CandyPack,
                                                                   BoosterType::HBomb, BoosterType::VBomb,
                                                                   BoosterType::Shuffle};
  static constexpr std::array<BoosterType, 3> enablePreBoosterIndexes{BoosterType::PrePlusMove, BoosterType::PreHBomb,
                                                                      BoosterType::PreSimpleBomb};
  std::vector<bool> markPreBooster;
  std::vector<bool> runPreBooster;
  bool IsFirstPlayer = true;
  static inline std::int32_t firstGameLaunchTick = 0;
  engine::DateTime lastRecvDailyBonusDateTime = engine::DateTime::Now();
  std::int32_t StepPackageIndex = 0;
  // Extra values carried in the server user record: the booster-pack purchase marks.
  std::map<std::string, std::int32_t> dicSyncToServerEtc;
  std::int32_t IsNoAds = 0;
  std::vector<std::shared_ptr<PlayerTimedState>> listTimes;
  std::shared_ptr<PlayerTimedState> offerData;
  std::shared_ptr<PlayerTimedState> commonUserLocalData;
  std::string adtest_type = "a";
  std::int32_t _pigCoin = 0;
  std::int32_t _salePoints = 0;
  std::int32_t _currentSalePrice = 20;
  std::int32_t _currentCollectId = 1;
  std::int32_t _currentCollectCnt = 0;
  std::int32_t _getCollectCnt = 0;
  engine::DateTime lastReviewDateTime = engine::DateTime::Now();
  static inline std::string deviceID;
  static constexpr std::string_view KEY_DEVICE_ID = "Device";
  bool isBonusLevelClear = false;
  bool isSeansonSpinEventLevelClear = false;
  bool isNewStageClear = false;
  std::int32_t PayCount = 0;
  float PayTotalDollar = 0.0f;
  std::int32_t LastPayUnixTimeStamp = 0;
  bool EnabledDoubleShopCoin = false;

  static constexpr std::string_view KEY_HEADER_BOOSTER = "Booster_";
  static constexpr std::string_view KEY_LEVEL = "LocalGid";
  static constexpr std::string_view KEY_OPTION_SOUND_BGM = "SoundBGM";
  static constexpr std::string_view KEY_OPTION_SOUND_EFFECT = "SoundEffect";
  static constexpr std::string_view KEY_HEADER_LEVEL_SCORE = "LvS";
  static constexpr std::string_view KEY_HEADER_LEVEL_STAR = "LvP";
  static constexpr std::string_view KEY_HEADER_ALL_CLEAR_LEVEL_TAG = "AllClearedLevel";
  static constexpr std::string_view KEY_COIN = "CCC";

  bool AllLevelCleared = false;
  std::int32_t CurrentLevelNo = 1;
  bool IsOnSoundBGM = true;
  bool IsOnSoundEffect = true;
  std::array<std::int32_t, 8> BoosterCount{1, 1, 1, 1, 1, 1, 1, 1};
  std::int32_t SlotLuckyGaugeValue = 0;
  std::int32_t SaintSlotLuckyGaugeValue = 0;
  std::string UserLATType = "LAT";
  std::int32_t UserLATOpenCnt = 0;

  // The stores every save goes to.
  static PlayerStores& Stores() { return PlayerStores::Current(); }

  // Coins. The balance never goes below 0: a change that would take it there is refused, nothing
  // is written, and the answer is false.
  std::int32_t Coin() const { return coin; }
  // In memory only, without saving; a negative value reads as 0.
  void Coin(std::int32_t value);
  bool IncreaseCoin(std::int32_t amount);
  [[nodiscard]] bool DecreaseCoin(std::int32_t amount);
  bool SetCoin(std::int32_t amount);
  void SaveCoinData();

  // Boosters. A count never goes below 0.
  void UpdateBoosterData(BoosterType kind, std::int32_t count);
  void IncreaseBoosterData(BoosterType kind, std::int32_t amount, std::int32_t earnedBy);
  void IncreaseBoosterData(ServerItemIndex item, std::int32_t amount, std::int32_t earnedBy);
  void SaveBoosterData();
  static std::int32_t GetBoosterUiIndexesFromBoosterType(BoosterType kind, bool zeroWhenAbsent);
  static std::int32_t GetPreBoosterIndex(BoosterType kind);
#ifndef NDEBUG
  // A designer's shortcut, in developer builds only: one more of every booster, in memory.
  void CheatGetMoreBooster();
#endif

  void RewardServerItem(ServerItemIndex item, std::int32_t count, std::int32_t earnedBy, std::int32_t gid,
                        bool holdOnUpdateCoin);
  static std::string GetRewardCountValue(ServerItemIndex item, std::int32_t count);

  // Level progress: records the cleared level's best score and highest stars and advances the
  // current level on a first clear.
  void UpdateLevelScore(std::int32_t gid, std::int32_t score, std::int32_t stars);
  void SaveLocalScoreAndStarPoint();
  void SaveCurrentLevel();
  // The level verdict's two streak counters.
  void SaveLevelStreakCounts();

  bool IsPayUser() const { return PayCount > 0; }
  bool IsHighLevelNonPayingUser() const { return PayCount <= 0 && CurrentLevelNo >= NonPayingUserLevelThreshold; }
  void SetNonPayingUserLevel(std::int32_t level) { NonPayingUserLevelThreshold = level; }
  void SavePayInfo();
  void IncStepPackageIndex();
  void SetBuyBoosterPack(BoosterPackType packKind);
  // The piggy bank never holds more than this.
  static constexpr std::int32_t MAX_PIG_COIN = 300;
  void SavePigCoin(std::int32_t amount);
  std::int32_t getPigCoin();
  void SaveShopSalePoint(std::int32_t points);
  std::int32_t GetShopSalePoint();
  void SaveSalePrice(std::int32_t price);
  std::int32_t GetSalePrice();
  void SaveSaleCoupon(bool on);
  bool GetSaleCoupon();
  std::int32_t LoadIsBuyNoAds();
  void SetIsBuyNoAds(std::int32_t value);

  // Block-collect event progress.
  std::int32_t GetCollectIdx();
  void SaveCollectIdx(std::int32_t step);
  std::int32_t GetCollectCnt();
  void SaveCollectCnt(std::int32_t n);
  std::int32_t GetCollectOrder();
  void SaveCollectOrder(std::int32_t order);
  void InitCollect();

  // A/B group and lobby flags.
  std::string GetAbTest_Type();
  void SaveNewLobby();
  void SetSwichUICnt();
  std::int32_t GetSwichUICnt();
  void FirstNewLobbyPlayer(bool on);
  bool GetNewLobbyPlayer();
  void NewLobbyPopup(bool on);
  bool GetNewLobbyPopup();
  bool Get2X2AB_Test();
  void SaveAbTest_Type();
  // nullptr stands for an empty or unreadable reply.
  void callBackAbTest(const ResPacketAbTest* reply);
  void SaveAbTest(std::string_view name);

  // Dates.
  void LoadLastLoginDateTime();
  void LoadLastDailyBonusDate();
  void SetDailyBonusReceived();
  void LoadFirstInstallDate();
  void SetReviewReceived();
  std::int32_t GetRetension() const { return GetDayGap(lastReviewDateTime, lastLoginDateTime); }
  // Calendar days from `before`'s local date to `after`'s; 0 when `after` is on an earlier day.
  static std::int32_t GetDayGap(const engine::DateTime& before, const engine::DateTime& after);
  static void SetSessionStartDateTimeString();
  static void SetSessionEndDateTimeString();
  static std::string GetSessionStartDateTimeString();
  static std::string GetSessionEndDateTimeString();

  static std::string GetDeviceID();
  void MarkFirstPlay();
  void SaveOptionSound();
  void SaveSlotGameData();
  void SaveSaintSlotGameData();
  void SaveLATType(std::string_view type);
  void ResetLATOpenCnt();
  void SaveLATOpenCnt();
  std::string GetJsonSaveDataForBackup();

  template <class T>
  std::shared_ptr<T> GetData() const {
    for (const auto& entry : listTimes) {
      if (auto typed = std::dynamic_pointer_cast<T>(entry)) return typed;
    }
    return nullptr;
  }

  // The 0.1 s tick of the timed offers and event states; runs for the life of the object.
  engine::Routine TimerTick();
  // The one-time country lookup.
  engine::Routine waitCheckCountryCode();
  void checkCountryAD(std::string_view code);

 protected:
  void OnStart() override;

 private:
  void LoadCoinAndBoosters();
  void LoadPayInfo();
  void LoadLevelProgress();
  void MarkUserDataChanged();

  std::int32_t coin = 0;
};

}  // namespace game
