#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountLines(const std::string& text, const std::string& fragment) {
  int n = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

// The game wakes its store at start: a purchase the store still holds for a product outside the
// catalogue is refused once, named, and left for the store.
TEST(StoreStart, APendingPurchaseOfAnUnknownProductIsNamedOnceAndKept) {
  test::TempDir data;
  const std::string pending = R"([{"productId":"no_such_product","transactionId":"t-77"}])";
  std::ofstream(data.Path() / "local_store_pending.json") << pending;
  const test::ChipfallRun run =
      test::RunChipfallFully("", "--headless --frames 120 --data-dir " + data.Str());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CountLines(run.err, "no_such_product"), 1) << run.err;
  EXPECT_EQ(CountLines(run.err, "t-77"), 1) << run.err;
  EXPECT_EQ(ReadFile(data.Path() / "local_store_pending.json"), pending);
}

// A coin pack paid before the last run ended is granted at the next start through the shop's
// redelivery grant: the store forgets it and the coins are booked.
TEST(StoreStart, APendingCoinPackIsGrantedAtTheNextStart) {
  test::TempDir data;
  std::ofstream(data.Path() / "local_store_pending.json")
      << R"([{"productId":"fennstore_coin_1_f","transactionId":"t-1"}])";
  const test::ChipfallRun run = test::RunChipfallFully("", "--headless --frames 180 --data-dir " + data.Str());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CountLines(ReadFile(data.Path() / "local_store_pending.json"), "fennstore_coin_1_f"), 0) << "confirmed";
  EXPECT_EQ(CountLines(ReadFile(data.Path() / "events.jsonl"), "\"COIN_EARNED_M\""), 1);
}

}  // namespace
