#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build (a debug build as well) plays a level some forty times slower: every fifth
// shipped level keeps the CI run to a few minutes while still passing the main board kinds
// through the sanitizers.
constexpr int LEVEL_STRIDE = 5;
#else
constexpr int LEVEL_STRIDE = 1;
#endif

engine::Json ReadReport(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = engine::codec::ParseJson(ss.str());
  return j.Ok() ? *j : engine::Json{};
}

// The shipped options' level limit: the lobby shows a ball for each level up to it.
int ShippedMaxLevel() {
  const char* content = std::getenv("CHIPFALL_CONTENT_DIR");
  if (content == nullptr) return 0;
  const engine::Json options = ReadReport(std::string(content) + "/tables/Option.json");
  if (!options.is_array()) return 0;
  for (const engine::Json& row : options) {
    if (row.is_object() && row.value("option_id", "") == "MAX_LEVEL") return std::atoi(row.value("option_value", "0").c_str());
  }
  return 0;
}

// Every shipped level, autoplayed with two seeds, reaches a verdict and plays on through its
// result: none crashes, none sticks. Each level is also won (its goals counted as met after the
// first move: the end-of-level bonus and the clear run on its own board) and lost (no moves: the
// help, the game-over offer given up and the restart popup) with at least one of the seeds.
TEST(AutoplaySoak, EveryShippedLevelReachesAVerdictWithTwoSeeds) {
  // The shipped levels, as the level check lists them ("gid N: ok").
  std::string listing;
  ASSERT_EQ(test::RunChipfall("--check-levels", &listing), 0) << listing;
  std::vector<int> levels;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // A level with warnings has a line for each, all together.
    if (line.rfind("gid ", 0) != 0) continue;
    const int gid = std::stoi(line.substr(4));
    if (levels.empty() || levels.back() != gid) levels.push_back(gid);
  }
  ASSERT_FALSE(levels.empty());
  // Every level the lobby offers is shipped, and the soak plays each of them.
  const int maxLevel = ShippedMaxLevel();
  ASSERT_GT(maxLevel, 0) << "no MAX_LEVEL in the shipped options";
  std::vector<int> offered;
  for (int gid = 1; gid <= maxLevel; ++gid) offered.push_back(gid);
  EXPECT_EQ(levels, offered);
  test::TempDir dir;
  const std::string report = (dir.Path() / "r.json").string();
  for (std::size_t i = 0; i < levels.size(); i += LEVEL_STRIDE) {
    const int gid = levels[i];
    // Without moves a level is lost, unless the board's own first fall met its goals (a
    // bring-down item dropped straight out): one of the two seeds must take the loss path.
    bool lostWithoutMoves = false;
    for (int seed : {1, 2}) {
      struct Run {
        const char* flags;
        const char* verdict;  // nullptr: either
      };
      for (const Run& run : {Run{"", nullptr}, Run{" --meet-goals", "win"}, Run{" --moves 0", nullptr}}) {
        const std::string what = "level " + std::to_string(gid) + " seed " + std::to_string(seed) + run.flags;
        std::string out;
        ASSERT_EQ(test::RunChipfall("--headless --level " + std::to_string(gid) + " --autoplay --seed " +
                                        std::to_string(seed) + run.flags + " --report " + report,
                                    &out),
                  0)
            << what << "\n"
            << out;
        const engine::Json j = ReadReport(report);
        ASSERT_TRUE(j.is_object()) << what;
        const std::string verdict = j["verdict"].get<std::string>();
        if (std::string(run.flags) == " --moves 0" && verdict == "lose") lostWithoutMoves = true;
        if (run.verdict != nullptr) {
          EXPECT_EQ(verdict, run.verdict) << what;
        } else {
          EXPECT_TRUE(verdict == "win" || verdict == "lose") << what << ": " << verdict;
        }
        EXPECT_GE(j["bonus_score"].get<int>(), 0) << what;
        if (verdict == "lose") {
          EXPECT_EQ(j["bonus_score"].get<int>(), 0) << what;
        }
      }
    }
    EXPECT_TRUE(lostWithoutMoves) << "level " << gid << " is never lost without moves";
  }
}

}  // namespace
