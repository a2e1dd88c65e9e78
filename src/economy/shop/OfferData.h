#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/player/PlayerDataHooks.h"

namespace game {

// The special offer's ladder for players who keep failing: which of the three offers comes next,
// the level at which it was last shown and whether that showing ended in a purchase, kept in the
// persistent setting "OfferData" as "id_level_isPurchase_".
class OfferData final : public PlayerTimedState {
 public:
  static constexpr int MAXOFFERINDEX = 3;
  static constexpr int CONDITION_OFFER_1_MINLEVEL = 100;
  static constexpr int SUCCESS_LEVEL_TERM = 20;
  static constexpr int FAIL_LEVEL_TERM = 30;
  static constexpr std::string_view OFFERDATA = "OfferData";
  static constexpr int REWARDS = 5;
  // Per offer: coins, hammer, candy pack, horizontal and vertical bomb.
  static constexpr std::array<std::array<int, REWARDS>, MAXOFFERINDEX> RewardCount{
      {{100, 1, 1, 1, 1}, {300, 2, 2, 2, 2}, {500, 3, 3, 3, 3}}};
  static constexpr std::array<int, MAXOFFERINDEX> SaleRate{80, 90, 90};

  // 0: never offered, else 1 to 3.
  int PurchaseOfferId = 0;
  // The level of the last showing, -1 for never.
  int LevelOfferAppear = -1;
  // 1: the last showing ended in a purchase, 0: without one, -1: not recorded yet.
  int IsPurchase = -1;

  void Init() override;
  bool IsActiveOffer(int level) const;
  void SetOffer(int level);
  void SetBuyOffer(bool isBuy) { IsPurchase = isBuy ? 1 : 0; }
  void SaveOfferData() const;
  int NextId() const;
  void CheatOffer(int id);

  // The stored text of a state, and back; nullopt for a text that is not three integers.
  static std::string ToText(int id, int level, int isPurchase);
  struct Stored {
    int id, level, isPurchase;
  };
  static std::optional<Stored> FromText(std::string_view text);

 private:
  // The keys of the first form of this state, read once into "OfferData" and removed.
  static constexpr std::string_view OLD_KEY_LEVEL = "SpecialOfferLevel";
  static constexpr std::string_view OLD_KEY_STEP = "SpecialOfferStep";
  static constexpr std::string_view OLD_KEY_PURCHASED = "SpecialOfferPurchased";
  bool MoveOldKeys();
};

}  // namespace game
