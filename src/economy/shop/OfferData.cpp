/*
 * Keeps the state of the special offer and decides when it may show again and which of its three
 * steps is next. Init loads the state from one text, or carries it over from three older keys when
 * that text is empty. IsActiveOffer then tells whether a level is due, and SetOffer picks the
 * offer and records the showing. SaveOfferData writes the three fields back to the player's plain
 * store.
 */
#include "economy/shop/OfferData.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"

namespace game {

namespace {

// Takes the part only when all of it is one int: "12x", an empty part and a number out of range
// give nullopt, while "-1" reads.
std::optional<int> ReadInt(std::string_view part) {
  int value = 0;
  const char* end = part.data() + part.size();
  const auto [ptr, ec] = std::from_chars(part.data(), end, value);
  if (part.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

// The closing underscore is needed, as FromText counts a part only when an underscore ends it: 2,
// 120, 0 becomes "2_120_0_", while "2_120_0" would be refused.
std::string OfferData::ToText(int id, int level, int isPurchase) {
  return std::to_string(id) + "_" + std::to_string(level) + "_" + std::to_string(isPurchase) + "_";
}

std::optional<OfferData::Stored> OfferData::FromText(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (parts.size() < 3) {
    const std::size_t cut = text.find('_', start);
    if (cut == std::string_view::npos) break;
    parts.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  const auto id = ReadInt(parts[0]);
  const auto level = ReadInt(parts[1]);
  const auto bought = ReadInt(parts[2]);
  if (!id || !level || !bought) return std::nullopt;
  return Stored{*id, *level, *bought};
}

bool OfferData::MoveOldKeys() {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  if (!plain.Has(OLD_KEY_STEP) && !plain.Has(OLD_KEY_LEVEL) && !plain.Has(OLD_KEY_PURCHASED)) return false;
  const int level = plain.GetInt(OLD_KEY_LEVEL, 0);
  PurchaseOfferId = std::clamp(plain.GetInt(OLD_KEY_STEP, 0), 0, MAXOFFERINDEX);
  LevelOfferAppear = level > 0 ? level : -1;
  // The first form cleared its purchase mark at each showing: unmarked is "no purchase".
  IsPurchase = plain.GetInt(OLD_KEY_PURCHASED, 0) != 0 ? 1 : (LevelOfferAppear > 0 ? 0 : -1);
  // Written before the old keys go, so the state is stored in at least one form at each step.
  SaveOfferData();
  plain.Remove(OLD_KEY_LEVEL);
  plain.Remove(OLD_KEY_STEP);
  plain.Remove(OLD_KEY_PURCHASED);
  return true;
}

void OfferData::Init() {
  LevelOfferAppear = -1;
  IsPurchase = -1;
  PurchaseOfferId = 0;
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  const std::string text = plain.GetText(OFFERDATA, "");
  if (text.empty()) {
    MoveOldKeys();
    return;
  }
  // A text that does not read counts as never offered.
  if (const auto stored = FromText(text)) {
    PurchaseOfferId = stored->id;
    LevelOfferAppear = stored->level;
    IsPurchase = stored->isPurchase;
  }
}

bool OfferData::IsActiveOffer(int level) const {
  if (!ServerDataTable::Instance().SpecialOfferView) return false;
  if (LevelOfferAppear == -1) return true;
  // Shown at level 120, the offer returns at 140 after a purchase and at 150 otherwise; an
  // unrecorded -1 counts as no purchase.
  return level - LevelOfferAppear >= (IsPurchase == 1 ? SUCCESS_LEVEL_TERM : FAIL_LEVEL_TERM);
}

// A purchase moves on by one offer, stopping at 3; without one the same offer is repeated. A first
// showing starts at 2 below level 100 and at 1 from there on.
void OfferData::SetOffer(int level) {
  if (IsPurchase == 1) {
    PurchaseOfferId = NextId();
  } else if (LevelOfferAppear == -1) {
    PurchaseOfferId = level < CONDITION_OFFER_1_MINLEVEL ? 2 : 1;
  }
  LevelOfferAppear = level;
  SaveOfferData();
}

void OfferData::SaveOfferData() const {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  plain.SetText(OFFERDATA, ToText(PurchaseOfferId, LevelOfferAppear, IsPurchase));
  plain.Flush();
}

int OfferData::NextId() const { return std::min(MAXOFFERINDEX, PurchaseOfferId + 1); }

void OfferData::CheatOffer(int id) {
  PurchaseOfferId = id;
  SaveOfferData();
}

}  // namespace game
