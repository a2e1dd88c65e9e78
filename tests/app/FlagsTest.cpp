/*
 * Checks the flag table in two ways: through the functions linked into the test, and through the
 * binary's own output. The help text, the table and the parser have to agree, so a flag added to
 * one of them alone fails here. Each flag in the table is also passed to the binary once with a
 * sample value. The last test calls the unknown-flag check directly, without starting the binary.
 */
#include "Flags.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

constexpr const char* NO_DISPLAY = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 120";

// The flags `--help` lists: the first word of every entry line.
std::set<std::string> HelpedFlags(const std::string& help) {
  std::set<std::string> flags;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    // Entry lines start with exactly two spaces and a dash; headings and deeper-indented lines are
    // skipped. An entry "  --level N ..." yields "--level".
    if (line.rfind("  -", 0) != 0) continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    flags.insert(first);
  }
  return flags;
}

// The help is the table's, and the parsers take every flag of it.
TEST(Help, ListsEveryFlagTheParserTakesAndNoOther) {
  std::string help;
  ASSERT_EQ(test::RunChipfall("--help", &help), 0);
  EXPECT_EQ(help, chipfall_app::HelpText());
  std::set<std::string> table;
  for (const chipfall_app::Flag& flag : chipfall_app::Flags()) table.insert(std::string(flag.name));
  EXPECT_EQ(HelpedFlags(help), table);
  for (const char* flag : {"--level", "--autoplay", "--moves", "--meet-goals", "--time-scale", "--level-test", "--from",
                           "--to", "--editor", "--game-server", "--content-token", "--check-levels", "--dump-level"}) {
    EXPECT_TRUE(table.count(flag)) << flag << " is missing from the help";
  }
  EXPECT_EQ(help.find("300"), std::string::npos) << "the help still tells of the old 300-frame session";

  test::TempDir dir;
  // Keyed by the value placeholder a flag shows in the table. A placeholder with no sample here
  // stops the test below, so a new kind of value needs a new entry. "[PATH]" maps to an empty
  // text, which tries the flag without its optional value.
  const std::map<std::string, std::string> samples = {
      {"N", "1"},       {"M", "1"},         {"S", "2"},         {"K", "2"},
      {"WxH", "640x960"}, {"FILE", (dir.Path() / "out").string()}, {"DIR", (dir.Path() / "art").string()},
      {"PATH", "content/tables"}, {"[PATH]", ""}, {"URL", "http://127.0.0.1:9/"}, {"TOKEN", "t"},
  };
  for (const chipfall_app::Flag& flag : chipfall_app::Flags()) {
    std::string args(flag.name);
    if (!flag.value.empty()) {
      ASSERT_TRUE(samples.count(std::string(flag.value))) << flag.value;
      args += " " + samples.at(std::string(flag.value));
    }
    // --version ends the run at once when nothing else stops it first.
    const auto run = test::RunChipfallFully(NO_DISPLAY, args + " --version");
    // Only the unknown-flag message counts. Many flags are refused when given alone for other
    // reasons, so the status is not checked.
    EXPECT_EQ(run.err.find("chipfall: unknown flag"), std::string::npos) << args << ": " << run.err;
  }
}

TEST(Help, UnknownFlagsAreNamedAndValuesAreNotTakenForFlags) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // An empty text means nothing unknown was found. In the accepted rows "-1" and
  // "--not-a-flag.png" follow a flag that takes a value, and "--seed=4" carries its value after
  // the equals sign.
  const Case cases[] = {
      {{"--levle", "3"}, "unknown flag '--levle'"},
      {{"--headless", "-x"}, "unknown flag '-x'"},
      {{"--seed=4", "--frames", "5"}, ""},
      {{"--moves", "-1", "--level", "1"}, ""},
      {{"--check-levels", "some/path", "--strict"}, ""},
      {{"--screenshot", "--not-a-flag.png"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chipfall_app::UnknownFlag(c.args), c.says) << c.args.front();
  }
}

}  // namespace
