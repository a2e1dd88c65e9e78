/*
 * Plays the piggy bank popup against the local store in a headless app and checks what the player
 * sees, what the store is asked and what is saved. A typical test fills the pig, opens the popup,
 * presses its button and steps frames, because the store's answer arrives on a later frame rather
 * than inside the press. The pig's balance and the purchase manager are shared singletons, so
 * balances are set explicitly before use. The redelivery test goes round the popup and feeds the
 * store a file of pending purchases instead.
 */
#include "economy/shop/PopupPiggyBank.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "economy/shop/ShopFixture.h"
#include "economy/shop/StoreInstall.h"
#include "engine/ui/Slider.h"
#include "support/TempDir.h"

namespace game {
namespace {

// The piggy bank as the lobby's pig opens it, on the local store.
class PiggyBankTest : public test::ShopTest {
 protected:
  // Runs before the base destructor and before the app member goes, so the player data can still
  // be reached; it leaves an empty pig behind.
  ~PiggyBankTest() override { SetPig(0); }

  void SetPig(int coins) {
    // SavePigCoin adds to the balance instead of setting it. Taking off the maximum first brings
    // any balance down to zero, so SetPig(180) gives 180 even when 220 was there.
    Player().SavePigCoin(-PlayerDataManager::MAX_PIG_COIN);
    Player().SavePigCoin(coins);
  }
  PopupPiggyBank& OpenBank(int coins) {
    SetPig(coins);
    auto* bank = dynamic_cast<PopupPiggyBank*>(Popups().Open(PopupType::PopupPiggyBank));
    EXPECT_NE(bank, nullptr);
    app.RunFrames(2);
    return *bank;
  }
  bool Loading() const { return UIManager::Instance().IsModalLoading; }
};

TEST_F(PiggyBankTest, Below150TheButtonReadsOkAndOnlyClosesFrom150ItIsTheStorePrice) {
  StartStore();
  // The two labels change at different amounts: the price replaces OK at 150, while the
  // explanation changes at 300, where the slider is full. At 150 the slider stands at 0.5.
  const struct {
    int coins;
    const char* price;
    const char* explanation;
  } cases[] = {
      {0, "OK", "Clear levels to collect coins\nAnd buy it when 150 coins or more"},
      {149, "OK", "Clear levels to collect coins\nAnd buy it when 150 coins or more"},
      {150, "$ 9.99", "Clear levels to collect coins\nAnd buy it when 150 coins or more"},
      {300, "$ 9.99", "Break the piggy bank\nand earn coins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    PopupPiggyBank& bank = OpenBank(c.coins);
    EXPECT_EQ(bank._txtPrice->text, c.price);
    EXPECT_EQ(bank._txtEx->text, c.explanation);
    EXPECT_EQ(bank._txtCoin->text, std::to_string(c.coins));
    EXPECT_NEAR(bank._sldPigBank->Value(), static_cast<float>(c.coins) / 300.0f, 1e-4f);
    Popups().CloseAllPopup();
    app.RunFrames(30);
  }
  PopupPiggyBank& bank = OpenBank(149);
  bank.OnEventOK();
  EXPECT_FALSE(Popups().IsOpenPopupNow()) << "OK below 150 closes";
  EXPECT_TRUE(store->asked.empty()) << "and buys nothing";
}

TEST_F(PiggyBankTest, ABuyGrantsThePigsCoinsEmptiesItAndSavesThePay) {
  StartStore();
  Player().PayCount = 0;
  const int coins = Player().Coin();
  PopupPiggyBank& bank = OpenBank(200);
  // The Ref turns null when the popup is destroyed, which a plain reference cannot show; the last
  // wait depends on it.
  const engine::Ref<PopupPiggyBank> ref(&bank);
  bank.OnEventOK();
  EXPECT_TRUE(Loading());
  ASSERT_EQ(store->asked, std::vector<int>{PopupPiggyBank::PRODUCT});
  app.RunFrames(3);
  EXPECT_FALSE(Loading());
  EXPECT_EQ(Player().Coin(), coins + 200);
  EXPECT_EQ(Player().getPigCoin(), 0);
  EXPECT_EQ(Player().PayCount, 1);
  EXPECT_EQ(PlayerDataManager::Stores().Plain().GetInt("P_Count", 0), 1) << "the pay is saved";
  EXPECT_FALSE(Player().EnabledDoubleShopCoin) << "the bank never switches on the double shop";
  ASSERT_NE(ref.Get(), nullptr);
  EXPECT_EQ(bank._txtCoin->text, "0");
  EXPECT_FALSE(bank.purchaseEvent.transactionId.empty());
  app.RunUntil([&] { return ref.Get() == nullptr; }, 900);
  EXPECT_EQ(ref.Get(), nullptr) << "the coins' flight ends the popup";
}

TEST_F(PiggyBankTest, ACancelChangesNothingADeclineShowsTheFailureAndAStoreNotReadyIsNeverAsked) {
  const struct {
    bool storeReady;
    LocalStore::Outcome outcome;
    bool failedPopup;
  } cases[] = {
      // Before the store has started: refused at once.
      {false, LocalStore::Outcome::Succeed, false},
      {true, LocalStore::Outcome::Cancel, false},
      {true, LocalStore::Outcome::Decline, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // The unready row has to come first: once the store has started it stays started for the rows
    // after it.
    if (c.storeReady && !IAPManager::Instance().IsStoreInitialized) StartStore();
    store->asked.clear();
    store->local->script.push_back({c.outcome, 1});
    const int coins = Player().Coin();
    PopupPiggyBank& bank = OpenBank(180);
    bank.OnEventOK();
    EXPECT_EQ(Loading(), c.storeReady);
    app.RunFrames(5);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(store->asked.size(), c.storeReady ? 1u : 0u);
    EXPECT_EQ(Player().Coin(), coins);
    EXPECT_EQ(Player().getPigCoin(), 180);
    EXPECT_EQ(Popups().CurrentPopupType,
              c.failedPopup ? PopupType::PopupInAppPurchaseFailed : PopupType::PopupPiggyBank);
    Popups().CloseAllPopup();
    app.RunFrames(30);
    // The refused row never uses its scripted outcome. Left in place, that Succeed would answer
    // the next row's purchase instead of Cancel.
    store->local->script.clear();
  }
}

TEST_F(PiggyBankTest, APurchaseLeftPendingIsGrantedOnceAtTheNextStart) {
  ::test::TempDir dir;
  {
    // The inner block closes the stream, so the file is complete on disk before a store reads it.
    std::ofstream out(dir.Path() / LocalStore::PENDING_FILE);
    out << LocalStore::WritePending({{IAPManager::productIds()[PopupPiggyBank::PRODUCT], "t-pig"}});
  }
  InstallGameServices();
  ASSERT_TRUE(IAPManager::GetRedeliveryGrant(PopupPiggyBank::PRODUCT)) << "set by the game's installation";
  for (int product = 16; product <= 20; ++product) {
    EXPECT_TRUE(IAPManager::GetRedeliveryGrant(product)) << "step package " << product;
  }
  // The grant pays out what the pig holds at that moment, so the pig is filled before the store
  // starts and redelivers.
  SetPig(220);
  const int coins = Player().Coin();
  InstallStore(dir.Path());
  app.RunFrames(5);
  EXPECT_EQ(Player().Coin(), coins + 220);
  EXPECT_EQ(Player().getPigCoin(), 0);
  // A refilled pig makes a second grant visible: the coins would rise by another 220 and the pig
  // would be empty.
  SetPig(220);
  {
    std::ofstream out(dir.Path() / LocalStore::PENDING_FILE);
    out << LocalStore::WritePending({{IAPManager::productIds()[PopupPiggyBank::PRODUCT], "t-pig"}});
  }
  IAPManager::Instance().SetStoreService(std::make_shared<LocalStore>(*engine::DataFolder::At(dir.Path())));
  IAPManager::Instance().Initialize();
  app.RunFrames(5);
  EXPECT_EQ(Player().Coin(), coins + 220) << "the same transaction is never granted twice";
  EXPECT_EQ(Player().getPigCoin(), 220);
}

TEST_F(PiggyBankTest, ScreenshotOfTheBank) {
  StartStore();
  OpenBank(210);
  app.RunFrames(60);
  // Screenshot returns 0 when saving fails, so this catches a failed write as well as a nearly
  // blank picture.
  EXPECT_GT(Screenshot("popup_piggy_bank.png"), 40u);
}

}  // namespace
}  // namespace game
