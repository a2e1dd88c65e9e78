/*
 * Opens a series of shop popups under a controlled clock, saves a picture of each, and checks the
 * ribbon's title and that the value returned by Screenshot exceeds 80. The shared state is
 * prepared once before the loop: store, starter pack window, coin table and coupon. Each case then
 * sets its own date, opens its popup, lets it run for 0.8 seconds, and closes it before the next.
 */
#include <gtest/gtest.h>

#include "economy/shop/PopupCouponEffect.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/StartPackData.h"
#include "engine/time/WallClock.h"

namespace game {
namespace {

using test::ShopTest;

// Each shop popup drawn whole, written to build/screenshots: many colours where a generic
// framed panel has few, and the kind's own title on its ribbon.
TEST_F(ShopTest, TheShopPopupsAreDrawnInTheirArt) {
  engine::FakeWallClock clock{engine::DateTime::FromLocal(2026, 12, 22, 18, 0, 0, 0).UnixSeconds()};
  engine::WallClock::Install(&clock);
  StartStore();
  // The length is in minutes, so the window lasts five hours. FirstOpen starts it at the clock's
  // current time, which is why the fake clock is installed earlier; with the window shut the
  // starter pack popup would close itself.
  ServerDataTable::Instance().StarterPackDurationTime = 5 * 60;
  Player().GetData<StartPackData>()->FirstOpen();
  Player().CurrentLevelNo = ServerDataTable::Instance().AD_REWARD_LEVEL;
  ServerDataTable::Instance().LoadTableSpecCoin([] {
    std::vector<PacketDataSpecCoin> rows;
    const int coins[] = {300, 700, 1100, 1600, 3300};
    const float rates[] = {0, 10, 15, 20, 35};
    for (int k = 0; k < 5; ++k) {
      PacketDataSpecCoin row;
      row.lid = k + 1;
      row.coin = coins[k];
      row.rate = rates[k];
      row.view = 1;
      // The five rows get 6, 13, 20, 27 and 34 points.
      row.reward_point = 6 + 7 * k;
      rows.push_back(row);
    }
    return rows;
  }());
  SetCoupon(40, 20);
  struct Case {
    PopupType kind;
    const char* file;
    const char* title;
    int month = 12;
  };
  const Case cases[] = {{PopupType::PopupShopCoin, "shop_coin.png", "Coin Shop"},
                        {PopupType::PopupCoinDoubleShop, "shop_coin_double.png", "Double Coins"},
                        {PopupType::PopupStarterPack, "shop_starter_pack.png", "Starter Pack"},
                        {PopupType::PopupPeriodEventChristmasPack, "shop_pack_christmas.png", "Christmas Pack"},
                        {PopupType::PopupPeriodEventValentinePack, "shop_pack_valentine.png", "Valentine Pack", 2},
                        {PopupType::PopupCouponEffect, "shop_coupon_effect.png", "Coupon!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The Valentine case moves to 16 February and the others use 22 December, so the case after it
    // returns to December.
    clock.SetUnixSeconds(engine::DateTime::FromLocal(2026, c.month, c.month == 2 ? 16 : 22, 18, 0, 0, 0).UnixSeconds());
    Popup* popup = Popups().Open(c.kind);
    ASSERT_NE(popup, nullptr);
    // Only the coupon effect takes a value before it is drawn; for the other kinds the cast gives
    // null and the step is skipped.
    if (auto* effect = dynamic_cast<PopupCouponEffect*>(popup)) effect->Init(50);
    Seconds(0.8f);
    engine::Transform* title = popup->GetTransform().Find("Frame/TitleBar/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetEntity().GetComponent<engine::Text>()->text, c.title);
    EXPECT_GT(Screenshot(c.file), 80u) << "drawn in its art";
    Popups().Close();
    app.RunFrames(2);
  }
  engine::WallClock::Install(nullptr);
}

}  // namespace
}  // namespace game
