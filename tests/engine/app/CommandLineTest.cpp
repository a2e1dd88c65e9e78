#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/codec/Json.h"
#include "support/TempDir.h"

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

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRejects,
    ::testing::Values(BadCase{{"--bogus"}, "--bogus"}, BadCase{{"--frames"}, "--frames"},
                      BadCase{{"--frames", "12x"}, "12x"}, BadCase{{"--frames", "-3"}, "-3"},
                      BadCase{{"--frames", "99999999999"}, "99999999999"}, BadCase{{"--seed", "abc"}, "abc"},
                      BadCase{{"--data-dir"}, "--data-dir"}, BadCase{{"--headless=yes"}, "--headless"}));

// The real binary: exit codes and the report file.
int RunBinary(const std::string& args) {
  const char* bin = std::getenv("CHIPFALL_BINARY");
  if (!bin) return -1;
  std::string cmd = std::string(bin) + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
  EXPECT_TRUE((*j)["wall_seconds"].is_number());
}

TEST(ChipfallBinary, BadFlagsExitTwo) {
  EXPECT_EQ(RunBinary("--no-such-flag"), 2);
  EXPECT_EQ(RunBinary("--frames nope"), 2);
  EXPECT_EQ(RunBinary("--help"), 0);
  EXPECT_EQ(RunBinary("--version"), 0);
}

}  // namespace
}  // namespace engine
