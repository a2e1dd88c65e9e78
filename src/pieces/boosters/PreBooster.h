#pragma once

#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "pieces/boosters/Booster.h"

namespace game {

// A pre-booster button of the level-start popup: a toggle of one pre-booster, bought with coins
// or, for eligible players, with a rewarded video when none is owned. The choice is the player
// data's two flags of its index, which the level start reads.
class PreBooster : public Booster {
 public:
  // The ad-watching funnel's steps this button reports: its video asked for, its reward earned.
  static constexpr std::int32_t AD_FUNNEL_CLICKED = 2;
  static constexpr std::int32_t AD_FUNNEL_COMPLETED = 3;

  engine::Ref<engine::Entity> priceObj;
  std::int32_t PriceCoin = 3;
  engine::Ref<engine::Entity> adBtn;
  std::int32_t preBoosterIndex = 0;

  void Caching() override;
  void UseBooster(bool isTutorial) override;
  void CancelBooster() override {}
  void UpdateTextBoosterCount() override;
  void UpdatTextBoosterCountZero() override;
  void Refresh();
  void MarkBooster();
  void UnMarkBooster(bool isOnDisable);
  // The player may watch a video instead of paying.
  bool AdEligible() const;

 protected:
  void OnStart() override;
  // A selected pre-booster stays selected on the back key: the popup's own close handles it.
  void OnUpdate() override {}

 private:
  void Toggle();
  void OnRewardedVideo(bool rewarded);
};

}  // namespace game
