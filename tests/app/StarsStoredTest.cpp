#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/storage/EncipheredSettings.h"
#include "engine/storage/SqliteSettings.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stars stored for every level in the player's data folder, as the game reads them.
engine::Json StoredStars(const std::filesystem::path& dataDir) {
  auto settings = engine::SqliteSettings::Open(dataDir / "settings.db");
  if (!settings) return {};
  auto secure = engine::EncipheredSettings::Open(**settings, engine::AppConfig{}.secureStoreKey);
  if (!secure) return {};
  auto stars = engine::codec::ParseJson((*secure)->GetText("LvP", "[]"));
  return stars ? *stars : engine::Json{};
}

// The stars of the last level result logged for `gid` in the run's event log.
int LoggedStars(const std::filesystem::path& dataDir, int gid) {
  std::istringstream log(ReadFile(dataDir / "events.jsonl"));
  int stars = -1;
  for (std::string line; std::getline(log, line);) {
    auto event = engine::codec::ParseJson(line);
    if (!event || !event->contains("parameters")) continue;
    bool ofLevel = false;
    int found = -1;
    for (const auto& param : (*event)["parameters"]) {
      if (!param.is_array() || param.size() != 2) continue;
      if (param[0] == "GAME_RESULT_NUMBER_OF_STARS" && param[1].is_number()) found = param[1].get<int>();
      if (param[0] == "LEVEL_NUMBER") ofLevel = param[1] == "Lv" + std::to_string(gid);
    }
    if (found >= 0 && ofLevel) stars = found;
  }
  return stars;
}

// Shipped levels won with more than one star by the score keep those stars: in the player's
// saved record and in the level's result event, the stars the score reached.
TEST(StarsStored, AClearStoresAndLogsTheStarsItsScoreReached) {
  test::TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  int aboveOne = 0;
  for (int gid = 1; gid <= 3; ++gid) {
    SCOPED_TRACE("level " + std::to_string(gid));
    const std::filesystem::path report = dir.Path() / ("level" + std::to_string(gid) + ".json");
    // Each level is the player's current one when it is played, so its clear is recorded.
    ASSERT_EQ(test::RunChipfall("--headless --level " + std::to_string(gid) + " --autoplay --seed 2 --data-dir " +
                                data.string() + " --report " + report.string()),
              0);
    auto result = engine::codec::ParseJson(ReadFile(report));
    ASSERT_TRUE(result);
    ASSERT_EQ((*result)["verdict"], "win");
    const int reached = (*result)["stars"].get<int>();
    aboveOne += reached > 1 ? 1 : 0;
    const engine::Json stored = StoredStars(data);
    ASSERT_TRUE(stored.is_array() && stored.size() >= static_cast<std::size_t>(gid)) << stored.dump();
    EXPECT_EQ(stored[static_cast<std::size_t>(gid - 1)].get<int>(), std::max(1, reached));
    EXPECT_EQ(LoggedStars(data, gid), std::max(1, reached));
  }
  EXPECT_GT(aboveOne, 0) << "no level reached more than one star, so the check shows nothing";
}

}  // namespace
