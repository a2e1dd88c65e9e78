#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "pieces/boosters/Booster.h"

namespace game {

// The shuffle booster: no cell is picked; the level's shuffle runs. When none is owned one is
// bought on the spot for coins.
class BoosterShuffle : public Booster {
 public:
  static constexpr std::int32_t shuffleEffectType = 2;
  std::int32_t itemCount = 1;
  std::int32_t itemPrice = 3;
  engine::Ref<engine::Entity> priceObj;
  bool usingBooster = false;

  void Caching() override;
  void ForceStart() override;
  void UseBooster(bool isTutorial) override;
  void UpdateTextBoosterCount() override;
  void CancelBooster() override;
  bool CheckEnableBoosterForShuffle(bool isTutorial);
  void OnPressBuyItem();
  void Run();

 private:
  engine::Routine UseShuffle();
};

}  // namespace game
