/*
 * Checks what the binary chooses to do from its flags and from whether a display is there. With no
 * display, a plain run autoplays the current level and says so once, a run with a set length keeps
 * that length, and a request for a window is refused. A table of conflicting commands must end
 * with status 2 and print nothing on stdout. The last test opens a real window on a virtual
 * display and checks whose lines reach stderr.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

namespace {

// Hides any display the machine has, and ends a hanging run after 60 seconds with a status these
// tests do not accept.
constexpr const char* NO_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 60";

// Empty lines are dropped, so the first and last entries are real output.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(NoDisplay, APlainRunAutoplaysTheCurrentLevelAndSaysSo) {
  test::TempDir dir;
  const auto run = test::RunChipfallFully(NO_DISPLAY, "--data-dir " + dir.Str());
  ASSERT_EQ(run.status, 0) << run.err;
  // One line of its own says so (other warnings of the run, such as an offline server, may follow).
  int notices = 0;
  for (const auto& line : Lines(run.err)) {
    if (line.find("no display") == std::string::npos) continue;
    ++notices;
    // Here rfind with position 0 tests for a prefix, as it can match only at the start of the
    // line.
    EXPECT_EQ(line.rfind("chipfall: ", 0), 0u) << line;
    EXPECT_NE(line.find("autoplaying the current level"), std::string::npos) << line;
  }
  EXPECT_EQ(notices, 1) << run.err;
  // A line a move, then the verdict of level 1 (a new player's current level).
  const auto outLines = Lines(run.out);
  // One move and the verdict are the least a played level prints; it also makes front() and back()
  // below valid.
  ASSERT_GE(outLines.size(), 2u) << run.out;
  EXPECT_EQ(outLines.front().rfind("move 1: score ", 0), 0u) << outLines.front();
  const std::string& verdict = outLines.back();
  EXPECT_EQ(verdict.rfind("level 1: ", 0), 0u) << verdict;
  // No seed is given, so either result is accepted.
  EXPECT_TRUE(verdict.find(": win (") != std::string::npos || verdict.find(": lose (") != std::string::npos)
      << verdict;
}

TEST(NoDisplay, AskedLengthsAndHeadlessRunsStayAsAsked) {
  test::TempDir dir;
  const auto framed = test::RunChipfallFully(NO_DISPLAY, "--frames 5 --data-dir " + dir.Str());
  EXPECT_EQ(framed.status, 0) << framed.err;
  EXPECT_EQ(framed.out, "") << "no autoplay when the length was asked for";
  // The notice belongs to runs that fell back for lack of a display; a run that asked for
  // --headless must not print it.
  const auto headless = test::RunChipfallFully(NO_DISPLAY, "--headless --frames 5 --data-dir " + dir.Str());
  EXPECT_EQ(headless.status, 0) << headless.err;
  EXPECT_EQ(headless.err.find("no display"), std::string::npos) << headless.err;
}

TEST(NoDisplay, AWindowAskedForIsRefused) {
  for (const char* flag : {"--windowed", "--fullscreen"}) {
    const auto run = test::RunChipfallFully(NO_DISPLAY, flag);
    EXPECT_EQ(run.status, 2) << flag;
    EXPECT_NE(run.err.find(std::string(flag) + " needs a display"), std::string::npos) << run.err;
  }
}

struct RefusedCase {
  const char* args;
  const char* says;
};

class CommandsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CommandsRefused, ExitTwoWithAMessage) {
  const auto run = test::RunChipfallFully(NO_DISPLAY, GetParam().args);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "") << "nothing ran";
}

// Two rows give the same pair of commands in both orders and expect the message to name them in
// the order given. The same command twice is refused too, with a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandsRefused,
    ::testing::Values(RefusedCase{"--tables content/tables", "--tables is read only by"},
                      RefusedCase{"--headless --frames 3 --tables content/tables", "--tables is read only by"},
                      RefusedCase{"--check-levels --dump-level 1", "--check-levels and --dump-level are two commands"},
                      RefusedCase{"--dump-level 1 --check-levels", "--dump-level and --check-levels are two commands"},
                      RefusedCase{"--dump-level 1 --dump-level 2", "--dump-level is given twice"},
                      RefusedCase{"--check-levels --dump-art /tmp/never-written", "--dump-art are two commands"},
                      RefusedCase{"--dump-level 1 --strict", "--strict goes only with --check-levels"},
                      RefusedCase{"--check-levels a.json --tables b.json", "both name the tables"}));

// A window on a machine without a sound device: the sound libraries' own lines stay out of
// stderr, so only the game's own lines (tagged) are left.
TEST(Window, StderrCarriesOnlyTheGamesOwnLines) {
  if (!test::HaveXvfb()) GTEST_SKIP() << "no Xvfb";
  // Has to outlive the run below, which connects to it by name.
  test::VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  test::TempDir dir;
  // The SDL driver variables are unset so that a dummy driver chosen by the environment does not
  // replace the real window. Leak checks are off because, in a sanitizer build, their report would
  // itself land on stderr and change the exit status.
  const auto run = test::RunChipfallFully("env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0 DISPLAY=" + display.Name(),
                                          "--windowed --frames 10 --data-dir " + dir.Str());
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& line : Lines(run.err)) {
    // The two accepted forms are a line opening with a "[" tag and one opening with "chipfall:".
    EXPECT_TRUE(line.rfind("[", 0) == 0 || line.rfind("chipfall:", 0) == 0) << "a line not of the game's: " << line;
  }
}

}  // namespace
