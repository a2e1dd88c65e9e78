#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

TEST(CheckLevels, EveryShippedLevelReads) {
  std::string out;
  ASSERT_EQ(test::RunChipfall("--check-levels", &out), 0) << out;
  EXPECT_NE(out.find("gid 1: ok"), std::string::npos);
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

TEST(CheckLevels, ABrokenLevelIsNamedAndFailsTheRun) {
  test::TempDir dir;
  // 82 cell tokens: one more than a 9 x 9 board holds.
  std::string cells = "R";
  for (int i = 1; i < 82; ++i) cells += ",R";
  std::ofstream(dir.Path() / "levels.json")
      << R"({"game":[{"gid":7,"map_count":1,"move_count":20,"star_point_1":100,"star_point_2":200,"star_point_3":300}],)"
      << R"("map":[{"gid":7,"mid":1,"board_data":")" << cells << R"(","road":"-1-1:-1-1"}]})";
  std::string out;
  EXPECT_EQ(test::RunChipfall("--check-levels " + (dir.Path() / "levels.json").string(), &out), 1);
  EXPECT_NE(out.find("gid 7: error"), std::string::npos) << out;
}

TEST(CheckLevels, AMissingPathIsAnError) {
  EXPECT_EQ(test::RunChipfall("--check-levels /nonexistent/tables.json"), 1);
}

TEST(DumpLevel, PrintsTheLevelAsOneJsonObject) {
  std::string out;
  ASSERT_EQ(test::RunChipfall("--dump-level 1", &out), 0);
  auto j = engine::codec::ParseJson(out);
  ASSERT_TRUE(j.Ok()) << j.ErrorText();
  EXPECT_EQ((*j)["gid"], 1);
  ASSERT_TRUE((*j)["boards"].is_array());
  EXPECT_FALSE((*j)["boards"].empty());
}

TEST(DumpLevel, UnknownLevelAndBadNumbers) {
  EXPECT_EQ(test::RunChipfall("--dump-level 99999"), 1) << "a level without a record is refused";
  EXPECT_EQ(test::RunChipfall("--dump-level nope"), 2);
  EXPECT_EQ(test::RunChipfall("--dump-level"), 2);
}

}  // namespace
