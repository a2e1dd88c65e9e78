#pragma once

#include "engine/core/Entity.h"

namespace game {

// The coin shop's rewarded-video row: two coins for a video, once, for a high-level player who
// never paid.
class CoinShopAdCoinItem : public engine::Component {
 public:
  static constexpr int AD_COINS = 2;
  void OnRewardADButtonEvent();

 protected:
  void OnStart() override;
};

}  // namespace game
