/*
 * Checks how the social manager turns payment and product list replies into handler calls, consume
 * posts and prices. Some tests hand a reply straight to the manager's callback, others go through
 * the local SDK and step the runtime until its answer arrives. The fixture logs in first, because
 * the checks on graph paths need a real token to search for. Handler calls are recorded in a
 * counter and a list, which each case resets before it acts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/shop/IAPManager.h"
#include "engine/core/Runtime.h"
#include "services/social/FacebookManager.h"
#include "services/social/LocalSocialSdk.h"

namespace game {
namespace {

using Reason = PurchaseFailureReason;

constexpr const char* TARGET = "fennstore_coin_1_f";

// The social manager on the local SDK, logged in, with a canvas purchase's handlers recorded.
class FacebookPaymentsTest : public ::testing::Test {
 protected:
  // The SDK is named before the manager is first used, then stepped so it starts before the login.
  // The asserts stop a test early if no token came, since ExpectNoTokenInAnyPath dereferences it.
  void SetUp() override {
    FacebookManager::UseSdk(sdk);
    Social();
    rt.Step();
    Social().CallFBLogin(AppEventManager::FacebookLoginFromWhere::Option_Popup);
    for (int i = 0; i < 3; ++i) rt.Step();
    ASSERT_TRUE(sdk->IsLoggedIn());
    ASSERT_TRUE(FacebookManager::fbAccessToken.has_value());
  }
  void TearDown() override { FacebookManager::UseSdk(nullptr); }

  static FacebookManager& Social() { return FacebookManager::Instance(); }
  // Puts the manager in the state of a purchase under way without calling PurchaseItem, so a
  // result can be passed to the callback directly. It is called again for each case because some
  // results clear the target.
  void Expect(const std::string& productId) {
    FacebookManager& m = Social();
    m.purchaseTargetProductID = productId;
    m.onPurchaseSuccess = [this](const StorePurchase* record) {
      ++successes;
      // A canvas purchase has no store record, so a success handler must cope with null.
      EXPECT_EQ(record, nullptr);
    };
    m.onPurchaseFail = [this](Reason r) { failures.push_back(r); };
  }
  // Looks for both the parameter name and the token's value, so a token passed under another name
  // is found too.
  void ExpectNoTokenInAnyPath() {
    const std::string token = *FacebookManager::fbAccessToken;
    for (const auto* paths : {&sdk->graphPosts, &sdk->graphQueries}) {
      for (const std::string& path : *paths) {
        EXPECT_EQ(path.find("access_token"), std::string::npos) << path;
        EXPECT_EQ(path.find(token), std::string::npos) << path;
      }
    }
  }

  engine::Runtime rt;
  std::shared_ptr<LocalSocialSdk> sdk = std::make_shared<LocalSocialSdk>();
  int successes = 0;
  std::vector<Reason> failures;
};

TEST_F(FacebookPaymentsTest, AResultIsAPurchaseOnlyForTheProductAskedForAndOnlyAPlainTokenIsConsumed) {
  struct Case {
    const char* name;
    SocialResult result;
    int successes;
    std::vector<Reason> failures;
    std::vector<std::string> posts;
    // The target is cleared by a cancel, by a reply without a purchase and by one for another
    // product. It stays after an SDK error, an error reply and a success.
    std::string targetAfter;
  };
  // Holds the fields of a paid reply without the outer braces, so each case can append its own
  // purchase_token before closing the object.
  const std::string paid = R"("signed_request":"x.y","product_id":")" + std::string(TARGET) + "\"";
  // Payment and consumption are judged separately. With "99.tok-en_1" the purchase succeeds and
  // /99.tok-en_1/consume is posted. With "a/b?c" it still succeeds, but nothing is posted, because
  // the slash and question mark would change the path. A reply for another product fails even
  // though its token is well formed.
  const Case cases[] = {
      {"sdk error", {"the dialog failed", ""}, 0, {Reason::PaymentDeclined}, {}, TARGET},
      {"error reply", {"", R"({"error":{"code":1383010}})"}, 0, {Reason::PaymentDeclined}, {}, TARGET},
      {"cancelled", {"", R"({"cancelled":true})"}, 0, {Reason::UserCancelled}, {}, ""},
      {"not cancelled", {"", R"({"payment_id":"1"})"}, 0, {Reason::PaymentDeclined}, {}, ""},
      {"good token", {"", "{" + paid + R"(,"purchase_token":"99.tok-en_1"})"}, 1, {}, {"/99.tok-en_1/consume"}, TARGET},
      {"empty token", {"", "{" + paid + R"(,"purchase_token":""})"}, 1, {}, {}, TARGET},
      {"missing token", {"", "{" + paid + "}"}, 1, {}, {}, TARGET},
      {"path in token", {"", "{" + paid + R"(,"purchase_token":"a/b?c"})"}, 1, {}, {}, TARGET},
      {"another product",
       {"", R"({"signed_request":"x.y","product_id":"vvip_bundle_tsl","purchase_token":"tok"})"},
       0,
       {Reason::PaymentDeclined},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    successes = 0;
    failures.clear();
    sdk->graphPosts.clear();
    Expect(TARGET);
    Social().CallbackInAppResult(c.result);
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(sdk->graphPosts, c.posts);
    EXPECT_EQ(Social().purchaseTargetProductID, c.targetAfter);
  }
  // Tests both sides of the limit: one character too long is refused, and exactly the maximum is
  // accepted once the last one is removed.
  std::string longToken(FacebookManager::MAX_PURCHASE_TOKEN_LENGTH + 1, 'a');
  EXPECT_FALSE(FacebookManager::IsValidPurchaseToken(longToken));
  longToken.pop_back();
  EXPECT_TRUE(FacebookManager::IsValidPurchaseToken(longToken));
  ExpectNoTokenInAnyPath();
}

TEST_F(FacebookPaymentsTest, ACanvasPurchaseThroughTheSdkEndsInExactlyOneHandler) {
  struct Case {
    LocalSocialSdk::PaymentAnswer answer;
    int successes;
    std::vector<Reason> failures;
    std::size_t posts;
  };
  // A completed purchase leads to one graph post, the consume call; a cancel or an error leads to
  // none.
  const Case cases[] = {{LocalSocialSdk::PaymentAnswer::Purchased, 1, {}, 1},
                        {LocalSocialSdk::PaymentAnswer::Cancelled, 0, {Reason::UserCancelled}, 0},
                        {LocalSocialSdk::PaymentAnswer::Error, 0, {Reason::PaymentDeclined}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    successes = 0;
    failures.clear();
    sdk->graphPosts.clear();
    sdk->paymentAnswer = c.answer;
    Social().PurchaseItem(
        TARGET, [this](const StorePurchase*) { ++successes; }, [this](Reason r) { failures.push_back(r); });
    // Callers may rely on PurchaseItem returning before either handler runs; the answer comes with
    // the steps that follow.
    EXPECT_EQ(successes + static_cast<int>(failures.size()), 0) << "never inside the call";
    for (int i = 0; i < 3; ++i) rt.Step();
    EXPECT_EQ(sdk->canvasPayments.back(), TARGET);
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(sdk->graphPosts.size(), c.posts);
  }
  Social().Restore();
  for (int i = 0; i < 3; ++i) rt.Step();
  EXPECT_EQ(sdk->graphQueries.back(), "/app/purchases");
  ExpectNoTokenInAnyPath();
}

TEST_F(FacebookPaymentsTest, TheProductListIsReplacedByAReplyAndKeptThroughAnError) {
  FacebookManager& m = Social();
  IAPManager& store = IAPManager::Instance();
  // With no list received yet, the price falls back to $0.01.
  EXPECT_EQ(m.GetProductMoneyString(TARGET), "$0.01");
  // Of the four elements two survive. no_price lacks its price and half_cent has 100.5 cents, so
  // both are dropped, while the text "200" is accepted and read as 200.
  m.CallbackProductList({"", R"({"data":[
      {"product_id":"fennstore_coin_1_f","price":"$5.99","price_currency_code":"USD","price_amount_cents":599},
      {"product_id":"no_price","price_currency_code":"USD","price_amount_cents":100},
      {"product_id":"half_cent","price":"$1.005","price_currency_code":"USD","price_amount_cents":100.5},
      {"product_id":"text_cents","price":"$2.00","price_currency_code":"USD","price_amount_cents":"200"}]})"});
  ASSERT_EQ(m._listProductInfo.size(), 2u) << "elements lacking a key or whole cents are skipped";
  EXPECT_EQ(m.GetProductMoneyString(TARGET), "$5.99");
  EXPECT_EQ(m.GetProductInfo(TARGET)->price_amount_cents, 599);
  EXPECT_EQ(m.GetProductInfo("text_cents")->price_amount_cents, 200);
  EXPECT_EQ(m.GetProductInfo("no_price"), nullptr);
  // A skipped element behaves like an unknown product and gets the fallback price, not the $1.005
  // from the reply.
  EXPECT_EQ(m.GetProductMoneyString("half_cent"), "$0.01");
  EXPECT_TRUE(store.IsStoreInitialized) << "shop rows treat the store as ready";
  EXPECT_FALSE(store.BuyProduct(0, {}, {}, m)) << "the device store still refuses";

  // Cleared by hand so that the loop can show a failed reply does not set it again.
  store.IsStoreInitialized = false;
  // Three ways to fail: an SDK error, an error object, and a reply without a data key. Each must
  // leave the two known products in place.
  for (const SocialResult& bad : {SocialResult{"offline", ""}, SocialResult{"", R"({"error":{"code":4}})"},
                                  SocialResult{"", R"({"paging":{}})"}}) {
    m.CallbackProductList(bad);
    EXPECT_EQ(m._listProductInfo.size(), 2u);
    EXPECT_FALSE(store.IsStoreInitialized);
  }
  // An empty data array is a valid answer, unlike a missing one, so it replaces the list and
  // prices return to the fallback.
  m.CallbackProductList({"", R"({"data":[]})"});
  EXPECT_TRUE(m._listProductInfo.empty());
  EXPECT_EQ(m.GetProductMoneyString(TARGET), "$0.01");
}

}  // namespace
}  // namespace game
