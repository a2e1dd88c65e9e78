#pragma once

#include <vector>

#include "economy/shop/PopupSeasonSpinEventBase.h"

namespace game {

// The season wheel of Black Friday, Christmas and Valentine: the fixed wheels and packs, and a
// discount ticket that drops in when a spin ends.
class PopupSeasonSpinEventNormal : public PopupSeasonSpinEventBase {
 public:
  static constexpr float TICKET_FROM_SCALE = 2.4f;
  static constexpr float TICKET_SECONDS = 0.5f;

  engine::Ref<engine::Entity> objTicket;
  engine::Ref<engine::Text> textTicket;

  static const std::vector<SpinItemData>& FirstWheel();
  static const std::vector<SpinItemData>& Under50Wheel();
  static const std::vector<SpinItemData>& Over50Wheel();
  static const SpinDiscountItemData& FirstPack();
  static const std::vector<SpinDiscountItemData>& Packs();

  const std::vector<SpinItemData>& spinItemDataFirst() const override { return FirstWheel(); }
  const std::vector<SpinItemData>& spinItemDataUnder50Coin() const override { return Under50Wheel(); }
  const std::vector<SpinItemData>& spinItemDataOver50Coin() const override { return Over50Wheel(); }
  const SpinDiscountItemData& spinDiscountItemDataFirst() const override { return FirstPack(); }
  const std::vector<SpinDiscountItemData>& spinDiscountItemData() const override { return Packs(); }
  engine::Routine waitSpinResultEffect(int discountRate) override;

 protected:
  void OnStart() override;
};

}  // namespace game
