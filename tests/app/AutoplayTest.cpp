#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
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

TEST_F(Autoplay, BadLevelFlagsAreUsageErrors) {
  EXPECT_EQ(Run("--level 2 --autoplay", "r.json"), 2) << "a level that is not in the tables";
  EXPECT_EQ(test::RunChipfall("--headless --autoplay"), 2) << "--autoplay without --level";
  EXPECT_EQ(test::RunChipfall("--headless --level x --autoplay"), 2);
  EXPECT_EQ(test::RunChipfall("--headless --level 1 --autoplay --tables /nonexistent/t.json"), 1);
}

TEST_F(Autoplay, ALevelWithoutAutoplayRunsItsFrames) {
  ASSERT_EQ(Run("--level 1 --frames 30", "r.json"), 0);
  engine::Json r = ReadReport(dir.Path() / "r.json");
  EXPECT_EQ(r["exit_reason"], "frames");
  EXPECT_EQ(r["verdict"], "");
}

}  // namespace
