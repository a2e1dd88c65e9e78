#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/LocalStore.h"
#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/storage/DataFolder.h"
#include "support/SqliteWriteFaults.h"
#include "support/TempDir.h"

namespace game {
namespace {

constexpr int COIN1 = static_cast<int>(IAPManager::StoreProductType::Coin1);
constexpr const char* TRANSACTION = "t-killed";

struct Bought {
  int coins;
  int payCount;
  bool granted;
  bool operator==(const Bought&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bought& b) {
  return out << b.coins << " coins, pay count " << b.payCount << (b.granted ? ", recorded as granted" : "");
}

engine::AppConfig On(const std::filesystem::path& folder) {
  engine::AppConfig cfg = engine::AppConfig::Headless();
  cfg.dataDir = folder.string();
  return cfg;
}

Bought ReadBack(const std::filesystem::path& folder) {
  engine::App app(On(folder));
  PlayerDataManager& player = PlayerDataManager::Instance();
  app.Step();
  const bool granted = PlayerStores::Current().Plain().GetInt(std::string(IAPManager::GRANTED_KEY_PREFIX) + TRANSACTION, 0) != 0;
  return {player.Coin(), player.PayCount, granted};
}

// A start that finds a coin purchase waiting in the store, in a child that dies after its N-th
// write to the settings file (never, for 0); true when it died.
bool RedeliverDyingAfter(const std::filesystem::path& folder, int dieAfter) {
  const pid_t child = fork();
  if (child == 0) {
    {
      engine::App app(On(folder));
      PlayerDataManager::Instance();
      app.Step();
      // What a coin row grants: the coins and the pay count, each saved as the seller saves them.
      IAPManager::SetRedeliveryGrant(COIN1, [](const StorePurchase&) {
        PlayerDataManager& player = PlayerDataManager::Instance();
        player.IncreaseCoin(100);
        player.PayCount += 1;
        player.SavePayInfo();
      });
      IAPManager::UseStore(std::make_shared<LocalStore>(*engine::DataFolder::At(folder)));
      if (dieAfter > 0) ::test::SqliteWriteFaults::Arm(dieAfter, ::test::SqliteWriteFaults::After::Die);
      IAPManager::Instance();
      for (int i = 0; i < 5; ++i) app.Step();
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the buying child failed: " << status;
  return false;
}

// However far a purchase's saves got when the process died, the next start finds the goods with
// their pay information and the record that they were granted, or none of them: never coins
// without the record (granted twice) nor the record without the coins (lost).
TEST(PurchaseSaveTransaction, ADeathAfterAnyWriteLeavesNoPurchaseOrTheWholeOne) {
  ::test::TempDir dir;
  const std::filesystem::path before = dir.Path() / "before";
  std::filesystem::create_directories(before);
  std::ofstream(before / LocalStore::PENDING_FILE)
      << R"([{"productId":"fennstore_coin_1_f","transactionId":")" << TRANSACTION << R"("}])";
  auto freshCopy = [&](const std::string& name) {
    const std::filesystem::path copy = dir.Path() / name;
    std::filesystem::remove_all(copy);
    std::filesystem::copy(before, copy);
    return copy;
  };

  const Bought none = ReadBack(freshCopy("none"));
  const std::filesystem::path whole = freshCopy("whole");
  ASSERT_FALSE(RedeliverDyingAfter(whole, 0));
  const Bought bought = ReadBack(whole);
  ASSERT_EQ(bought.coins, none.coins + 100);
  ASSERT_EQ(bought.payCount, none.payCount + 1);
  ASSERT_TRUE(bought.granted);

  int diedBefore = 0, diedAfter = 0;
  for (int n = 1; n < 200; ++n) {
    const std::filesystem::path copy = freshCopy("die-" + std::to_string(n));
    if (!RedeliverDyingAfter(copy, n)) break;
    const Bought stored = ReadBack(copy);
    SCOPED_TRACE("died after write " + std::to_string(n));
    if (stored == none) {
      ++diedBefore;
    } else {
      EXPECT_EQ(stored, bought) << "a purchase half-saved";
      ++diedAfter;
    }
  }
  EXPECT_GT(diedBefore, 0);
  EXPECT_GT(diedAfter, 0);
}

}  // namespace
}  // namespace game
