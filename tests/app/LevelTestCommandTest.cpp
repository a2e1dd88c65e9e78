/*
 * Plays a range of levels with the level-test command and reads the level-test.json it leaves in
 * the data folder. The first test compares each entry with a separate run of the same level, and
 * the second covers a range of one and settings that must be refused with status 2.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

// A file that is missing or does not parse gives a default Json value, so a failed run shows up in
// the caller's checks.
engine::Json ReadJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = engine::codec::ParseJson(ss.str());
  return j ? *j : engine::Json{};
}

// The levels play one after another in one process; each must play as it does alone.
TEST(LevelTestCommand, EachVerdictIsTheOneALoneAutoplayOfTheLevelReports) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(test::RunChipfall("--level-test --headless --from 1 --to 10 --time-scale 3 --seed 7 --data-dir " +
                                  dir.Path().string(),
                              &out),
            0);
  const engine::Json run = ReadJson(dir.Path() / "level-test.json");
  // Has to stop the test on failure, because the loop below indexes all ten entries.
  ASSERT_EQ(run["levels"].size(), 10u) << out;
  EXPECT_EQ(run["from"], 1);
  EXPECT_EQ(run["to"], 10);
  for (int gid = 1; gid <= 10; ++gid) {
    SCOPED_TRACE(gid);
    const auto report = dir.Path() / ("lone-" + std::to_string(gid) + ".json");
    // Seed 7 and time scale 3 are the same as in the run of ten, so a difference points to
    // something carried over from the levels before.
    test::RunChipfall("--headless --level " + std::to_string(gid) + " --autoplay --time-scale 3 --seed 7 --report " +
                      report.string());
    const engine::Json lone = ReadJson(report);
    // Entries are in play order from level 1, so gid 1 is at index 0 and gid 10 at index 9.
    const engine::Json& level = run["levels"][static_cast<std::size_t>(gid - 1)];
    for (const char* key : {"level", "verdict", "reason", "moves_used", "score", "stars"}) {
      EXPECT_EQ(level[key], lone[key]) << key;
    }
    EXPECT_NE(out.find("level " + std::to_string(gid) + ": " + level["verdict"].get<std::string>()), std::string::npos);
  }
}

TEST(LevelTestCommand, StartEqualToEndPlaysOneLevelAndBadSettingsPlayNone) {
  test::TempDir dir;
  ASSERT_EQ(test::RunChipfall("--level-test --headless --from 2 --to 2 --data-dir " + dir.Path().string()), 0);
  EXPECT_EQ(ReadJson(dir.Path() / "level-test.json")["levels"].size(), 1u);
  // In turn: a start below 1, a start after the end, a start that is not a number, and a time
  // scale of zero.
  for (const char* bad : {"--from 0 --to 3", "--from 4 --to 3", "--from x --to 3", "--from 1 --to 2 --time-scale 0"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(test::RunChipfall(std::string("--level-test --headless ") + bad + " --data-dir " + dir.Path().string()), 2);
  }
  EXPECT_EQ(test::RunChipfall("--headless --from 1 --to 2"), 2) << "a range needs the command";
}

}  // namespace
