/*
 * Handles canvas payments for FacebookManager: it takes in the product list, starts a purchase,
 * sorts the payment result into success, cancellation or refusal, and posts the consume call.
 * PurchaseItem stores the wanted product id and both handlers as members, and CallbackInAppResult
 * reads them when the SDK answers. Only one purchase is therefore tracked at a time, and a second
 * PurchaseItem replaces the first one's id and handlers. Replies are checked key by key before
 * anything is taken from them.
 */
#include <charconv>
#include <cstdint>
#include <optional>
#include <algorithm>
#include <utility>

#include "data/util/Debug.h"
#include "economy/shop/IAPManager.h"
#include "engine/net/FormEncoding.h"
#include "services/social/FacebookManager.h"

namespace game {

namespace {

std::optional<engine::Json> ReplyObject(const SocialResult& result) {
  if (result.SdkError()) return std::nullopt;
  auto parsed = engine::codec::ParseJson(result.rawResult);
  if (!parsed.Ok() || !parsed->is_object()) return std::nullopt;
  return std::move(*parsed);
}

// A body that is not a JSON object is not an error here, so callers still have to test what
// ReplyObject gives them.
bool IsErrorReply(const SocialResult& result) {
  if (result.SdkError()) return true;
  std::optional<engine::Json> j = ReplyObject(result);
  return j && (j->contains("error") || j->contains("error_code"));
}

// Only a JSON string is accepted, with no conversion from numbers; out is left untouched on
// failure.
bool ReadText(const engine::Json& row, const char* key, std::string& out) {
  const auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Whole cents, as a number or a text of digits.
bool ReadCents(const engine::Json& row, std::int32_t& out) {
  const auto it = row.find("price_amount_cents");
  if (it == row.end()) return false;
  if (it->is_number_integer()) {
    // Read as 64 bits so the range can be checked before narrowing: 3000000000 is refused instead
    // of wrapping to a negative price.
    std::int64_t v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  if (!it->is_string()) return false;
  const std::string text = it->get<std::string>();
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Parsing stops at the first character that is not part of a number, so the end has to be
  // checked too: "199" gives 199, while "1.99" stops after the 1 and is refused.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

}  // namespace

void FacebookManager::CallbackProductList(const SocialResult& reply) {
  if (IsErrorReply(reply)) return;
  std::optional<engine::Json> j = ReplyObject(reply);
  if (!j || !j->contains("data") || !(*j)["data"].is_array()) return;
  // Emptied only after the reply has passed its checks. Pointers handed out earlier by
  // GetProductInfo become invalid here.
  _listProductInfo.clear();
  for (const engine::Json& row : (*j)["data"]) {
    if (!row.is_object()) continue;
    ProductInfo info;
    if (!ReadText(row, "product_id", info.product_id) || !ReadText(row, "price", info.price) ||
        !ReadText(row, "price_currency_code", info.price_currency_code) || !ReadCents(row, info.price_amount_cents)) {
      // The row was read into a local, so a half-filled product never reaches the list.
      continue;
    }
    _listProductInfo.push_back(std::move(info));
  }
  // Shop rows treat the store as ready; a purchase still goes through the store's own gate.
  IAPManager::Instance().IsStoreInitialized = true;
}

// Points into the list, so the result must not be kept across the next CallbackProductList. If an
// id is listed twice, the first entry wins.
const ProductInfo* FacebookManager::GetProductInfo(const std::string& productID) const {
  auto it = std::find_if(_listProductInfo.begin(), _listProductInfo.end(),
                         [&](const ProductInfo& p) { return p.product_id == productID; });
  return it == _listProductInfo.end() ? nullptr : &*it;
}

// Returns the price text as the reply gave it; it is not worked out from the cents.
std::string FacebookManager::GetProductMoneyString(const std::string& productID) const {
  const ProductInfo* p = GetProductInfo(productID);
  return p != nullptr ? p->price : std::string(UNKNOWN_PRODUCT_MONEY);
}

void FacebookManager::PurchaseItem(const std::string& productID, PurchaseSuccess success, PurchaseFail fail) {
  // The id and handlers are stored before the SDK is called, so they are in place even if the
  // answer arrives during that call.
  purchaseTargetProductID = productID;
  onPurchaseSuccess = std::move(success);
  onPurchaseFail = std::move(fail);
  engine::Ref<FacebookManager> self(this);
  sdk_->CanvasPayWithProductId(productID, PURCHASE_ACTION, 1, [self](const SocialResult& result) {
    if (FacebookManager* m = self.Get()) m->CallbackInAppResult(result);
  });
}

void FacebookManager::CallbackInAppResult(const SocialResult& result) {
  // Handlers are taken first: one may start the next purchase.
  PurchaseSuccess success = onPurchaseSuccess;
  PurchaseFail fail = onPurchaseFail;
  if (IsErrorReply(result)) {
    if (fail) fail(PurchaseFailureReason::PaymentDeclined);
    return;
  }
  std::optional<engine::Json> j = ReplyObject(result);
  if (j && j->contains("signed_request") && j->contains("product_id")) {
    const engine::Json& id = (*j)["product_id"];
    // The check for an empty target keeps a result with an empty product id from matching when no
    // purchase is pending.
    if (!purchaseTargetProductID.empty() && id.is_string() && id.get<std::string>() == purchaseTargetProductID) {
      // Only starts the consume request; the success handler runs without waiting for its outcome.
      Consume(*j);
      if (success) success(nullptr);
      return;
    }
    // A payment for another product than the one asked for is nothing this purchase may grant.
    Debug::LogWarning("canvas payment refused: it is not for the product asked for");
    // With the id cleared, no later result can match until PurchaseItem sets a new one. It is
    // cleared before the handler runs, since clearing it afterwards would wipe the id of a
    // purchase the handler had started.
    purchaseTargetProductID.clear();
    if (fail) fail(PurchaseFailureReason::PaymentDeclined);
    return;
  }
  // A "cancelled" key set to false does not count as the player's choice. That case, a missing key
  // and an unreadable reply are all reported as PaymentDeclined.
  const bool cancelled = j && j->contains("cancelled") && (*j)["cancelled"] != false;
  purchaseTargetProductID.clear();
  if (fail) fail(cancelled ? PurchaseFailureReason::UserCancelled : PurchaseFailureReason::PaymentDeclined);
}

// The allowed characters cannot end a path segment or start a query, so a token such as "ab_1"
// gives "/ab_1/consume", while "a/b" is refused. URL encoding leaves all of them unchanged.
bool FacebookManager::IsValidPurchaseToken(const std::string& token) {
  return !token.empty() && token.size() <= MAX_PURCHASE_TOKEN_LENGTH &&
         std::all_of(token.begin(), token.end(), [](unsigned char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
                  c == '.';
         });
}

void FacebookManager::Consume(const engine::Json& resultDictionary) {
  if (!resultDictionary.is_object()) return;
  const auto it = resultDictionary.find("purchase_token");
  // A missing, empty or non-text token ends quietly, while a malformed one is logged below.
  if (it == resultDictionary.end() || !it->is_string() || it->get<std::string>().empty()) return;
  const std::string token = it->get<std::string>();
  if (!IsValidPurchaseToken(token)) {
    Debug::LogWarning("canvas purchase not consumed: its purchase token is not a plain token");
    return;
  }
  // The SDK's Graph call carries the player's token; it is never part of a path.
  sdk_->GraphPost("/" + engine::UrlEncodeComponent(token) + "/consume", {});
}

void FacebookManager::Restore() {
  sdk_->GraphGet("/app/purchases", [](const SocialResult& result) {
    if (IsErrorReply(result)) return;
    std::optional<engine::Json> j = ReplyObject(result);
    if (!j || !j->contains("data") || !(*j)["data"].is_array()) return;
    // Earlier purchases are listed only; nothing is granted for them.
    for ([[maybe_unused]] const engine::Json& purchase : (*j)["data"]) {
    }
  });
}

}  // namespace game
