/*
 * Starts the game on damaged content and checks which problems stop it and which are only
 * reported. Each test points CHIPFALL_CONTENT_DIR at a folder of its own, and the binary inherits
 * that variable. A broken level table ends the run with status 1, while a broken configuration, a
 * damaged cache or an unsuitable content folder is named on stderr and the run still ends with 0.
 * The variable belongs to the whole test process, so it must be put back after each change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content folder, pointed at by $CHIPFALL_CONTENT_DIR while it lives.
class ContentCopy {
 public:
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow.
  ContentCopy() {
    const char* source = std::getenv("CHIPFALL_CONTENT_DIR");
    EXPECT_NE(source, nullptr);
    // Building a string from a null pointer is undefined, hence the test.
    if (source) saved_ = source;
    fs::copy(saved_, Dir(), fs::copy_options::recursive);
    // Set only after the copy is complete; from here on, runs read the copy.
    setenv("CHIPFALL_CONTENT_DIR", Dir().c_str(), 1);
  }
  // Puts the shipped folder back even when a test leaves early, so later tests and copies start
  // from the right source.
  ~ContentCopy() { setenv("CHIPFALL_CONTENT_DIR", saved_.c_str(), 1); }
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  fs::path Dir() const { return root_.Path() / "content"; }
  void Write(const std::string& rel, const std::string& bytes) const {
    std::ofstream(Dir() / rel, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Headless for a few frames on a fresh data folder; stderr in `err`.
  int Run(std::string* err) const { return test::RunChipfallForErrors(Args(), err); }
  // The data folder is the same on every call, so a second Run of one object sees what the first
  // left behind.
  std::string Args() const { return "--headless --frames 3 --data-dir " + (root_.Path() / "data").string(); }
  fs::path DataDir() const { return root_.Path() / "data"; }

 private:
  test::TempDir root_;
  std::string saved_;
};

TEST(Startup, ABrokenShippedLevelTableIsNamedAndTheGameExitsWithOne) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The random bytes are given with their length, 7, because a zero byte among them would
  // otherwise end the string early.
  const std::vector<Case> cases = {
      {"truncated", R"([{"gid":1,"map_count":1,"move_)"},
      {"empty", ""},
      {"random", std::string("\x8f\x01\xffzz\x00\x13", 7)},
      {"no rows", R"({"levels":5})"},
  };
  for (const Case& c : cases) {
    // A new copy for each case also means a new data folder, so no table cache from an earlier
    // case can serve in place of the broken one.
    ContentCopy content;
    content.Write("tables/LevelData.json", c.bytes);
    std::string err;
    EXPECT_EQ(content.Run(&err), 1) << c.name << ": " << err;
    const std::string file = (content.Dir() / "tables" / "LevelData.json").string();
    EXPECT_NE(err.find("shipped table " + file), std::string::npos) << c.name << ": " << err;
    EXPECT_NE(err.find("no readable level table"), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(err.find("cache file"), std::string::npos) << c.name << ": the cache is not to blame: " << err;
  }
}

TEST(Startup, ABrokenConfigurationIsReportedInEveryBuild) {
  ContentCopy content;
  // The text stops after the colon and is not valid JSON.
  content.Write("config.json.android", "{\"AppVersion\":");
  std::string err;
  EXPECT_EQ(content.Run(&err), 0) << err;
  EXPECT_NE(err.find((content.Dir() / "config.json.android").string()), std::string::npos) << err;
}

TEST(Startup, ADamagedTableCacheIsNamedAndTheShippedTableServes) {
  ContentCopy content;
  std::string err;
  // Shows that the content is sound before the cache is damaged, so the message in the next run
  // comes from the cache file.
  ASSERT_EQ(content.Run(&err), 0) << err;
  fs::create_directories(content.DataDir());
  std::ofstream(content.DataDir() / "LevelData.txt") << "AAAAbroken-cipher-text!!";
  EXPECT_EQ(content.Run(&err), 0) << err;
  EXPECT_NE(err.find("table cache file " + (content.DataDir() / "LevelData.txt").string()), std::string::npos) << err;
}

TEST(Startup, AContentFolderWithoutTheLevelTablesIsPassedOver) {
  test::TempDir unrelated;
  fs::create_directories(unrelated.Path() / "content");
  const char* saved = std::getenv("CHIPFALL_CONTENT_DIR");
  // Copied at once, since the pointer from getenv may not survive the setenv below.
  const std::string savedValue = saved ? saved : "";
  setenv("CHIPFALL_CONTENT_DIR", (unrelated.Path() / "content").c_str(), 1);
  std::string err;
  // From a folder with an unrelated content/ of its own, too.
  const int rc = test::RunChipfallForErrors(
      "--headless --frames 3 --data-dir " + (unrelated.Path() / "data").string(), &err);
  // Restored before the checks, so that their outcome cannot leave the variable changed.
  setenv("CHIPFALL_CONTENT_DIR", savedValue.c_str(), 1);
  EXPECT_EQ(rc, 0) << err;
  // The rejected folder must be named even though the run succeeds with tables found elsewhere.
  EXPECT_NE(err.find("CHIPFALL_CONTENT_DIR=" + (unrelated.Path() / "content").string()), std::string::npos) << err;
  EXPECT_EQ(err.find("no readable level table"), std::string::npos) << err;
}

}  // namespace
