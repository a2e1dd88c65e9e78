#pragma once

#include <string_view>

#include "data/player/PlayerDataHooks.h"

namespace game {

// The special offer shown after a fail streak: which of the three offers comes next and the
// level at which the last one was shown, kept in the persistent settings.
class OfferData final : public PlayerTimedState {
 public:
  static constexpr std::string_view KEY_LEVEL = "SpecialOfferLevel";
  static constexpr std::string_view KEY_STEP = "SpecialOfferStep";
  static constexpr std::string_view KEY_PURCHASED = "SpecialOfferPurchased";
  // Levels between two offers after a purchase of the last one, and without.
  static constexpr int GAP_AFTER_PURCHASE = 20;
  static constexpr int GAP_WITHOUT_PURCHASE = 30;
  static constexpr int LAST_STEP = 3;
  static constexpr int HIGH_LEVEL = 100;

  // The offer step 0 to 3 (0: none chosen yet).
  int PurchaseOfferId = 0;
  // The level of the last offer, 0 when none was shown.
  int offerLevel = 0;
  bool purchased = false;

  void Init() override;
  bool IsActiveOffer(int level) const;
  void SetOffer(int level);
  // The shop's purchase of the current offer.
  void SetPurchased();

 private:
  void Save() const;
};

}  // namespace game
