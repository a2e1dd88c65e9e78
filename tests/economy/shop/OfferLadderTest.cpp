/*
 * Follows the special offer from the rule that decides when it appears, through its stored text,
 * to the popup that sells it. OfferData holds the offer's id, the level it appeared at and whether
 * it was bought; SetOffer and SetBuyOffer change these, SaveOfferData writes them and Init reads
 * them back. The popup cases use the player's own OfferData, and closing the popup records the
 * outcome there. The server's switch and the player's store are shared, so the fixture resets them
 * around each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/player/PlayerStores.h"
#include "economy/shop/OfferData.h"
#include "economy/shop/PopupOfferLadder.h"
#include "economy/shop/ShopFixture.h"
#include "ui/framework/PopupCommon.h"

namespace game {
namespace {

using test::ShopTest;

class SpecialOfferTest : public ShopTest {
 protected:
  // The stored text is removed before Init, which reads it; in the other order the offer would
  // start with an earlier case's history.
  SpecialOfferTest() {
    ServerDataTable::Instance().SpecialOfferView = true;
    PlayerStores::Current().Plain().Remove(OfferData::OFFERDATA);
    Offer().Init();
  }
  ~SpecialOfferTest() override { ServerDataTable::Instance().SpecialOfferView = false; }
  // Refers to the object the player owns, so changes made through it are the ones the popups see.
  // The player's offerData must hold an OfferData, since the cast's result is used unchecked.
  OfferData& Offer() { return *std::dynamic_pointer_cast<OfferData>(Player().offerData); }
  // Puts the offer on the given step first, then opens the popup belonging to that step. The two
  // frames let it fill in its texts before a case reads them.
  PopupSpecialOffer& Open(int step) {
    Offer().CheatOffer(step);
    auto* popup = dynamic_cast<PopupSpecialOffer*>(Popups().Open(PopupSpecialOffer::PopupOf(step)));
    EXPECT_NE(popup, nullptr);
    app.RunFrames(2);
    return *popup;
  }
};

TEST_F(SpecialOfferTest, TheLadderClimbsOnlyByPurchases) {
  struct Showing {
    int level;
    bool active;
    int offer;   // after SetOffer, when active
    int bought;  // the showing's outcome: 1 bought, 0 refused
  };
  struct Case {
    const char* name;
    std::vector<Showing> showings;
  };
  // A first offer is 2 below level 100 and 1 from there on. After a refusal at 40 the same offer
  // returns 30 levels later, at 70. After a purchase the next one comes 20 levels later, at 60,
  // one step higher; bought again at 60, it returns at 80 but stays at 3. Levels 59, 69 and 79 pin
  // the last level before each return.
  const Case cases[] = {
      {"first below level 100", {{99, true, 2, 0}}},
      {"first from level 100", {{100, true, 1, 0}}},
      {"refused at 40", {{40, true, 2, 0}, {69, false, 0, 0}, {70, true, 2, 0}}},
      {"2 bought at 40", {{40, true, 2, 1}, {59, false, 0, 0}, {60, true, 3, 1}, {79, false, 0, 0}, {80, true, 3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferData data;
    data.Init();
    // The case before this one saved its state, so the text is removed and Init is run again;
    // otherwise the ladder would go on from there.
    PlayerStores::Current().Plain().Remove(OfferData::OFFERDATA);
    data.Init();
    for (const Showing& s : c.showings) {
      SCOPED_TRACE(s.level);
      EXPECT_EQ(data.IsActiveOffer(s.level), s.active);
      // An inactive level must leave the state untouched, because the next showing counts from the
      // last level that was offered.
      if (!s.active) continue;
      data.SetOffer(s.level);
      EXPECT_EQ(data.PurchaseOfferId, s.offer);
      EXPECT_EQ(data.LevelOfferAppear, s.level);
      data.SetBuyOffer(s.bought == 1);
      data.SaveOfferData();
    }
  }
  ServerDataTable::Instance().SpecialOfferView = false;
  OfferData never;
  never.Init();
  EXPECT_FALSE(never.IsActiveOffer(1000)) << "the server's switch is off";
}

TEST_F(SpecialOfferTest, TheStateIsStoredAsThreeIntegersAndUnreadableTextsReadAsNeverOffered) {
  OfferData data;
  data.Init();
  data.PurchaseOfferId = 2;
  data.LevelOfferAppear = 40;
  data.IsPurchase = 1;
  data.SaveOfferData();
  // Id, level and outcome, each followed by an underscore, the last one too.
  EXPECT_EQ(PlayerStores::Current().Plain().GetText(OfferData::OFFERDATA), "2_40_1_");
  OfferData read;
  read.Init();
  EXPECT_EQ(read.PurchaseOfferId, 2);
  EXPECT_EQ(read.LevelOfferAppear, 40);
  EXPECT_EQ(read.IsPurchase, 1);
  // Offer 2 was bought, so the next is 2 + 1 = 3.
  EXPECT_EQ(read.NextId(), 3);
  // These break the form in different ways: too few fields, letters, an empty field at the start
  // or in the middle, and a number too large for a 32-bit int. The whole state falls back to its
  // defaults, even where some fields could be read.
  for (const char* text : {"", "abc", "1_2_", "1_x_3_", "_2_3_", "1__3_", "99999999999_1_1_"}) {
    SCOPED_TRACE(text);
    PlayerStores::Current().Plain().SetText(OfferData::OFFERDATA, text);
    OfferData bad;
    bad.Init();
    EXPECT_EQ(bad.PurchaseOfferId, 0);
    EXPECT_EQ(bad.LevelOfferAppear, -1);
    EXPECT_EQ(bad.IsPurchase, -1);
  }
}

TEST_F(SpecialOfferTest, TheFirstFormsKeysAreReadOnceAndRemoved) {
  engine::KeyValueStore& plain = PlayerStores::Current().Plain();
  // With the joined text gone, only the three separate keys can supply the state. Init has to
  // write them in the joined form as well as remove them, or the progress would be lost on the
  // next start.
  plain.Remove(OfferData::OFFERDATA);
  plain.SetInt("SpecialOfferLevel", 40);
  plain.SetInt("SpecialOfferStep", 2);
  plain.SetInt("SpecialOfferPurchased", 1);
  OfferData data;
  data.Init();
  EXPECT_EQ(data.PurchaseOfferId, 2);
  EXPECT_EQ(data.LevelOfferAppear, 40);
  EXPECT_EQ(data.IsPurchase, 1);
  EXPECT_EQ(plain.GetText(OfferData::OFFERDATA), "2_40_1_");
  EXPECT_FALSE(plain.Has("SpecialOfferLevel"));
  EXPECT_FALSE(plain.Has("SpecialOfferStep"));
  EXPECT_FALSE(plain.Has("SpecialOfferPurchased"));
}

TEST_F(SpecialOfferTest, ThePopupShowsItsOffersCountsAndSale) {
  StartStore();
  struct Case {
    int step;
    const char* sale;
    const char* coins;
  };
  for (const Case& c : {Case{1, "80% off", "x100"}, Case{2, "90% off", "x300"}, Case{3, "90% off", "x500"}}) {
    SCOPED_TRACE(c.step);
    PopupSpecialOffer& popup = Open(c.step);
    EXPECT_EQ(popup.textSale->text, c.sale);
    EXPECT_EQ(popup.textRewardCount[0]->text, c.coins);
    EXPECT_EQ(popup.textRewardCount[4]->text, "x" + std::to_string(c.step));
    EXPECT_FALSE(popup.textPrice->text.empty());
    EXPECT_FALSE(popup.UseClosingByBlocker);
    popup.OnEventClose();
    app.RunFrames(2);
  }
}

TEST_F(SpecialOfferTest, APurchaseGrantsThePackSwitchesOnTheDoubleShopAndIsRecordedAtTheClose) {
  StartStore();
  Player().PayCount = 0;
  Player().EnabledDoubleShopCoin = false;
  Offer().SetOffer(40);
  ASSERT_EQ(Offer().PurchaseOfferId, 2);
  ASSERT_TRUE(Player().SetCoin(10));
  // A copy of the counts, so the purchase cannot change the values compared with later.
  const auto boosters = Player().BoosterCount;
  auto* popup = dynamic_cast<PopupSpecialOffer*>(Popups().Open(PopupType::PopupSpecialOffer_2));
  ASSERT_NE(popup, nullptr);
  // The popup is destroyed when the purchase ends, so the wait watches this Ref; the plain pointer
  // must not be used after that.
  engine::Ref<PopupSpecialOffer> ref(popup);
  app.RunFrames(2);
  popup->OnPressButtonBuy();
  app.RunUntil([&] { return ref.Get() == nullptr; }, 900);
  EXPECT_EQ(ref.Get(), nullptr) << "the coin effect closes it";
  EXPECT_EQ(store->asked, std::vector<int>{26});
  // 10 coins from before plus the 300 of offer 2.
  EXPECT_EQ(Player().Coin(), 310);
  EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)],
            boosters[static_cast<std::size_t>(BoosterType::Hammer)] + 2);
  EXPECT_EQ(Player().PayCount, 1);
  EXPECT_TRUE(Player().EnabledDoubleShopCoin) << "the first purchase ever";
  EXPECT_EQ(Offer().IsPurchase, 1);
  EXPECT_EQ(PlayerStores::Current().Plain().GetText(OfferData::OFFERDATA), "2_40_1_");
  // A purchase paid before a restart is granted by its product.
  const int coins = Player().Coin();
  // Clearing the grants and installing the shop again stands for a new start. The grant is then
  // found by product number alone and works with no popup open: 27 is the third offer, which gives
  // 500 coins and counts as a payment.
  IAPManager::ClearRedeliveryGrants();
  InstallShop();
  const IAPManager::RedeliveryGrant& grant = IAPManager::GetRedeliveryGrant(27);
  ASSERT_TRUE(static_cast<bool>(grant));
  grant(StorePurchase{});
  EXPECT_EQ(Player().Coin(), coins + 500);
  EXPECT_EQ(Player().PayCount, 2);
}

TEST_F(SpecialOfferTest, ACancelledPurchaseIsRecordedAsRefusedAndTheOfferStays) {
  StartStore();
  Offer().SetOffer(40);
  // The store answers the next purchase with a cancel after one frame, well within the ten frames
  // run below.
  store->local->script.push_back({LocalStore::Outcome::Cancel, 1});
  PopupSpecialOffer& popup = Open(2);
  popup.OnPressButtonBuy();
  app.RunFrames(10);
  EXPECT_EQ(popup.purchaseReachedStep, AppEventManager::PurchaseReachedStep::ClickedPurchaseButton);
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupSpecialOffer_2);
  popup.OnEventClose();
  app.RunFrames(2);
  // The refusal is checked after the close, as the popup records its outcome there; the cancelled
  // purchase itself leaves it open for another try.
  EXPECT_EQ(Offer().IsPurchase, 0);
}

TEST_F(SpecialOfferTest, TheCloseButtonAsksFirstYesKeepsTheOfferNoClosesIt) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    engine::Ref<PopupSpecialOffer> offer(&Open(1));
    offer->OnPressYesOrNo();
    app.RunFrames(2);
    ASSERT_EQ(Popups().CurrentPopupType, PopupType::PopupCommonCustom);
    auto* ask = dynamic_cast<PopupCommon*>(Popups().CurrentPopup.Get());
    ASSERT_NE(ask, nullptr);
    if (yes) {
      ask->OnEventOK();
    } else {
      ask->OnEventNegative();
    }
    app.RunFrames(30);
    EXPECT_EQ(offer.Get() != nullptr, yes);
    // The current popup type is read only while a popup is open, and PopupNone is used otherwise.
    EXPECT_EQ(Popups().IsOpenPopupNow() ? Popups().CurrentPopupType : PopupType::PopupNone,
              yes ? PopupType::PopupSpecialOffer_1 : PopupType::PopupNone);
    // After "yes" the offer is still open and would lie under the next turn's popup.
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

}  // namespace
}  // namespace game
