/*
 * Drives the in-app purchase manager through whole purchases against a local store whose pending
 * transactions live in a JSON file in a temporary folder. A test queues the store's next answer,
 * buys with a success and a failure handler, then steps the runtime, because answers arrive on a
 * later frame and not inside the call. It then checks what the manager left behind: booked totals
 * in the settings, revenue events in the sink, and transactions confirmed or still pending. A
 * purchase with no live buyer waiting for it goes to a redelivery grant registered per product.
 * Grants, the installed store and several services are static, so the fixture has to put them back
 * after each test.
 */
#include "economy/shop/IAPManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/IRVManager.h"
#include "data/server/VorteGameSettings.h"
#include "economy/shop/LocalStore.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/MemorySettings.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "ingame_ui/GameServices.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/AnalyticsSink.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/CurrentLevelCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Outcome = LocalStore::Outcome;
using Reason = PurchaseFailureReason;

constexpr int COIN1 = static_cast<int>(IAPManager::StoreProductType::Coin1);
constexpr int HAMMER_PACK = static_cast<int>(IAPManager::StoreProductType::BoosterPackHammer);
constexpr int STARTER_PACK_2 = static_cast<int>(IAPManager::StoreProductType::StarterPack2);

// A file that cannot be opened yields an empty string and no error, so a caller that searches for
// absent text must also check that something was written.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A manager with the local store on a data folder of its own, fresh settings, and the
// attribution events kept in memory.
class IAPManagerTest : public ::testing::Test {
 protected:
  // Settings and clock are members of the fixture, so they are installed anew for each test before
  // any manager is asked for. The product stack is static and could still hold indices from an
  // earlier test.
  void SetUp() override {
    PlayerStores::Install(&stores);
    engine::WallClock::Install(&clock);
    AdjustManager::SetService(std::make_shared<LocalAttributionService>(sink));
    CurrentLevelCache::IAPProductStack.clear();
  }
  // Everything reset here outlives the fixture object. Grants hold lambdas that capture test
  // locals by reference, so keeping one would leave dangling references, and a time scale left at
  // 0 would pause the tests that follow.
  void TearDown() override {
    IAPManager::UseStore(nullptr);
    IAPManager::ClearRedeliveryGrants();
    AdjustManager::SetService(nullptr);
    IRVManager::Store().Clear();
    VorteGameSettings::AdJustIAPEventToken.clear();
    engine::Time::SetScale(1);
    PlayerStores::Install(nullptr);
    engine::WallClock::Install(nullptr);
  }

  // Each call builds a new store object on the same folder, so a later store finds the pending
  // file an earlier one left. Restart depends on this.
  std::shared_ptr<LocalStore> NewStore() { return std::make_shared<LocalStore>(*engine::DataFolder::At(dir.Path())); }
  // The manager wakes with the store and starts it; the store answers on the next frame.
  IAPManager& Wake(std::shared_ptr<LocalStore> s) {
    store = std::move(s);
    // The store has to be in place before Instance() creates the manager; a manager created
    // without one has no store service and refuses purchases.
    IAPManager::UseStore(store);
    IAPManager& m = IAPManager::Instance();
    rt.Step();
    return m;
  }
  // The process ends and starts again on the same data folder and settings.
  IAPManager& Restart() {
    // Both managers go, so nothing held in their memory can carry over: the next start knows only
    // the settings, the pending file and the static grants. The step comes before Wake so that the
    // old entities are gone when Instance() is asked again.
    engine::Object::Destroy(&IAPManager::Instance().GetEntity());
    engine::Object::Destroy(&PlayerDataManager::Instance().GetEntity());
    rt.Step();
    return Wake(NewStore());
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk when a store created afterwards reads it; call this before Wake.
  void WritePending(const std::string& json) { std::ofstream(dir.Path() / LocalStore::PENDING_FILE) << json; }
  // Reads the file and not the store's memory, so a check through this also proves that the change
  // was saved.
  std::vector<LocalStore::PendingTransaction> PendingOnDisk() {
    return LocalStore::ParsePending(ReadFile(dir.Path() / LocalStore::PENDING_FILE));
  }
  std::vector<std::string> PendingIds() {
    std::vector<std::string> ids;
    for (const auto& t : PendingOnDisk()) ids.push_back(t.productId);
    return ids;
  }
  // The pointers refer to entries inside the sink, so callers ask again after each purchase and do
  // not keep them across one.
  std::vector<const LocalAnalyticsSink::Entry*> RevenueEvents() const {
    std::vector<const LocalAnalyticsSink::Entry*> found;
    for (const auto& e : sink->Events()) {
      if (e.name == "ATTRIBUTION_REVENUE") found.push_back(&e);
    }
    return found;
  }
  static std::string TextParam(const LocalAnalyticsSink::Entry& e, const std::string& name) {
    for (const auto& p : e.parameters) {
      if (p.name == name) {
        if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
      }
    }
    return "<none>";
  }
  // -1 stands for a missing parameter or one that is not a double; no expected revenue is
  // negative.
  static double RealParam(const LocalAnalyticsSink::Entry& e, const std::string& name) {
    for (const auto& p : e.parameters) {
      if (p.name == name) {
        if (const auto* d = std::get_if<double>(&p.value)) return *d;
      }
    }
    return -1;
  }

  // Members are built in this order: both settings come before the stores that refer to them, and
  // the runtime before the seller entity.
  engine::MemorySettings plain;
  MemorySecureStore secure;
  FixedPlayerStores stores{plain, secure};
  test::TempDir dir;
  engine::Runtime rt;
  std::shared_ptr<LocalAnalyticsSink> sink = std::make_shared<LocalAnalyticsSink>();
  std::shared_ptr<LocalStore> store;
  engine::FakeWallClock clock{1'746'092'820};
  // Owner passed with most purchases. It stays alive for the whole test, so handlers are not
  // dropped on its account.
  engine::Entity& seller = engine::Entity::Create("SellingPopup");
};

// Covers two refusals: no store at all, and a store whose initialisation has been requested but
// not answered. Both return false, and a refused call must not keep its handlers for later.
TEST_F(IAPManagerTest, BeforeInitialisationNothingCanBeBoughtAndNoHandlerEverRuns) {
  IAPManager& m = IAPManager::Instance();
  ASSERT_EQ(m.StoreService(), nullptr);
  int handlers = 0;
  EXPECT_FALSE(m.BuyProduct(COIN1, [&](const StorePurchase&) { ++handlers; }, [&](Reason) { ++handlers; }, seller));
  EXPECT_FALSE(m.IsWaitingForStore());
  EXPECT_EQ(m.GetProductPrice(COIN1), "");
  EXPECT_FALSE(m.AvailableToPurchaseProduct(COIN1));

  // Still initialising: the store has not answered yet.
  store = NewStore();
  m.SetStoreService(store);
  m.Initialize();
  EXPECT_FALSE(m.BuyProduct(COIN1, [&](const StorePurchase&) { ++handlers; }, [&](Reason) { ++handlers; }, seller));
  // More frames than the store needs to answer, so a handler wrongly remembered from either
  // refused call would have had its chance to run.
  for (int i = 0; i < 5; ++i) rt.Step();
  EXPECT_TRUE(m.IsStoreInitialized);
  EXPECT_EQ(handlers, 0);
  EXPECT_EQ(m.m_SelectedItemIndex, 0) << "an initialisation that found products selects the first";
}

TEST_F(IAPManagerTest, TheCatalogueIsRegisteredOnceInIndexOrderAndAnUnknownProductFailsAlone) {
  auto s = NewStore();
  // Removed before Wake, because the store answers the registration during it. The id is still
  // registered; just its price and availability are missing afterwards, while its neighbours keep
  // theirs.
  s->products.erase("pack_bomb_f");
  IAPManager& m = Wake(s);
  ASSERT_TRUE(m.IsStoreInitialized);
  ASSERT_EQ(store->registeredProductIds.size(), IAPManager::PRODUCT_COUNT);
  for (std::size_t i = 0; i < IAPManager::PRODUCT_COUNT; ++i) {
    EXPECT_EQ(store->registeredProductIds[i], IAPManager::productIds()[i]);
  }
  const int bomb = static_cast<int>(IAPManager::StoreProductType::BoosterPackBomb);
  EXPECT_EQ(m.GetProductPrice(bomb), "");
  EXPECT_FALSE(m.AvailableToPurchaseProduct(bomb));
  EXPECT_EQ(m.GetProductPrice(HAMMER_PACK), "$4.99");
  EXPECT_TRUE(m.AvailableToPurchaseProduct(HAMMER_PACK));
  EXPECT_EQ(m.GetProductPrice(STARTER_PACK_2), "$0.99");
  // Indices that match no product give the same empty price as a product the store does not know.
  EXPECT_EQ(m.GetProductPrice(-1), "");
  EXPECT_EQ(m.GetProductPrice(55), "");
}

// The blank goes in only where a single leading sign is followed by an amount: "$0.99" becomes "$
// 0.99". A lone "$", a longer prefix as in "US$4.99", a bare number and a trailing sign stay as
// they are.
TEST(IAPManagerPrices, APriceGetsOneBlankAfterAOneCharacterCurrencySign) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"$", "$"}, {"$0.99", "$ 0.99"}, {"0.99", "0.99"}, {"4,99 \xE2\x82\xAC", "4,99 \xE2\x82\xAC"},
      {"US$4.99", "US$4.99"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(IAPManager::GetPrettyLocalizedPriceString(in), out) << in;
}

// The handler itself checks the order: while it runs, the product index is already on the stack,
// but the total, the revenue event, the ad counter and the confirmation are untouched. Confirming
// last means that a crash before that point leaves the transaction pending for the next start.
TEST_F(IAPManagerTest, ASuccessRunsTheHandlerFirstThenBooksSavesReportsAndConfirmsLast) {
  struct Case {
    int index;
    float dollars;
    double charged;
  };
  // Index 21 books its reference price, 0.90, though the store charges 0.99.
  const Case cases[] = {{COIN1, 5.99f, 5.99}, {STARTER_PACK_2, 0.90f, 0.99}};
  IAPManager& m = Wake(NewStore());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    PlayerDataManager& player = PlayerDataManager::Instance();
    // Both cases run on one player, so the total grows from 0 to 5.99 and then 6.89; each pass
    // therefore compares differences.
    const float totalBefore = player.PayTotalDollar;
    const std::size_t eventsBefore = RevenueEvents().size();
    // Any value but 0 works here; it makes the later reset visible.
    AdNetworkManager::Instance().GameClearedCountForAD = 3;
    CurrentLevelCache::IAPProductStack.clear();
    int handlers = 0;
    std::string transaction;
    ASSERT_TRUE(m.BuyProduct(
        c.index,
        [&](const StorePurchase& p) {
          ++handlers;
          transaction = p.transactionId;
          EXPECT_EQ(CurrentLevelCache::IAPProductStack, std::vector<int>{c.index});
          EXPECT_FLOAT_EQ(player.PayTotalDollar, totalBefore);
          EXPECT_EQ(RevenueEvents().size(), eventsBefore);
          EXPECT_EQ(AdNetworkManager::Instance().GameClearedCountForAD, 3);
          EXPECT_EQ(store->Pending().size(), 1u) << "not confirmed yet";
          // On the first pass nothing is confirmed yet; on the second the last entry is the first
          // pass's transaction, so comparing ids is what matters.
          EXPECT_TRUE(store->confirmedTransactions.empty() || store->confirmedTransactions.back() != p.transactionId);
        },
        [&](Reason) { ADD_FAILURE() << "failed"; }, seller));
    EXPECT_EQ(handlers, 0) << "never inside BuyProduct";
    rt.Step();
    ASSERT_EQ(handlers, 1);
    EXPECT_NEAR(player.PayTotalDollar - totalBefore, c.dollars, 1e-4);
    EXPECT_FLOAT_EQ(plain.GetFloat("P_Total", -1), player.PayTotalDollar) << "saved";
    EXPECT_EQ(plain.GetInt("P_Date", -1), 1'746'092'820) << "the time of the last payment";
    ASSERT_EQ(RevenueEvents().size(), eventsBefore + 1);
    const LocalAnalyticsSink::Entry& revenue = *RevenueEvents().back();
    EXPECT_EQ(TextParam(revenue, "transaction_id"), transaction);
    EXPECT_EQ(TextParam(revenue, "currency"), "USD");
    // The event carries what the store charged, not the booked amount: for StarterPack2 0.99 is
    // reported while 0.90 goes to the total.
    EXPECT_NEAR(RealParam(revenue, "revenue"), c.charged, 1e-9);
    EXPECT_EQ(AdNetworkManager::Instance().GameClearedCountForAD, 0) << "the pacing restarts";
    ASSERT_FALSE(store->confirmedTransactions.empty());
    EXPECT_EQ(store->confirmedTransactions.back(), transaction);
    EXPECT_TRUE(PendingOnDisk().empty());
    EXPECT_FALSE(m.IsWaitingForStore());
    for (int i = 0; i < 3; ++i) rt.Step();
    EXPECT_EQ(handlers, 1);
  }
}

TEST_F(IAPManagerTest, AFailureRunsTheFailureHandlerOnceWithTheStoresReason) {
  struct Case {
    Outcome outcome;
    Reason reason;
  };
  const Case cases[] = {{Outcome::Cancel, Reason::UserCancelled},
                        {Outcome::Decline, Reason::PaymentDeclined},
                        {Outcome::Unavailable, Reason::ProductUnavailable}};
  IAPManager& m = Wake(NewStore());
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    store->script.push_back({c.outcome, 2});
    // A list and not a flag, so that a second call of the handler would show as an extra entry.
    std::vector<Reason> reasons;
    int successes = 0;
    ASSERT_TRUE(m.BuyProduct(
        HAMMER_PACK, [&](const StorePurchase&) { ++successes; }, [&](Reason r) { reasons.push_back(r); }, seller));
    EXPECT_TRUE(reasons.empty()) << "never inside BuyProduct";
    for (int i = 0; i < 5; ++i) rt.Step();
    EXPECT_EQ(reasons, std::vector<Reason>{c.reason});
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(store->Pending().empty());
  }
}

// Three pending transactions take three paths: a known product with a grant is granted, booked and
// confirmed; a known product without a grant stays pending; an unknown id stays pending too. The
// last two each log one problem and remain on disk, so paid goods are not lost.
TEST_F(IAPManagerTest, PendingPurchasesAreGrantedOnceKeptOrRefusedAtEveryStart) {
  std::vector<std::string> granted;
  // Registered before Wake, since redelivery happens while the store starts.
  IAPManager::SetRedeliveryGrant(COIN1, [&](const StorePurchase& p) { granted.push_back(p.transactionId); });
  WritePending(R"([{"productId":"fennstore_coin_1_f","transactionId":"t-granted"},
                   {"productId":"pack_starter_f","transactionId":"t-no-grant"},
                   {"productId":"no_such_product","transactionId":"t-unknown"}])");
  {
    test::LogCapture log;
    Wake(NewStore());
    EXPECT_EQ(granted, std::vector<std::string>{"t-granted"});
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{"pack_starter_f", "no_such_product"}));
    EXPECT_EQ(log.Problems(), 2) << log.Text();
    EXPECT_TRUE(log.Mentions("no_such_product") && log.Mentions("t-unknown")) << log.Text();
    EXPECT_TRUE(log.Mentions("pack_starter_f")) << log.Text();
    EXPECT_EQ(CurrentLevelCache::IAPProductStack, std::vector<int>{COIN1});
    EXPECT_NEAR(PlayerDataManager::Instance().PayTotalDollar, 5.99, 1e-4);
  }
  EXPECT_EQ(store->confirmedTransactions, std::vector<std::string>{"t-granted"});
  // The grant is still registered here, so a transaction left unconfirmed by the first start would
  // be granted again and the total would read 11.98.
  Restart();
  rt.Step();
  EXPECT_EQ(granted.size(), 1u) << "a second start grants nothing";
  EXPECT_EQ(PendingIds(), (std::vector<std::string>{"pack_starter_f", "no_such_product"}));
  EXPECT_NEAR(plain.GetFloat("P_Total", -1), 5.99, 1e-4) << "booked once";
}

TEST_F(IAPManagerTest, ATransactionGrantedButNeverConfirmedIsConfirmedWithoutASecondGrant) {
  int grants = 0;
  IAPManager::SetRedeliveryGrant(COIN1, [&](const StorePurchase&) { ++grants; });
  // Recreates a process that ended between the grant and the confirmation: the settings hold the
  // mark for this transaction id while the store still lists it as pending. The mark is what turns
  // the second delivery into a plain confirmation.
  plain.SetInt(std::string(IAPManager::GRANTED_KEY_PREFIX) + "t-crashed", 1);
  WritePending(R"([{"productId":"fennstore_coin_1_f","transactionId":"t-crashed"}])");
  Wake(NewStore());
  EXPECT_EQ(grants, 0);
  EXPECT_EQ(store->confirmedTransactions, std::vector<std::string>{"t-crashed"});
  EXPECT_TRUE(PendingOnDisk().empty());
}

// A report is matched to the waiting buyer by its product. Without that check the hammer report
// would run the Coin1 handler and end a wait that is still open.
TEST_F(IAPManagerTest, AReportForAnotherProductGoesToItsGrantAndTheBuyerKeepsWaiting) {
  int hammerGrants = 0;
  IAPManager::SetRedeliveryGrant(HAMMER_PACK, [&](const StorePurchase&) { ++hammerGrants; });
  IAPManager& m = Wake(NewStore());
  // The store holds this purchase until ApproveHeld, which leaves time to deliver the older one in
  // between.
  store->script.push_back({Outcome::NeverAnswer, 1});
  int successes = 0;
  ASSERT_TRUE(m.BuyProduct(COIN1, [&](const StorePurchase&) { ++successes; }, [](Reason) {}, seller));
  rt.Step();
  // A store reports an older purchase whenever it likes.
  m.ProcessPurchase({*store->FindProduct("pack_hammer_f"), "t-older", "receipt-of-t-older"});
  EXPECT_EQ(hammerGrants, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_TRUE(m.IsWaitingForStore());
  store->ApproveHeld();
  rt.Step();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(hammerGrants, 1);
}

TEST_F(IAPManagerTest, AHandlerWhoseOwnerIsGoneNeverRuns) {
  struct Case {
    Outcome outcome;
    int grants;
  };
  const Case cases[] = {{Outcome::Succeed, 1}, {Outcome::Cancel, 0}};
  IAPManager& m = Wake(NewStore());
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    int grants = 0;
    // Registered again on each pass because the lambda refers to this pass's counter, which ends
    // with the loop body.
    IAPManager::SetRedeliveryGrant(COIN1, [&](const StorePurchase&) { ++grants; });
    engine::Entity& popup = engine::Entity::Create("GonePopup");
    store->script.push_back({c.outcome, 2});
    int handlers = 0;
    ASSERT_TRUE(m.BuyProduct(COIN1, [&](const StorePurchase&) { ++handlers; }, [&](Reason) { ++handlers; }, popup));
    // The owner goes while the purchase is still open. A success then falls back to the redelivery
    // grant; a cancellation has nothing to deliver and simply ends the wait.
    engine::Object::Destroy(&popup);
    for (int i = 0; i < 4; ++i) rt.Step();
    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(grants, c.grants) << "the goods still reach the player";
    EXPECT_FALSE(m.IsWaitingForStore());
  }
}

// A deferral reaches the buyer as a failure with reason Unknown, and the player can go on. When
// approval comes later nobody is waiting, so the goods go through the grant and neither handler
// runs again.
TEST_F(IAPManagerTest, ADeferredAnswerEndsTheWaitAtOnceAndTheLateSuccessIsGrantedOnce) {
  int grants = 0;
  IAPManager::SetRedeliveryGrant(COIN1, [&](const StorePurchase&) { ++grants; });
  IAPManager& m = Wake(NewStore());
  store->script.push_back({Outcome::Deferred, 1});
  std::vector<Reason> reasons;
  int successes = 0;
  ASSERT_TRUE(
      m.BuyProduct(COIN1, [&](const StorePurchase&) { ++successes; }, [&](Reason r) { reasons.push_back(r); }, seller));
  rt.Step();
  EXPECT_EQ(reasons, std::vector<Reason>{Reason::Unknown});
  EXPECT_FALSE(m.IsWaitingForStore());
  store->ApproveHeld();
  for (int i = 0; i < 3; ++i) rt.Step();
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(reasons.size(), 1u);
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(IAPManagerTest, ASilentStoreIsGivenUpAfterTwoMinutesOfUnscaledTime) {
  int grants = 0;
  IAPManager::SetRedeliveryGrant(COIN1, [&](const StorePurchase&) { ++grants; });
  IAPManager& m = Wake(NewStore());
  store->script.push_back({Outcome::NeverAnswer, 1});
  std::vector<Reason> reasons;
  ASSERT_TRUE(m.BuyProduct(COIN1, {}, [&](Reason r) { reasons.push_back(r); }, seller));
  // A paused game still gives the store up.
  engine::Time::SetScale(0);
  constexpr std::int64_t SECOND = 1'000'000;
  // 119 one-second steps stay inside the limit; the two after them reach 121 seconds, past it
  // whichever frame makes the check.
  for (int s = 0; s < 119; ++s) rt.StepMicros(SECOND);
  EXPECT_TRUE(reasons.empty()) << "still within two minutes";
  rt.StepMicros(SECOND);
  rt.StepMicros(SECOND);
  EXPECT_EQ(reasons, std::vector<Reason>{Reason::Unknown});
  // Giving up does not cancel the purchase: the late approval is still granted once, and the
  // failure handler is not called again.
  store->ApproveHeld();
  for (int i = 0; i < 3; ++i) rt.StepMicros(SECOND);
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(reasons.size(), 1u);
}

TEST_F(IAPManagerTest, AFailedInitialisationStartsAgainOnceTheNetworkIsVerified) {
  InstallGameServices();
  auto s = NewStore();
  s->initSucceeds = false;
  IAPManager& m = Wake(s);
  ASSERT_TRUE(m.IsStoreInitFailed);
  store->initSucceeds = true;
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
  // The network check itself restarts the initialisation, so Initializing is already true before
  // the next frame; the store's answer needs the step that follows.
  IRVManager::Instance().CheckCurrentNetStatus();
  EXPECT_TRUE(m.Initializing);
  rt.Step();
  EXPECT_TRUE(m.IsStoreInitialized);
  EXPECT_EQ(store->initializeCalls, 2);
  // The default client is shared by the process, so its status is put back for later tests.
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::Offline);
}

TEST_F(IAPManagerTest, NoLogLineOrEventCarriesTheEventTokenOrAReceipt) {
  const std::string token = "IAP-EVENT-TOKEN-7f3a";
  VorteGameSettings::AdJustIAPEventToken = token;
  test::TempDir logDir;
  auto fileSink = std::make_shared<LocalAnalyticsSink>(logDir.Path() / "events.jsonl");
  // Replaces the in-memory service from SetUp, so the check covers the exact text written to disk.
  AdjustManager::SetService(std::make_shared<LocalAttributionService>(fileSink));
  IAPManager::SetRedeliveryGrant(COIN1, [](const StorePurchase&) {});
  // One redelivered, one refused and, below, one fresh purchase, so the search covers the log
  // lines and events of each path.
  WritePending(R"([{"productId":"fennstore_coin_1_f","transactionId":"t-old"},
                   {"productId":"no_such_product","transactionId":"t-unknown"}])");
  test::LogCapture log;
  IAPManager& m = Wake(NewStore());
  std::string receipt;
  ASSERT_TRUE(m.BuyProduct(HAMMER_PACK, [&](const StorePurchase& p) { receipt = p.receipt; }, [](Reason) {}, seller));
  rt.Step();
  // Shows that a receipt existed to be leaked; without it the searches below would prove nothing.
  ASSERT_FALSE(receipt.empty()) << "the store gives one";
  const std::string events = ReadFile(logDir.Path() / "events.jsonl");
  EXPECT_NE(events.find("t-old"), std::string::npos) << "the revenue events were written";
  // The event says whether a token is set and leaves out its value.
  EXPECT_NE(events.find("\"event_token_set\",\"YES\""), std::string::npos) << events;
  EXPECT_EQ(events.find(token), std::string::npos) << events;
  EXPECT_FALSE(log.Mentions(token)) << log.Text();
  EXPECT_EQ(events.find("local-receipt"), std::string::npos) << events;
  EXPECT_FALSE(log.Mentions("local-receipt")) << log.Text();
}

}  // namespace
}  // namespace game
