#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build plays a level some forty times slower (and the slowest scale ten times
// slower again): the first level alone keeps it short.
constexpr int LEVEL_STRIDE = 10;
#else
constexpr int LEVEL_STRIDE = 1;
#endif

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The ends of the range the command line accepts for --time-scale, and its middle, all reach
// verdicts on the first ten levels: never a board that reads as stuck, never a run that hangs.
TEST(TimeScale, EveryAcceptedScaleDecidesTheFirstTenLevels) {
  test::TempDir dir;
  auto playAll = [&dir](const std::string& scale) {
    std::string verdicts;
    for (int gid = 1; gid <= 10; gid += LEVEL_STRIDE) {
      const std::filesystem::path report = dir.Path() / ("scale" + scale + "-" + std::to_string(gid) + ".json");
      const int status = test::RunChipfall("--headless --level " + std::to_string(gid) +
                                           " --autoplay --seed 1 --time-scale " + scale + " --report " +
                                           report.string());
      auto written = engine::codec::ParseJson(ReadFile(report));
      verdicts += std::to_string(gid) + ":" + std::to_string(status) + ":" +
                  (written ? (*written)["verdict"].get<std::string>() : std::string("none")) + " ";
    }
    return verdicts;
  };
  const std::vector<std::string> scales = {"0.1", "1", "16"};
  std::vector<std::future<std::string>> runs;
  for (const std::string& scale : scales) runs.push_back(std::async(std::launch::async, playAll, scale));
  for (std::size_t i = 0; i < scales.size(); ++i) {
    const std::string verdicts = runs[i].get();
    SCOPED_TRACE("scale " + scales[i] + ": " + verdicts);
    EXPECT_EQ(verdicts.find("stuck"), std::string::npos);
    EXPECT_EQ(verdicts.find(":3:"), std::string::npos);
    EXPECT_EQ(verdicts.find("none"), std::string::npos);
  }
}

}  // namespace
