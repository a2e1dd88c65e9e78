#include "economy/shop/OfferData.h"

#include <algorithm>

#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"

namespace game {

void OfferData::Init() {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  offerLevel = plain.GetInt(KEY_LEVEL, 0);
  PurchaseOfferId = std::clamp(plain.GetInt(KEY_STEP, 0), 0, LAST_STEP);
  purchased = plain.GetInt(KEY_PURCHASED, 0) != 0;
}

bool OfferData::IsActiveOffer(int level) const {
  if (!ServerDataTable::Instance().SpecialOfferView) return false;
  if (offerLevel <= 0) return true;
  return level - offerLevel >= (purchased ? GAP_AFTER_PURCHASE : GAP_WITHOUT_PURCHASE);
}

void OfferData::SetOffer(int level) {
  if (offerLevel <= 0) {
    PurchaseOfferId = level < HIGH_LEVEL ? 2 : 1;
  } else if (purchased) {
    PurchaseOfferId = std::min(PurchaseOfferId + 1, LAST_STEP);
  }
  offerLevel = level;
  purchased = false;
  Save();
}

void OfferData::SetPurchased() {
  purchased = true;
  Save();
}

void OfferData::Save() const {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  plain.SetInt(KEY_LEVEL, offerLevel);
  plain.SetInt(KEY_STEP, PurchaseOfferId);
  plain.SetInt(KEY_PURCHASED, purchased ? 1 : 0);
}

}  // namespace game
