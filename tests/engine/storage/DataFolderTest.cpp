/*
 * Checks where the data folder is placed and that reads and writes stay inside it. Locate only
 * chooses a path from its three inputs, while At creates the folder that the remaining tests use
 * inside a temporary directory. Writes are all or nothing: after a success or a failure, the tests
 * read the file back and list the whole folder, so both damaged content and leftover temporary
 * files show.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;

// One set of inputs, in order of precedence. An expected value of nullopt means that Locate has to
// fail.
struct LocateCase {
  const char* name;
  const char* overridePath;
  const char* xdgDataHome;
  const char* home;
  std::optional<fs::path> expected;
};

class DataFolderLocateTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(DataFolderLocateTest, PicksTheFirstUsableSource) {
  const LocateCase& c = GetParam();
  auto located = DataFolder::Locate(c.overridePath, c.xdgDataHome, c.home);
  if (!c.expected) {
    // GoogleTest evaluates the streamed text only when the check fails, so Value() is read only if
    // a path was found after all.
    EXPECT_FALSE(located.Ok()) << located.Value();
    return;
  }
  ASSERT_TRUE(located.Ok()) << located.ErrorText();
  EXPECT_EQ(*located, *c.expected);
}

// An override is used as the folder itself, while the other two sources get a subfolder appended.
// A relative override is resolved against the working directory, but a relative XDG path is
// skipped in favour of home, and a relative home is an error. Path equality sees a trailing slash
// as an extra empty element, so the second case passes only if the slash is removed.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderLocateTest,
    ::testing::Values(
        LocateCase{"OverrideWins", "/games/data", "/xdg", "/home/u", fs::path("/games/data")},
        LocateCase{"OverrideTrailingSlash", "/games/data/", "", "", fs::path("/games/data")},
        LocateCase{"RelativeOverrideIsMadeAbsolute", "rel/dir", "", "", fs::current_path() / "rel" / "dir"},
        LocateCase{"XdgDataHome", "", "/xdg", "/home/u", fs::path("/xdg/chipfall")},
        LocateCase{"HomeWithoutXdg", "", "", "/home/u", fs::path("/home/u/.local/share/chipfall")},
        LocateCase{"RelativeXdgIsIgnored", "", "relative", "/home/u", fs::path("/home/u/.local/share/chipfall")},
        LocateCase{"NothingSet", "", "", "", std::nullopt}, LocateCase{"RelativeHome", "", "", "home", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder sits one level below the temporary directory, so a write that escapes it lands
    // where the tests can look for it. A failed ASSERT in SetUp keeps the test body from running
    // with an empty optional.
    auto folder = DataFolder::At(dir_.Path() / "data");
    ASSERT_TRUE(folder.Ok()) << folder.ErrorText();
    folder_.emplace(std::move(folder).Value());
  }

  // Everything in the folder, so a leftover temporary file shows.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_->Root())) {
      names.push_back(fs::relative(entry.path(), folder_->Root()).string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    // Folders are listed as well as files.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir_;
  std::optional<DataFolder> folder_;
};

TEST_F(DataFolderTest, AtCreatesTheFolder) {
  auto nested = DataFolder::At(dir_.Path() / "a" / "b");
  ASSERT_TRUE(nested.Ok()) << nested.ErrorText();
  EXPECT_TRUE(fs::is_directory(dir_.Path() / "a" / "b"));
}

TEST_F(DataFolderTest, AtRefusesAFile) {
  // The unnamed stream is destroyed at the end of the statement, so the file is closed before At
  // looks at it.
  std::ofstream(dir_.Path() / "file") << "x";
  EXPECT_FALSE(DataFolder::At(dir_.Path() / "file").Ok());
}

TEST_F(DataFolderTest, AtomicWriteReplacesTheWholeFile) {
  // Longer than the replacement, so overwriting in place without truncating would leave old text
  // after "new".
  ASSERT_TRUE(folder_->WriteFileAtomic("save.json", "a much longer old content").Ok());
  const auto written = folder_->WriteFileAtomic("save.json", "new");
  ASSERT_TRUE(written.Ok()) << written.ErrorText();
  EXPECT_EQ(folder_->ReadFile("save.json").ValueOr("<error>"), "new");
  EXPECT_EQ(Listing(), std::vector<std::string>{"save.json"});
}

TEST_F(DataFolderTest, WriteCreatesMissingFoldersAndKeepsBytesExact) {
  // The length is given because the data starts with a zero byte, where a plain C string would end
  // at once. The CR LF pair would expose text conversion.
  const std::string bytes("\0\x01\xff\r\n", 5);
  ASSERT_TRUE(folder_->WriteFileAtomic("cache/levels/1.bin", bytes).Ok());
  ASSERT_TRUE(folder_->WriteFileAtomic("empty", "").Ok());
  EXPECT_EQ(folder_->ReadFile("cache/levels/1.bin").ValueOr("<error>"), bytes);
  EXPECT_EQ(folder_->ReadFile(folder_->Root() / "cache/levels/1.bin").ValueOr("<error>"), bytes);
  // The fallback text tells a failed read from a file that is really empty.
  EXPECT_EQ(folder_->ReadFile("empty").ValueOr("<error>"), "");
}

TEST_F(DataFolderTest, ReadingAMissingFileNamesIt) {
  auto read = folder_->ReadFile("absent.json");
  ASSERT_FALSE(read.Ok());
  EXPECT_NE(read.ErrorText().find("absent.json"), std::string::npos) << read.ErrorText();
}

TEST_F(DataFolderTest, NamesOutsideTheFolderAreRefused) {
  using namespace std::string_literals;
  const fs::path root = folder_->Root();
  // Any ".." is refused, even where the path would end up inside again, as in the third entry.
  // Names that denote the folder itself or end in a slash are refused because they name no file.
  // The s suffix on the last entry keeps the text after the zero byte, without which it would
  // shrink to the plain name "nul".
  const std::vector<fs::path> refused = {
      "../escape.txt",
      "sub/../../escape.txt",
      "sub/../inside-on-paper.txt",
      "..",
      "/etc/passwd",
      root / ".." / "escape.txt",
      // Shares the folder's name as a text prefix, but is a sibling.
      fs::path(root.string() + "-other") / "escape.txt",
      "",
      ".",
      root,
      "sub/",
      "nul\0/../../escape.txt"s,
  };
  // Each name goes through all three calls, so none of them can skip the check.
  for (const auto& name : refused) {
    EXPECT_FALSE(folder_->Resolve(name).Ok()) << name;
    EXPECT_FALSE(folder_->WriteFileAtomic(name, "x").Ok()) << name;
    EXPECT_FALSE(folder_->ReadFile(name).Ok()) << name;
  }
  EXPECT_FALSE(fs::exists(dir_.Path() / "escape.txt"));
  // Writing creates missing folders, so a prefix comparison on text would have made this sibling.
  EXPECT_FALSE(fs::exists(dir_.Path() / "data-other"));
  EXPECT_TRUE(Listing().empty());

  // Single dots are dropped, and an absolute path is accepted when it lies below the root.
  const std::vector<std::pair<fs::path, fs::path>> accepted = {
      {"./a.json", root / "a.json"},
      {"sub/./b.json", root / "sub" / "b.json"},
      {root / "c.json", root / "c.json"},
  };
  for (const auto& [name, expected] : accepted) {
    auto resolved = folder_->Resolve(name);
    ASSERT_TRUE(resolved.Ok()) << name << ": " << resolved.ErrorText();
    EXPECT_EQ(*resolved, expected);
  }
}

TEST_F(DataFolderTest, WriteOverAFolderFailsAndKeepsIt) {
  fs::create_directories(folder_->Root() / "taken" / "child");
  const auto written = folder_->WriteFileAtomic("taken", "x");
  ASSERT_FALSE(written.Ok());
  EXPECT_NE(written.ErrorText().find("taken"), std::string::npos) << written.ErrorText();
  EXPECT_TRUE(fs::is_directory(folder_->Root() / "taken" / "child"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"taken", "taken/child"}));
}

// A write cut short by the file size limit is a real failure halfway through the data; run in a
// child so the limit does not reach the rest of the tests.
TEST_F(DataFolderTest, WriteFailingHalfwayKeepsTheOldFile) {
  ASSERT_TRUE(folder_->WriteFileAtomic("save.json", "old content").Ok());
  // The child's exit code carries the result: 0 if the write failed as it should, 1 if it claimed
  // success, 2 if the limit could not be set.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process. Ignored, it lets the write return an error that
    // WriteFileAtomic can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    // 1,048,576 bytes against a limit of 4,096, so the data cannot fit and the write breaks off
    // partway.
    const auto written = folder_->WriteFileAtomic("save.json", std::string(1 << 20, 'n'));
    // Leaves without returning to the test runner or running exit handlers, so only the parent
    // reports results and tears down the fixture.
    _exit(written.Ok() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the oversized write reported success";
  EXPECT_EQ(folder_->ReadFile("save.json").ValueOr("<error>"), "old content");
  EXPECT_EQ(Listing(), std::vector<std::string>{"save.json"});
}

TEST_F(DataFolderTest, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ASSERT_TRUE(folder_->WriteFileAtomic("save.json", "old content").Ok());
  // Without write permission on the folder no entry can be created or renamed in it, though
  // save.json itself stays writable. A write straight into the old file would therefore succeed
  // and fail this test.
  fs::permissions(folder_->Root(), fs::perms::owner_read | fs::perms::owner_exec);
  const auto written = folder_->WriteFileAtomic("save.json", "new");
  // Restored before the checks, so the folder is writable again whatever their outcome.
  fs::permissions(folder_->Root(), fs::perms::owner_all);
  EXPECT_FALSE(written.Ok());
  EXPECT_EQ(folder_->ReadFile("save.json").ValueOr("<error>"), "old content");
  EXPECT_EQ(Listing(), std::vector<std::string>{"save.json"});
}

}  // namespace
