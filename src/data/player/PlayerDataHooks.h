#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/player/BoosterType.h"

namespace game {

// A state the player data keeps and ticks without knowing its type: the timed offers of
// `listTimes`, the offer data and the event-state registry belong to the shop layer above.
class PlayerTimedState {
 public:
  virtual ~PlayerTimedState() = default;
  virtual void Init() {}
  virtual void Tick() {}
};

// What the player data asks of objects in layers above it (analytics, ads, the interface, the
// shop and events). The game's installation fills every entry whose target exists; an entry
// marked "Waiting for" names the class it will call once that exists. An empty entry is skipped,
// which is what the player data does whenever the object it would ask is absent.
struct PlayerDataHooks {
  // Analytics and reporting.
  std::function<void(BoosterType kind, int earnedBy, int amount, int price, int countInStock)> sendInGameItemEarned;
  std::function<void(int gid, int balanceBefore, int amount, int balanceAfter, int earnedBy)> sendCoinEarned;
  std::function<void(const std::string& group)> sendAbTest;
  std::function<void()> initBiUser;
  std::function<void(int step)> reportBiProgress;
  std::function<void()> sendRetention;

  // Ads: the interstitial handling of the countries "IN", "ID" and "PH".
  std::function<void(bool)> setSelectedInterstitialCountryAD;

  // Interface and scenes.
  std::function<void(bool)> setHoldOnUpdateCoin;
  std::function<void()> updateInGameBoosterCounts;
  std::function<bool()> isGameScene;
  std::function<bool()> isMapToolScene;
  // The social login's access token; "" when not logged in.
  std::function<std::string()> accessToken;

  // Shop and events.
  std::function<bool()> isSeasonSpinEventRunning;
  std::function<std::shared_ptr<PlayerTimedState>()> makeStarterPackTimer;
  std::function<std::shared_ptr<PlayerTimedState>()> makeOfferData;
  std::function<std::shared_ptr<PlayerTimedState>()> makeEventStateRegistry;

  static PlayerDataHooks& Get();
  // Every entry by name with whether it is set, in declaration order.
  std::vector<std::pair<std::string_view, bool>> Entries() const;
  void Clear() { *this = PlayerDataHooks{}; }
};

}  // namespace game
