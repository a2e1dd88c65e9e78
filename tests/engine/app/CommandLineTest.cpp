/*
 * Checks the command line at two levels: ParseCommandLine called in process, and the built binary
 * run as a child process. The parser tests look at the returned fields or at the error text. The
 * binary tests that read output give the child a new temporary folder, check its exit code first,
 * and only then open the report, screenshot or art it left, so they read finished files. The
 * window test builds its own shell command, since it also changes the child's environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace engine {
namespace {

TEST(CommandLineParse, AcceptsEveryFlagInBothForms) {
  auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed=42", "--data-dir", "/tmp/x", "--report=r.json"});
  ASSERT_TRUE(r.Ok()) << r.ErrorText();
  EXPECT_TRUE(r->headless);
  EXPECT_EQ(r->frames, 120);
  EXPECT_EQ(r->seed, 42u);
  EXPECT_EQ(r->dataDir, "/tmp/x");
  EXPECT_EQ(r->reportPath, "r.json");
}

// Arguments that must be refused, with a piece of text the error must contain. That text is the
// flag, the bad value or the reason, so rewording a message can break a case.
struct BadCase {
  std::vector<std::string> args;
  std::string mentions;
};

class CommandLineRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineRejects, WithAMessageNamingTheFlag) {
  auto r = ParseCommandLine(GetParam().args);
  ASSERT_FALSE(r.Ok());
  EXPECT_NE(r.ErrorText().find(GetParam().mentions), std::string::npos) << r.ErrorText();
}

// The numbers probe the edges of parsing: "12x" fails if reading stops at the first non-digit,
// 99999999999 does not fit in 32 bits, and the twenty nines exceed the largest 64-bit seed, 2^64 -
// 1. A seed of -1 must be refused rather than wrapped round to that maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRejects,
    ::testing::Values(BadCase{{"--bogus"}, "--bogus"}, BadCase{{"--frames"}, "--frames"},
                      BadCase{{"--frames", "12x"}, "12x"}, BadCase{{"--frames", "-3"}, "-3"},
                      BadCase{{"--frames", "99999999999"}, "99999999999"}, BadCase{{"--seed", "abc"}, "abc"},
                      BadCase{{"--seed", "99999999999999999999"}, "out of range (0 to 18446744073709551615)"},
                      BadCase{{"--seed", "-1"}, "not a non-negative whole number"},
                      BadCase{{"--data-dir"}, "--data-dir"}, BadCase{{"--headless=yes"}, "--headless"}));

// The real binary: exit codes and the report file.
int RunBinary(const std::string& args) { return test::RunChipfall(args); }

TEST(ChipfallBinary, HeadlessFramesWritesTheReport) {
  test::TempDir dir;
  std::string report = (dir.Path() / "r.json").string();
  ASSERT_EQ(RunBinary("--headless --frames 120 --data-dir " + dir.Str() + " --report " + report), 0);
  std::ifstream in(report);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = codec::ParseJson(ss.str());
  ASSERT_TRUE(j.Ok()) << j.ErrorText();
  EXPECT_EQ((*j)["frames"], 120);
  EXPECT_EQ((*j)["exit_reason"], "frames");
  // The elapsed time differs from run to run, so only its type is checked.
  EXPECT_TRUE((*j)["wall_seconds"].is_number());
}

TEST(ChipfallBinary, BadFlagsExitTwo) {
  EXPECT_EQ(RunBinary("--size 12"), 2);
  EXPECT_EQ(RunBinary("--headless --windowed"), 2);
  EXPECT_EQ(RunBinary("--no-such-flag"), 2);
  EXPECT_EQ(RunBinary("--frames nope"), 2);
  EXPECT_EQ(RunBinary("--help"), 0);
  EXPECT_EQ(RunBinary("--version"), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(ChipfallBinary, HeadlessScreenshotShowsTheDemoScene) {
  test::TempDir dir;
  std::string shot = (dir.Path() / "shot.png").string();
  ASSERT_EQ(RunBinary("--headless --frames 60 --data-dir " + dir.Str() + " --screenshot " + shot), 0);
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_GT(std::filesystem::file_size(shot), 10'000u) << "a real frame, not an empty image";
}

TEST(ChipfallBinary, DumpArtWritesEverySprite) {
  test::TempDir dir;
  ASSERT_EQ(RunBinary("--headless --data-dir " + dir.Str() + " --dump-art " + (dir.Path() / "art").string()), 0);
  const std::filesystem::path art = dir.Path() / "art";
  std::ifstream in(art / "index.json");
  std::stringstream ss;
  ss << in.rdbuf();
  auto index = codec::ParseJson(ss.str());
  ASSERT_TRUE(index.Ok()) << index.ErrorText();
  // The demo's, the board's, the blocks', the pieces' and the score's looks, files and drawn alike.
  const std::pair<const char*, const char*> expected[] = {
      {"chip_red", "file"},
      {"demo_button", "placeholder"},
      {"board_slot_0", "file"},
      {"Wall", "file"},
      {"Obstacle_RockCandy_lv1", "file"},
      {"Eff_Crow_attack", "file"},
      {"piece_spark", "file"},
      {"score_font_Blue_7", "file"},
  };
  for (const auto& [name, source] : expected) {
    EXPECT_TRUE(std::filesystem::exists(art / (std::string(name) + ".png"))) << name;
    // Asserted before the entry is read, so a missing name stops the test under its own name.
    ASSERT_TRUE(index->contains(name)) << name;
    EXPECT_EQ((*index)[name]["source"], source) << name;
  }
  // One image per entry of the index, and no image the index leaves out.
  std::size_t images = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(art)) {
    if (e.path().extension() != ".png") continue;
    ++images;
    // Turns a path back into an index key: sub/a.png under the art folder becomes "sub/a", with
    // forward slashes on every platform.
    const std::string name = std::filesystem::relative(e.path(), art).replace_extension().generic_string();
    EXPECT_TRUE(index->contains(name)) << e.path();
  }
  // Each image was found in the index under a different name, so equal counts mean that no entry
  // lacks its image.
  EXPECT_EQ(images, index->size());
  EXPECT_GT(images, 100u);
}

// The window build under a virtual X server, where one is installed: it opens, draws and quits
// when its frames are up.
TEST(ChipfallBinary, WindowBuildRunsUnderXvfb) {
  if (!test::HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  test::VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  const char* bin = std::getenv("CHIPFALL_BINARY");
  ASSERT_NE(bin, nullptr);
  test::TempDir dir;
  std::string report = (dir.Path() / "r.json").string();
  // X, GL and D-Bus libraries keep allocations to process exit; under the sanitizers that is their
  // leak, not ours, so the leak check is off for this child only.
  std::string cmd = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 DISPLAY=" + display.Name() + " " + std::string(bin) + " --windowed --frames 30 --data-dir " +
                    dir.Str() + " --report " + report + " >/dev/null 2>&1";
  // The command drops any inherited SDL_VIDEODRIVER, which would otherwise override SDL's own
  // choice of driver. The result is a wait status, not an exit code: WEXITSTATUS has meaning only
  // once WIFEXITED holds.
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(report);
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = codec::ParseJson(ss.str());
  ASSERT_TRUE(j.Ok());
  EXPECT_EQ((*j)["frames"], 30);
}

}  // namespace
}  // namespace engine
