#pragma once

#include <array>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/Popup.h"

namespace game {

// The coupon just won: the ticket of its rate, for a moment, then the popup closes itself.
class PopupCouponEffect : public Popup {
 public:
  static constexpr float SHOW_SECONDS = 1.5f;
  // [0] the 20 % coupon, [1] the 50 % one.
  std::array<engine::Ref<engine::Entity>, 2> _goSalePoint;

  // 20 shows the 20 % ticket; any other rate the 50 % one.
  void Init(int rate);

 private:
  engine::Routine CloseLater();
};

// What coupon points are: an information popup.
class PopupCouponPoint : public Popup {};

}  // namespace game
