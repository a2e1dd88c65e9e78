/*
 * Checks how purchases left unfinished by an earlier run are delivered when the store starts. A
 * test writes transactions into the pending file of a temporary folder, installs the store over
 * that folder, runs a few frames, and then compares the player's goods and the file with what is
 * expected. The file has to be written before InstallStore, because the installation is what picks
 * it up. Another test looks only at the set of products for which installation registers a grant.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "economy/shop/ShopFixture.h"
#include "economy/shop/StoreInstall.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/WallClock.h"
#include "support/TempDir.h"

namespace game {
namespace {

using test::ShopTest;

// A file that cannot be opened yields an empty string, so a missing file and an empty one look the
// same to the caller.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ShopTest, TheInstallationSetsAGrantForEveryProductTheShopSells) {
  // Grants are held statically, so those of an earlier installation are dropped first; otherwise
  // they could hide a product that this installation fails to register.
  IAPManager::ClearRedeliveryGrants();
  InstallStore({});
  std::set<int> shop;
  for (int i = 0; i <= 5; ++i) shop.insert(i);
  for (int i = 10; i <= 15; ++i) shop.insert(i);
  shop.insert(21);
  // The booster packs, the seasonal booster packs and the ad-free pack.
  for (int i : {6, 7, 8, 9, 22, 23, 52}) shop.insert(i);
  for (int i = 32; i <= 51; ++i) shop.insert(i);
  for (int i : shop) EXPECT_TRUE(IAPManager::GetRedeliveryGrant(i)) << "product " << i;
  EXPECT_FALSE(IAPManager::GetRedeliveryGrant(16)) << "the step packages are the level-clear popup's";
}

TEST_F(ShopTest, PurchasesLeftPendingAtAStartAreGrantedOnceAsTheTableSays) {
  ::test::TempDir dir;
  // The table is indexed by product number, so these are products 2, 34 and 13.
  const auto& ids = IAPManager::productIds();
  const std::vector<LocalStore::PendingTransaction> pending{
      {ids[2], "t-row"}, {ids[34], "t-coupon"}, {ids[13], "t-bundle"}};
  {
    // The inner block closes the stream, which flushes the text to disk before the store reads it.
    std::ofstream out(dir.Path() / LocalStore::PENDING_FILE);
    out << LocalStore::WritePending(pending);
  }
  SetCoupon(100, 20);
  Player().SaveSaleCoupon(true);
  Player().PayCount = 4;
  const int coins = Player().Coin();
  const auto hammers = Player().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)];
  InstallStore(dir.Path());
  app.RunFrames(5);
  EXPECT_EQ(Player().Coin(), coins + 300 + 300 + 300) << "row 2 twice (its own and its coupon product), bundle 3";
  EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)], hammers + 2);
  EXPECT_EQ(Player().GetSalePrice(), 50) << "the coupon product used the coupon";
  // The starting 100 points gain 30 from product 2, lose 100 to the used coupon, then gain 30 from
  // the coupon product and 40 from the bundle, which leaves 100.
  EXPECT_EQ(Player().GetShopSalePoint(), 100 + 30 - 100 + 30 + 40);
  EXPECT_EQ(Player().PayCount, 7);
  EXPECT_TRUE(LocalStore::ParsePending(Read(dir.Path() / LocalStore::PENDING_FILE)).empty());

  // The next start finds nothing left to grant, even when the store reports them again.
  {
    std::ofstream out(dir.Path() / LocalStore::PENDING_FILE);
    out << LocalStore::WritePending(pending);
  }
  // A second store object replaces the first while the player data stays, and it reads the same
  // three transaction ids. Coins remaining at 900 above the start show that an id is granted once
  // even if it is reported again.
  auto restarted = std::make_shared<LocalStore>(*engine::DataFolder::At(dir.Path()));
  IAPManager::Instance().SetStoreService(restarted);
  IAPManager::Instance().Initialize();
  app.RunFrames(5);
  EXPECT_EQ(Player().Coin(), coins + 900);
}

TEST_F(ShopTest, TheSeasonsPackWaitsForItsSeason) {
  // The clock lives on the stack of this test, so it is uninstalled at the end, before it is
  // destroyed.
  engine::FakeWallClock clock{engine::DateTime::FromLocal(2026, 7, 1, 12, 0, 0, 0).UnixSeconds()};
  engine::WallClock::Install(&clock);
  ::test::TempDir dir;
  {
    std::ofstream out(dir.Path() / LocalStore::PENDING_FILE);
    out << LocalStore::WritePending({{IAPManager::productIds()[10], "t-season"}});
  }
  const int coins = Player().Coin();
  InstallStore(dir.Path());
  app.RunFrames(5);
  EXPECT_EQ(Player().Coin(), coins) << "outside both seasons";
  // The withheld transaction must stay in the file, or a later start inside the season would have
  // nothing to grant.
  EXPECT_EQ(LocalStore::ParsePending(Read(dir.Path() / LocalStore::PENDING_FILE)).size(), 1u) << "still pending";
  engine::WallClock::Install(nullptr);
}

}  // namespace
}  // namespace game
