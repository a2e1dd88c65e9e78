/*
 * Feeds the level test tool's static settings with strings, as its input fields would, then asks
 * OnPressTestStart whether a run may begin and checks what is written once results have been
 * added. The settings, the run request and the result list are shared static state, so each test
 * here uses a fixture that puts them back afterwards. A start is accepted on the strength of the
 * values last typed, which is why the tests call the value handlers before pressing start.
 */
#include "editor/tools/SceneLevelTestToolStart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/codec/Json.h"
#include "support/TempDir.h"

namespace game {
namespace {

class LevelTestSettings : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so this runs between tests and keeps one test's
  // levels or results from reaching the next.
  ~LevelTestSettings() override {
    SceneLevelTestToolStart::TestStartLevel = 1;
    SceneLevelTestToolStart::TestEndLevel = 100;
    SceneLevelTestToolStart::TestTimeScale = 3;
    SceneLevelTestToolStart::RunRequested = false;
    SceneLevelTestToolStart::Results.clear();
  }
};

struct StartCase {
  const char* from;
  const char* to;
  const char* scale;
  bool starts;
};

TEST_F(LevelTestSettings, StartOnlyRunsWithAValidRangeAndScale) {
  // Equal ends make a valid one-level range, and a fraction such as 0.5 is a valid scale. "abc" is
  // refused like "0", since text that is not a number reads as zero.
  const StartCase cases[] = {
      {"1", "10", "3", true},   {"5", "5", "1", true},   {"0", "10", "3", false}, {"6", "5", "3", false},
      {"1", "10", "0", false},  {"1", "10", "-2", false}, {"abc", "10", "3", false}, {"1", "ten", "3", false},
      {"1", "10", "fast", false}, {"", "10", "3", false}, {"2", "3", "0.5", true},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.scale);
    // Cleared per case: a true left by the case before would be taken for this one's outcome.
    SceneLevelTestToolStart::RunRequested = false;
    SceneLevelTestToolStart::OnValueChangedInputStartLevel(c.from);
    SceneLevelTestToolStart::OnValueChangedInputEndLevel(c.to);
    SceneLevelTestToolStart::OnValueChangedInputTimeScale(c.scale);
    EXPECT_EQ(SceneLevelTestToolStart::OnPressTestStart(), c.starts);
    EXPECT_EQ(SceneLevelTestToolStart::RunRequested, c.starts);
  }
}

TEST_F(LevelTestSettings, ANonNumberReadsAsZeroAtOnce) {
  SceneLevelTestToolStart::OnValueChangedInputStartLevel("12");
  SceneLevelTestToolStart::OnValueChangedInputStartLevel("12a");
  EXPECT_EQ(SceneLevelTestToolStart::TestStartLevel, 0);
  SceneLevelTestToolStart::OnValueChangedInputTimeScale("2.5");
  EXPECT_FLOAT_EQ(SceneLevelTestToolStart::TestTimeScale, 2.5f);
  SceneLevelTestToolStart::OnValueChangedInputTimeScale("2.5x");
  EXPECT_FLOAT_EQ(SceneLevelTestToolStart::TestTimeScale, 0);
}

TEST_F(LevelTestSettings, TheResultsAreWrittenAsOneDocument) {
  test::TempDir dir;
  SceneLevelTestToolStart::OnValueChangedInputStartLevel("4");
  SceneLevelTestToolStart::OnValueChangedInputEndLevel("5");
  ASSERT_TRUE(SceneLevelTestToolStart::OnPressTestStart());
  SceneLevelTestToolStart::AddResult({4, "win", "Clear", 12, 3400, 2});
  SceneLevelTestToolStart::AddResult({5, "lose", "NoMoreMoveCount", 20, 900, 0});
  EXPECT_EQ(SceneLevelTestToolStart::TestPlayCount, 3);
  EXPECT_EQ(SceneLevelTestToolStart::ResultLine(SceneLevelTestToolStart::Results[0]),
            "level 4: win (Clear), 12 moves, score 3400, 2 stars");
  const auto file = dir.Path() / "level-test.json";
  ASSERT_TRUE(SceneLevelTestToolStart::WriteResults(file).Ok());
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const engine::Json j = engine::Json::parse(text.str());
  EXPECT_EQ(j["from"], 4);
  EXPECT_EQ(j["to"], 5);
  // Fatal on a wrong size, because the checks below index the second entry.
  ASSERT_EQ(j["levels"].size(), 2u);
  EXPECT_EQ(j["levels"][1]["verdict"], "lose");
  EXPECT_EQ(j["levels"][1]["moves_used"], 20);
}

}  // namespace
}  // namespace game
