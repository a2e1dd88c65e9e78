/*
 * Runs the binary with many flag sets and compares exit status, stderr and the JSON report with
 * what each row expects. A refusal has to come before any report is written, while most accepted
 * runs are known by the exit_reason in their report. A second test stops long runs with SIGTERM
 * and expects the report to be written all the same. Runs of one test share a report path, so it
 * is cleared before each of them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

// Unsetting both variables makes the outcome the same on a desktop and on a build machine. A run
// that hangs is ended after 120 seconds with status 124, which matches neither 0 nor 2.
constexpr const char* NO_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 120";

// A file that is missing or cannot be opened gives "" rather than an error, so callers notice it
// only when the text does not parse.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Flags that go together run as asked; flags that cannot, or that the command would not read,
// end the run with status 2 and a message naming them, before anything runs.
TEST(FlagCombinations, EachEitherWorksOrIsRefusedNamingTheConflict) {
  test::TempDir dir;
  const std::string d = dir.Str();
  const std::string report = (dir.Path() / "r.json").string();
  // A path that exists but is neither a regular file nor a folder. Nothing reads from this pipe,
  // so a run that simply opened it for writing would block until the timeout.
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string args;
    int status;
    const char* says;  // in stderr for a refusal; for a run, the report's exit_reason ("" for none)
  };
  // The time-scale rows try both ends of 0.1 to 16: 0.0001 is too low, 49 and 50 are too high, and
  // 2 runs. Rows with status 0 that give --report name the expected exit_reason: "quit" for
  // autoplay to the end, "frames" when the frame count ended the run.
  const std::vector<Case> cases = {
      {"--level 1 --autoplay --windowed", 2, "--windowed needs a display"},
      {"--level 1 --autoplay --fullscreen", 2, "--fullscreen needs a display"},
      {"--windowed --frames 10", 2, "--windowed needs a display"},
      {"--level-test --report " + report, 2, "--report does not go with --level-test"},
      {"--level-test --screenshot " + d + "/s.png", 2, "--screenshot does not go with --level-test"},
      {"--level-test --frames 3", 2, "--frames does not go with --level-test"},
      {"--level-test --level 2", 2, "--level and --level-test are two commands"},
      {"--level 3 --autoplay --dump-art " + d + "/art", 2, "--level and --dump-art are two commands"},
      {"--editor --level 1 --autoplay", 2, "--level and --editor are two commands"},
      {"--editor --check-levels", 2, "--check-levels and --editor are two commands"},
      {"--editor --dump-art " + d + "/art", 2, "--dump-art and --editor are two commands"},
      {"--level-test --editor", 2, "--level-test and --editor are two commands"},
      {"--check-levels --report " + report, 2, "--report does nothing for --check-levels"},
      {"--dump-level 1 --frames 3", 2, "--frames does nothing for --dump-level"},
      {"--check-levels --data-dir " + d, 2, "--data-dir does nothing for --check-levels"},
      {"--dump-art " + d + "/art --frames 3", 2, "--frames does nothing for --dump-art"},
      {"--dump-art " + d + "/art --report " + report, 2, "--report does nothing for --dump-art"},
      {"--level 1 --headless", 2, "add --autoplay"},
      {"--level 1", 2, "add --autoplay"},
      {"--content-token abc", 2, "--content-token is an option of --editor"},
      {"--level 1 --autoplay --time-scale 0.0001", 2, "from 0.1 to 16"},
      {"--level 1 --autoplay --time-scale 49", 2, "from 0.1 to 16"},
      {"--level-test --headless --time-scale 50", 2, "from 0.1 to 16"},
      {"--headless --frames 1 --screenshot /dev/null", 2, "it is a device"},
      {"--headless --frames 1 --report /dev/null", 2, "it is a device"},
      {"--headless --frames 1 --report " + d + "/fifo", 2, "not a regular file"},
      {"--headless --frames 1 --screenshot " + d, 2, "it is a folder"},
      {"--dump-art /dev/null", 2, "not a folder"},
      {"--levle 1", 2, "unknown flag '--levle'"},
      {"--level 1 --autoplay --seed 2 --report " + report, 0, "quit"},
      {"--headless --level 1 --frames 5 --report " + report, 0, "frames"},
      {"--level 1 --autoplay --time-scale 2 --report " + report, 0, "quit"},
      {"--headless --frames 3 --report " + report, 0, "frames"},
      {"--check-levels", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Without this a report left by an earlier row would fail a refusal, or let a run that wrote
    // nothing pass.
    std::filesystem::remove(report);
    const auto run = test::RunChipfallFully(NO_DISPLAY, c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
      EXPECT_FALSE(std::filesystem::exists(report)) << "a refused run wrote its report";
    } else if (*c.says != '\0') {
      auto written = engine::codec::ParseJson(ReadFile(report));
      // Guards the dereference below; on failure it ends the whole test, not just this row.
      ASSERT_TRUE(written) << "no report";
      EXPECT_EQ((*written)["exit_reason"], c.says);
    }
  }
  // Three rows name /dev/null as an output. Reading it as empty afterwards shows that no run put a
  // file with content in its place.
  EXPECT_EQ(ReadFile("/dev/null"), "");
}

// A run stopped by SIGTERM says so in its report, whichever path ran it.
TEST(FlagCombinations, ARunStoppedBySigtermReportsSignal) {
  test::TempDir dir;
  // The frame count is far more than one second allows, so only the signal can end these runs.
  for (const std::string run : {"--headless --frames 100000000", "--headless --level 1 --frames 100000000"}) {
    SCOPED_TRACE(run);
    const std::filesystem::path report = dir.Path() / "r.json";
    std::filesystem::remove(report);
    // `timeout` sends the signal after a second and then answers 124 for a run it had to stop.
    const auto stopped =
        test::RunChipfallFully("timeout -s TERM 1", run + " --data-dir " + dir.Str() + " --report " + report.string());
    EXPECT_EQ(stopped.status, 124) << stopped.err;
    auto written = engine::codec::ParseJson(ReadFile(report));
    ASSERT_TRUE(written) << "no report: " << stopped.err;
    EXPECT_EQ((*written)["exit_reason"], "signal");
    // Fewer frames than asked confirms that the run was cut short and did not reach its own end.
    EXPECT_LT((*written)["frames"].get<int>(), 100000000);
  }
}

}  // namespace
