#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build plays a level some forty times slower: every fifth level keeps it short.
constexpr int LEVEL_STRIDE = 5;
#else
constexpr int LEVEL_STRIDE = 1;
#endif

constexpr int LAST_SEED = 10;

std::vector<int> ShippedLevels() {
  std::string listing;
  EXPECT_EQ(test::RunChipfall("--check-levels", &listing), 0) << listing;
  std::vector<int> levels;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // A level with warnings has a line for each, all together.
    if (line.rfind("gid ", 0) != 0) continue;
    const int gid = std::stoi(line.substr(4));
    if (levels.empty() || levels.back() != gid) levels.push_back(gid);
  }
  return levels;
}

// The verdict of one autoplayed run, or the exit status and output when it gave none.
std::string Verdict(int gid, int seed, const std::string& report) {
  std::string out;
  const int status = test::RunChipfall("--headless --level " + std::to_string(gid) + " --autoplay --seed " +
                                           std::to_string(seed) + " --report " + report,
                                       &out);
  if (status != 0) return "exit " + std::to_string(status) + "\n" + out;
  std::ifstream in(report);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = engine::codec::ParseJson(ss.str());
  if (!j.Ok() || !j->contains("verdict")) return "no report";
  return (*j)["verdict"].get<std::string>();
}

// A shipped level the autoplayer can never win would be a level no player is sure to win: each
// is won with some seed of the first ten, and seeds 1 and 2 end every level with a verdict.
TEST(ShippedLevels, EachIsWonWithSomeSeedAndSeedsOneAndTwoReachAVerdict) {
  const std::vector<int> levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  test::TempDir dir;
  const std::string report = (dir.Path() / "r.json").string();
  for (std::size_t i = 0; i < levels.size(); i += LEVEL_STRIDE) {
    const int gid = levels[i];
    int wonWith = 0;
    for (int seed = 1; seed <= LAST_SEED && wonWith == 0; ++seed) {
      const std::string verdict = Verdict(gid, seed, report);
      if (seed <= 2) {
        EXPECT_TRUE(verdict == "win" || verdict == "lose")
            << "level " << gid << " seed " << seed << " ended with no verdict: " << verdict;
      }
      if (verdict == "win") wonWith = seed;
    }
    // Seed 2 runs even when seed 1 wins, so both reach their verdict.
    if (wonWith == 1) {
      const std::string second = Verdict(gid, 2, report);
      EXPECT_TRUE(second == "win" || second == "lose") << "level " << gid << " seed 2: " << second;
    }
    EXPECT_GT(wonWith, 0) << "level " << gid << " is lost with every seed from 1 to " << LAST_SEED;
  }
}

}  // namespace
