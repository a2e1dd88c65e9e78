/*
 * Checks LocalStore at three depths: its catalogue against the purchase manager's product tables,
 * its pending-purchase file and frame timing with a Recorder as listener, and its confirmation
 * dialog in a running game. A purchase is initiated, answered on a later Poll, and stays pending
 * until it is confirmed; pending ones are read from disk and reported again on the next start. The
 * dialog cases go through the manager instead, with frames and taps driving the store.
 */
#include "economy/shop/LocalStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "economy/shop/IAPManager.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/scene/Content.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/HeadlessApp.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Reason = PurchaseFailureReason;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The store's answers, as the purchase manager would take them.
struct Recorder final : IStoreListener {
  std::vector<StorePurchase> purchases;
  std::vector<Reason> failures;
  int initialised = 0;
  void OnInitialized(const std::vector<StoreProduct>&) override { ++initialised; }
  void OnInitializeFailed(const std::string&) override {}
  void ProcessPurchase(const StorePurchase& p) override { purchases.push_back(p); }
  void OnPurchaseFailed(const StoreProduct&, Reason r) override { failures.push_back(r); }
  void OnPurchaseDeferred(const StoreProduct&) override {}
  void OnTransactionsRestored(bool) override {}
};

TEST(LocalStoreCatalogue, TheShippedCatalogueHoldsEveryProductAtItsReferencePrice) {
  const auto catalogue = LocalStore::ReadCatalogue(engine::Content::LoadText(LocalStore::CATALOGUE));
  ASSERT_EQ(catalogue.size(), IAPManager::PRODUCT_COUNT);
  for (std::size_t i = 0; i < IAPManager::PRODUCT_COUNT; ++i) {
    const std::string& id = IAPManager::productIds()[i];
    SCOPED_TRACE(id);
    const auto it = catalogue.find(id);
    ASSERT_NE(it, catalogue.end());
    // The id and price tables are parallel, and prices are texts in cents: "1299" gives 1299 / 100
    // = 12 and 1299 % 100 = 99, so "$12.99". The two-digit padding matters for small remainders:
    // 1205 must give "$12.05". One product has its price set here instead of taken from the table.
    const int cents = id == "pack_starter2_f" ? 99 : std::stoi(IAPManager::priceDollar()[i]);
    char price[32];
    std::snprintf(price, sizeof price, "$%d.%02d", cents / 100, cents % 100);
    EXPECT_EQ(it->second.localizedPriceString, price);
    // The division gives a binary fraction, so the price is compared within a tiny tolerance and
    // not for equality.
    EXPECT_NEAR(it->second.localizedPrice, cents / 100.0, 1e-9);
    EXPECT_EQ(it->second.isoCurrencyCode, "USD");
    EXPECT_TRUE(it->second.availableToPurchase);
  }
}

TEST(LocalStorePending, APendingFileThatDoesNotReadIsEmptyWithOneWarningAndIsNeverLeftHalfWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> kept;
    int warnings;
  };
  // Damage to the whole text loses all its rows, while damage to single rows loses just those: in
  // the last case t1 survives, and the two bad rows beside it share one warning. The binary case
  // passes its length because its last byte is zero and would otherwise be cut off.
  const std::vector<Case> cases = {
      {"good", R"([{"productId":"pack_row_f","transactionId":"t1"}])", {"t1"}, 0},
      {"truncated", R"([{"productId":"pack_row_f","transac)", {}, 1},
      {"not an array", R"({"productId":"pack_row_f","transactionId":"t1"})", {}, 1},
      {"binary", std::string("\x8f\x01\xff\x00", 4), {}, 1},
      {"one bad row", R"([{"productId":"pack_row_f","transactionId":"t1"},{"productId":7},"x"])", {"t1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the store reads them. The folder is declared first and therefore outlives the app and the
    // store that use it.
    std::ofstream(dir.Path() / LocalStore::PENDING_FILE, std::ios::binary) << c.bytes;
    engine::App app(::test::HeadlessGameConfig());
    auto store = std::make_shared<LocalStore>(*engine::DataFolder::At(dir.Path()));
    Recorder listener;
    // Capture starts after the app and the store are built, so only messages from here on count
    // towards the case's warnings.
    test::LogCapture log;
    store->Initialize({"pack_row_f"}, listener);
    store->Poll();
    std::vector<std::string> reported;
    for (const StorePurchase& p : listener.purchases) reported.push_back(p.transactionId);
    EXPECT_EQ(reported, c.kept);
    EXPECT_EQ(log.Problems(), c.warnings) << log.Text();

    // A new purchase rewrites the file whole, in the file's own format.
    store->InitiatePurchase("pack_row_f");
    store->Poll();
    ASSERT_EQ(listener.purchases.size(), c.kept.size() + 1);
    // Starts as true, so the check below passes only if ParsePending really reports a readable
    // file.
    bool corrupt = true;
    const auto onDisk = LocalStore::ParsePending(ReadFile(dir.Path() / LocalStore::PENDING_FILE), &corrupt);
    EXPECT_FALSE(corrupt);
    // The rows that were kept are written back together with the new one: the "good" case ends
    // with two rows, the "truncated" case with one.
    ASSERT_EQ(onDisk.size(), c.kept.size() + 1);
    EXPECT_EQ(onDisk.back().transactionId, listener.purchases.back().transactionId);
    EXPECT_EQ(onDisk.back().productId, "pack_row_f");
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      EXPECT_EQ(entry.path().filename(), LocalStore::PENDING_FILE) << "no temporary file is left";
    }
  }
}

// The first purchase uses up the only script entry and answers on the third Poll; the second finds
// no script and answers on the first. The answers therefore arrive in the opposite order to the
// requests. Both are for the same product, so only the transaction id can tell them apart when one
// is confirmed.
TEST(LocalStorePurchases, EachPurchaseHasATransactionIdOfItsOwnAndAnswersAfterItsFrames) {
  engine::App app(::test::HeadlessGameConfig());
  LocalStore store;
  Recorder listener;
  store.Initialize({"pack_row_f"}, listener);
  store.Poll();
  store.script.push_back({LocalStore::Outcome::Succeed, 3});
  store.InitiatePurchase("pack_row_f");
  store.InitiatePurchase("pack_row_f");
  store.Poll();
  ASSERT_EQ(listener.purchases.size(), 1u) << "the unscripted one answers on the next frame";
  store.Poll();
  EXPECT_EQ(listener.purchases.size(), 1u);
  store.Poll();
  ASSERT_EQ(listener.purchases.size(), 2u) << "the scripted one on the third";
  EXPECT_NE(listener.purchases[0].transactionId, listener.purchases[1].transactionId);
  EXPECT_EQ(store.Pending().size(), 2u);
  store.ConfirmPendingPurchase(listener.purchases[0]);
  ASSERT_EQ(store.Pending().size(), 1u);
  EXPECT_EQ(store.Pending()[0].transactionId, listener.purchases[1].transactionId);
}

// Taps need a point on the screen, so the middle of the element's screen rectangle is used: x 100
// and width 200 give 200.
engine::Vec2 ScreenCentre(engine::Entity& e) {
  const engine::Rect r = engine::Canvas::ScreenRect(*e.GetRectTransform());
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The confirmation a purchase shows in the window, in a headless app of the game as it starts
// (the lobby, reached from the first-load scene).
class StoreConfirmationTest : public ::testing::Test {
 protected:
  // The app and the store are members and exist before this body runs. Scenes must be registered
  // before the boot loads one, and the wait ends only when the lobby is current and no scene
  // change is still going on. With showInWindow set, a purchase waits for the player's choice in a
  // dialog.
  StoreConfirmationTest() {
    GameScenes::Register();
    app.Boot(GameScenes::SCENE_FIRST_LOAD);
    SceneControlManager& scenes = SceneControlManager::Instance();
    app.RunUntil([&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); }, 600);
    store->showInWindow = true;
    IAPManager::UseStore(store);
    // The lobby's shop panels woke the manager without a store; it takes this one now, as the
    // store's installation does.
    IAPManager& manager = IAPManager::Instance();
    if (manager.StoreService() == nullptr) {
      manager.SetStoreService(store);
      manager.Initialize();
    }
    app.RunFrames(2);
  }
  // The store in use is held statically, so it is let go here, while the app is still alive:
  // members are destroyed after this body.
  ~StoreConfirmationTest() override { IAPManager::UseStore(nullptr); }

  // The path starts at the dialog's root. Null means either that no dialog is open or that the
  // path does not exist, so callers check it before use.
  engine::Entity* Find(const char* path) {
    engine::Entity* dialog = store->Dialog();
    if (dialog == nullptr) return nullptr;
    engine::Transform* t = dialog->GetTransform().Find(path);
    return t != nullptr ? &t->GetEntity() : nullptr;
  }

  engine::App app{::test::HeadlessGameConfig()};
  std::shared_ptr<LocalStore> store = std::make_shared<LocalStore>();
};

TEST_F(StoreConfirmationTest, EachButtonGivesItsOutcome) {
  struct Case {
    const char* button;
    int successes;
    std::vector<Reason> failures;
  };
  const Case cases[] = {{"Frame/Button_Buy", 1, {}},
                        {"Frame/Button_Cancel", 0, {Reason::UserCancelled}},
                        {"Frame/Button_Decline", 0, {Reason::PaymentDeclined}}};
  IAPManager& m = IAPManager::Instance();
  ASSERT_TRUE(m.IsStoreInitialized);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    engine::Entity& popup = engine::Entity::Create("Seller");
    int successes = 0;
    std::vector<Reason> failures;
    // The callbacks write to this turn's local variables through references, so the answer has to
    // arrive before the turn ends; the tap and the frames after it see to that.
    ASSERT_TRUE(m.BuyProduct(static_cast<int>(IAPManager::StoreProductType::Coin2),
                             [&](const StorePurchase&) { ++successes; }, [&](Reason r) { failures.push_back(r); },
                             popup));
    app.RunFrames(30);
    EXPECT_TRUE(m.IsWaitingForStore()) << "the store waits for the player";
    engine::Entity* button = Find(c.button);
    ASSERT_NE(button, nullptr);
    app.Input()->Tap(ScreenCentre(*button));
    app.RunFrames(3);
    // The dialog has to be gone before the next turn, which opens one of its own.
    EXPECT_EQ(store->Dialog(), nullptr);
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
    engine::Object::Destroy(&popup);
  }
}

TEST_F(StoreConfirmationTest, TheConfirmationShowsItsTextTheProductItsPriceAndThreeButtonsOverThePopups) {
  // A popup and the loading display are opened first, so that the confirmation has something to
  // appear over.
  PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonInfo, "Coin Shop", "Pick a pack of coins.");
  UIManager::Instance().ShowLoading();
  engine::Entity& popup = engine::Entity::Create("Seller");
  ASSERT_TRUE(IAPManager::Instance().BuyProduct(static_cast<int>(IAPManager::StoreProductType::Coin2),
                                                [](const StorePurchase&) {}, [](Reason) {}, popup));
  app.RunFrames(60);
  ASSERT_NE(store->Dialog(), nullptr);
  std::set<std::string> texts;
  for (const char* path : {"Frame/TitleBar/Title", "Frame/ProductId/Text", "Frame/Price/Text",
                           "Frame/Button_Buy/Label", "Frame/Button_Cancel/Label", "Frame/Button_Decline/Label"}) {
    engine::Entity* e = Find(path);
    ASSERT_NE(e, nullptr) << path;
    texts.insert(e->GetComponent<engine::Text>()->text);
  }
  // Comparing sets checks that the six texts are all there, whichever path each came from; two
  // equal texts would merge and fail the comparison.
  EXPECT_EQ(texts, (std::set<std::string>{LocalStore::CONFIRM_TEXT, "fennstore_coin_2_f", "$12.99", "Buy", "Cancel",
                                          "Decline"}));
  fs::create_directories(::test::ScreenshotDir());
  const fs::path file = ::test::ScreenshotDir() / "store_test_purchase.png";
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  const auto colours = ::test::DistinctColours(file, 5);
  ASSERT_TRUE(colours.has_value());
  EXPECT_GT(*colours, 20u) << "frame, ribbon, buttons and texts over the dimmed popup";
  // What was under the confirmation takes no click while it is open.
  engine::Entity* buy = Find("Frame/Button_Buy");
  ASSERT_NE(buy, nullptr);
  // A point near the corner, away from the dialog's buttons: the tap must neither answer the
  // purchase nor close the dialog.
  app.Input()->Tap({20, 20});
  app.RunFrames(3);
  EXPECT_NE(store->Dialog(), nullptr);
}

}  // namespace
}  // namespace game
