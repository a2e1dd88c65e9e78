#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace {

// A 5 x 5 board of random chips refilled from its top row, whose goal is five red chips in 30
// moves: any reasonable play wins it.
std::string FixtureTables() {
  std::string cells;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      if (!cells.empty()) cells += ',';
      cells += x < 5 && y < 5 ? (y == 4 ? "R:G" : "R") : "0";
    }
  }
  return R"({"game":[{"gid":1,"map_count":1,"move_count":30,"collect_data":"N1:5","star_point_1":100,)"
         R"("star_point_2":200,"star_point_3":300}],"map":[{"gid":1,"mid":1,"board_data":")" +
         cells + R"(","drop_block_prob":"25,25,25,25,0,0","road":"-1-1:-1-1"}]})";
}

engine::Json ReadReport(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = engine::codec::ParseJson(ss.str());
  return j ? *j : engine::Json{};
}

class Autoplay : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(dir.Path() / "level.json") << FixtureTables(); }
  int Run(const std::string& flags, const std::string& report) {
    return test::RunChipfall("--headless " + flags + " --tables " + (dir.Path() / "level.json").string() +
                             " --report " + (dir.Path() / report).string());
  }
  test::TempDir dir;
};

TEST_F(Autoplay, WinsTheFixtureLevelAndRepeatsItsReportForOneSeed) {
  ASSERT_EQ(Run("--level 1 --autoplay --seed 5", "a.json"), 0);
  ASSERT_EQ(Run("--level 1 --autoplay --seed 5", "b.json"), 0);
  engine::Json a = ReadReport(dir.Path() / "a.json");
  engine::Json b = ReadReport(dir.Path() / "b.json");
  EXPECT_EQ(a["level"], 1);
  EXPECT_EQ(a["verdict"], "win");
  EXPECT_EQ(a["reason"], "Clear");
  EXPECT_GT(a["moves_used"].get<int>(), 0);
  EXPECT_LE(a["moves_used"].get<int>(), 30);
  EXPECT_GT(a["score"].get<int>(), 0);
  // The fixture's own star scores (100, 200, 300), not those of the shipped level 1.
  EXPECT_EQ(a["stars"].get<int>(), 3) << "any win of the fixture passes every star score";
  // Everything but the wall time follows from the seed.
  a.erase("wall_seconds");
  b.erase("wall_seconds");
  EXPECT_EQ(a, b);
}

// The events of a run's log, in order.
std::vector<std::string> LoggedEvents(const std::filesystem::path& log) {
  std::vector<std::string> names;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    auto j = engine::codec::ParseJson(line);
    if (j.Ok() && (*j).contains("event")) names.push_back((*j)["event"].get<std::string>());
  }
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(Autoplay, AWinReportsItsBonusLogsTheClearAndOpensTheNextLevel) {
  test::TempDir data;
  ASSERT_EQ(Run("--level 1 --autoplay --seed 5 --data-dir " + data.Str(), "win.json"), 0);
  engine::Json win = ReadReport(dir.Path() / "win.json");
  ASSERT_EQ(win["verdict"], "win");
  // The fixture's goal takes a few of its 30 moves; the rest become the bonus.
  EXPECT_GT(win["bonus_score"].get<int>(), 0);
  EXPECT_GT(win["score"].get<int>(), win["bonus_score"].get<int>()) << "the score shown includes the bonus";
  const std::vector<std::string> events = LoggedEvents(data.Path() / "events.jsonl");
  EXPECT_TRUE(Has(events, "LEVEL_STARTED_M"));
  EXPECT_TRUE(Has(events, "LEVEL_CLEARED_M"));
  EXPECT_FALSE(Has(events, "LEVEL_FAILED_M"));
  // The player's own next run plays the level the clear opened.
  const auto next = test::RunChipfallFully("env -u DISPLAY -u WAYLAND_DISPLAY timeout 120", "--data-dir " + data.Str());
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.out.find("level 2: "), std::string::npos) << next.out;
}

TEST_F(Autoplay, ALossReportsItsReasonAndLogsTheFailure) {
  test::TempDir data;
  ASSERT_EQ(Run("--level 1 --autoplay --moves 1 --seed 5 --data-dir " + data.Str(), "lose.json"), 0);
  engine::Json lose = ReadReport(dir.Path() / "lose.json");
  EXPECT_EQ(lose["verdict"], "lose");
  EXPECT_TRUE(lose["reason"] == "ScoreNoStar" || lose["reason"] == "MissionFailed") << lose["reason"];
  EXPECT_EQ(lose["moves_used"], 1);
  EXPECT_EQ(lose["bonus_score"], 0);
  const std::vector<std::string> events = LoggedEvents(data.Path() / "events.jsonl");
  EXPECT_TRUE(Has(events, "LEVEL_FAILED_M")) << "the continue was declined, so the loss is recorded";
  EXPECT_TRUE(Has(events, "FIRST_TIME_LEVEL_FAILED_M"));
  EXPECT_FALSE(Has(events, "LEVEL_CLEARED_M"));
  // The same data folder's player still stands on level 1.
  const auto again =
      test::RunChipfallFully("env -u DISPLAY -u WAYLAND_DISPLAY timeout 120", "--data-dir " + data.Str());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("level 1: "), std::string::npos) << again.out;
}

TEST_F(Autoplay, BadLevelFlagsAreUsageErrors) {
  EXPECT_EQ(Run("--level 2 --autoplay", "r.json"), 2) << "a level that is not in the tables";
  EXPECT_EQ(test::RunChipfall("--headless --autoplay"), 2) << "--autoplay without --level";
  EXPECT_EQ(test::RunChipfall("--headless --level x --autoplay"), 2);
  EXPECT_EQ(test::RunChipfall("--headless --level 1 --autoplay --tables /nonexistent/t.json"), 1);
  EXPECT_EQ(test::RunChipfall("--headless --level 1 --moves 3"), 2) << "--moves without --autoplay";
  EXPECT_EQ(test::RunChipfall("--headless --level 1 --autoplay --moves -1"), 2);
  EXPECT_EQ(test::RunChipfall("--headless --level 1 --meet-goals"), 2) << "--meet-goals without --autoplay";
  EXPECT_EQ(test::RunChipfall("--headless --level 1 --attempt 2"), 2) << "--attempt without --autoplay";
  EXPECT_EQ(test::RunChipfall("--headless --level 1 --autoplay --attempt 0"), 2);
}

TEST_F(Autoplay, ALevelWithoutAutoplayRunsItsFrames) {
  ASSERT_EQ(Run("--level 1 --frames 30", "r.json"), 0);
  engine::Json r = ReadReport(dir.Path() / "r.json");
  EXPECT_EQ(r["exit_reason"], "frames");
  EXPECT_EQ(r["verdict"], "");
}

// A shipped level opened by flag, headless, as a player would see it after 200 frames: the board
// (sharp chip and cell edges over the middle of the screen) over the level's background (more than
// the plain backdrop below the board).
TEST(AutoplayScreenshot, ALevelOpenedByFlagShowsItsBoardOverItsBackground) {
  const test::TempDir dir;
  const std::filesystem::path shot = dir.Path() / "level_13.png";
  ASSERT_EQ(test::RunChipfall("--headless --level 13 --frames 200 --seed 3 --screenshot " + shot.string()), 0);
  const auto edges = test::SharpEdgeShare(shot, 100, 420, 520, 460);
  ASSERT_TRUE(edges.has_value());
  EXPECT_GT(*edges, 0.01) << "chips drawn in the board's area";
  const auto below = test::DistinctColoursIn(shot, 0, 1000, 720, 280);
  ASSERT_TRUE(below.has_value());
  EXPECT_GT(*below, 4u) << "the background below the board";
}

}  // namespace
