/*
 * Tests reading game content by relative path: texts, bytes, ranges, listings, path refusal,
 * caching and the choice of root folder. The fixture writes a small content tree into a temporary
 * folder and points Content at it. Root and cache are static state shared by all calls, so each
 * fixture test begins by setting the root and ends by clearing it. Tests of caching edit the files
 * behind Content's back and check which text comes out. LogCapture tells a quiet miss from a
 * refusal that must be logged.
 */
#include "engine/scene/Content.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Content;

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so it
// is closed by the end of the statement and the next read sees the new text.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(dir.Path() / "content" / "levels" / "1.txt", "level one");
    Write(dir.Path() / "content" / "levels" / "2.txt", "level two");
    Write(dir.Path() / "content" / "levels" / "notes.md", "not a level");
    Write(dir.Path() / "content" / "config.json", "{}");
    // Outside the content folder: nothing may reach it.
    Write(dir.Path() / "secret.txt", "secret");
    Content::SetRoot(dir.Path() / "content");
  }
  // An empty path brings back the default root. Without this the static root would go on naming
  // this test's folder after the test has ended.
  void TearDown() override { Content::SetRoot({}); }
  test::TempDir dir;
};

TEST_F(ContentTest, LoadsTextsAndBytesByRelativePath) {
  EXPECT_EQ(Content::LoadText("levels/1.txt"), "level one");
  EXPECT_EQ(Content::LoadBytes("config.json"), (std::vector<std::uint8_t>{'{', '}'}));
  EXPECT_TRUE(Content::Exists("levels/2.txt"));
  // Exists answers for files; a folder does not count.
  EXPECT_FALSE(Content::Exists("levels"));
}

TEST_F(ContentTest, MissingFileReadsAsEmptyWithoutComplaint) {
  test::LogCapture log;
  EXPECT_EQ(Content::LoadText("levels/999.txt"), "");
  EXPECT_TRUE(Content::LoadBytes("levels/999.txt").empty());
  EXPECT_FALSE(Content::Exists("levels/999.txt"));
  // A missing file is an ordinary answer, unlike a refused path, which must log at least one
  // problem.
  EXPECT_EQ(log.Problems(), 0);
}

// Names can come from server data; none of these may read outside the content folder.
class ContentEscapeTest : public ContentTest, public ::testing::WithParamInterface<const char*> {};

// Every way in must refuse the path by itself. The number of warnings is left open, since several
// of these calls may log.
TEST_P(ContentEscapeTest, PathLeavingTheRootIsRefused) {
  const std::string path = GetParam();
  test::LogCapture log;
  EXPECT_EQ(Content::LoadText(path), "");
  EXPECT_TRUE(Content::LoadBytes(path).empty());
  EXPECT_FALSE(Content::Exists(path));
  EXPECT_TRUE(Content::List(path).empty());
  EXPECT_FALSE(Content::IsSafePath(path));
  EXPECT_GE(log.Problems(), 1);
}

// "levels/.." would land exactly on the root and is refused all the same, and the backslash form
// is refused even where a backslash is an ordinary character in a file name.
INSTANTIATE_TEST_SUITE_P(Paths, ContentEscapeTest,
                         ::testing::Values("../secret.txt", "levels/../../secret.txt", "..", "levels/..",
                                           "..\\secret.txt", "/etc/passwd", "//etc/passwd"));

// The spelling decides, not the place it leads to: this file can be read as "config.json".
TEST_F(ContentTest, AbsolutePathToAnInsideFileIsStillRefused) {
  test::LogCapture log;
  EXPECT_EQ(Content::LoadText((dir.Path() / "content" / "config.json").string()), "");
}

TEST_F(ContentTest, HarmlessDotsAreAccepted) {
  EXPECT_EQ(Content::LoadText("./levels/1.txt"), "level one");
  EXPECT_EQ(Content::LoadText("levels/./2.txt"), "level two");
  // No such file exists, so this shows that IsSafePath judges the text without looking at the
  // disk.
  EXPECT_TRUE(Content::IsSafePath("a..b/file..txt"));
}

// Safety is decided part by part: only a whole ".." part climbs, whatever dots or slashes stand
// around it, and only a leading slash makes a path absolute.
TEST(ContentSafePath, OnlyAWholeDotDotPartOrARootIsRefused) {
  struct Case {
    // A std::string rather than a char pointer, because one case holds a zero byte: "a\0b" with an
    // explicit length keeps all 3 characters, where a char pointer would end at "a".
    std::string path;
    bool safe;
  };
  const Case cases[] = {
      {"a", true},           {"a/b", true},         {"a/", true},       {"a//b", true},
      {".", true},           {"./a", true},         {"...", true},      {"..a", true},
      {"a..", true},         {"a/.../b", true},     {"a/./", true},     {"a/.b/..c", true},
      {"", false},           {"..", false},         {"../", false},     {"a/..", false},
      {"a/../", false},      {"a/../b", false},     {"a//..//b", false}, {"./..", false},
      {"/a", false},         {"//a", false},        {"a\\b", false},    {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Content::IsSafePath(c.path), c.safe) << "'" << c.path << "'";
}

// Spellings of one file share one cached text; a folder or a missing name reads as nothing.
TEST_F(ContentTest, SpellingsOfOnePathShareTheCachedText) {
  struct Case {
    const char* path;
    const char* text;
  };
  const Case cases[] = {{"levels/1.txt", "level one"}, {"./levels/1.txt", "level one"},
                        {"levels//1.txt", "level one"}, {"levels/./1.txt", "level one"},
                        {"levels", ""},                 {"levels/", ""},
                        {"levels/1.txt/", ""},          {"levels/9.txt", ""}};
  for (const Case& c : cases) EXPECT_EQ(Content::LoadText(c.path), c.text) << c.path;
  // The first four spellings share a single entry, and the four that read as empty add none.
  EXPECT_EQ(Content::CachedCount(), 1);
  Write(dir.Path() / "content" / "levels" / "1.txt", "edited");
  // The texts must still be the old ones, which shows that each spelling is answered from the
  // cache and not from the edited file.
  for (const Case& c : cases) EXPECT_EQ(Content::LoadText(c.path), c.text) << c.path << " after an edit";
}

TEST_F(ContentTest, ListsFilesOfOneExtensionSorted) {
  const std::vector<std::string> levels{"levels/1.txt", "levels/2.txt"};
  EXPECT_EQ(Content::List("levels", "txt"), levels);
  // A trailing slash on the folder and a leading dot on the extension make no difference.
  EXPECT_EQ(Content::List("levels/", ".txt"), levels);
  EXPECT_EQ(Content::List("levels").size(), 3u);
  // The empty name lists the root itself, although IsSafePath refuses an empty path.
  EXPECT_EQ(Content::List("", "json"), (std::vector<std::string>{"config.json"}));
  EXPECT_TRUE(Content::List("nowhere").empty());
  // Listed paths feed straight back into LoadText.
  EXPECT_EQ(Content::LoadText(Content::List("levels", "txt").front()), "level one");
}

TEST_F(ContentTest, TextsAreCachedUntilReleased) {
  const fs::path file = dir.Path() / "content" / "levels" / "1.txt";
  EXPECT_EQ(Content::LoadText("levels/1.txt"), "level one");
  Write(file, "edited");
  EXPECT_EQ(Content::LoadText("levels/1.txt"), "level one");
  // The edit becomes visible only through this call; the read just before it still gives the
  // cached text.
  Content::ReleaseCache();
  EXPECT_EQ(Content::CachedCount(), 0);
  EXPECT_EQ(Content::LoadText("levels/1.txt"), "edited");
}

// A downloaded pack may add a file later, so a miss must not stick.
TEST_F(ContentTest, FileAddedAfterAMissIsFound) {
  EXPECT_EQ(Content::LoadText("levels/3.txt"), "");
  Write(dir.Path() / "content" / "levels" / "3.txt", "level three");
  EXPECT_EQ(Content::LoadText("levels/3.txt"), "level three");
}

TEST_F(ContentTest, ByteOrderMarkIsDroppedFromTextsOnly) {
  // The mark takes 3 bytes and the text 7, hence the 10 raw bytes below. Text placed after the
  // mark must not start with a hex digit, or the \xBF escape would swallow it.
  Write(dir.Path() / "content" / "bom.txt", "\xEF\xBB\xBFid,name");
  EXPECT_EQ(Content::LoadText("bom.txt"), "id,name");
  EXPECT_EQ(Content::LoadBytes("bom.txt").size(), 10u);
}

// Sizes around the read block (64 KiB) and a file of several blocks: each must come whole, as
// text and as bytes, and any range of it must be the same bytes.
TEST_F(ContentTest, FilesOfAnySizeReadWholeAndInRanges) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                           std::size_t{65537}, std::size_t{300001}}) {
    std::string text(size, '\0');
    // Each letter is 15 places after the last, modulo 26, so the pattern repeats every 26 bytes.
    // That does not divide 65536: byte 0 is 'a' but byte 65536 is 'g', so a block that is dropped
    // or read twice changes the text.
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7919) % 26);
    const std::string name = "big/" + std::to_string(size) + ".txt";
    Write(dir.Path() / "content" / name, text);
    EXPECT_EQ(Content::LoadText(name), text) << size;
    const std::vector<std::uint8_t> bytes = Content::LoadBytes(name);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << size;
    struct RangeCase {
      std::uint64_t offset;
      std::size_t count;
    };
    // The ranges cover the start, the middle, the exact end and a place past the end. For size
    // 65537 the second one starts at 32768 and is cut at the end of the file; for 300001 it takes
    // all 70000 bytes across a block border.
    for (RangeCase r : {RangeCase{0, 10}, RangeCase{size / 2, 70000}, RangeCase{size, 4}, RangeCase{size + 9, 4}}) {
      Content::ByteRange got = Content::LoadRange(name, r.offset, r.count);
      EXPECT_EQ(got.fileSize, size) << size;
      // The offset is tested first because substr throws when it lies beyond the end. A count that
      // is too large is simply cut.
      const std::string want = r.offset < size ? text.substr(static_cast<std::size_t>(r.offset), r.count) : "";
      EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()), want) << size << " from " << r.offset;
    }
  }
  // A missing file and a refused path both report size 0, the same as an empty file.
  EXPECT_EQ(Content::LoadRange("missing.bin", 0, 10).fileSize, 0u);
  EXPECT_EQ(Content::LoadRange("../secret.txt", 0, 10).fileSize, 0u);
}

// Both roots hold a file of the same name, so a cache entry that outlived the change of root would
// show as the old text.
TEST_F(ContentTest, ChangingTheRootDropsTheCache) {
  EXPECT_EQ(Content::LoadText("levels/1.txt"), "level one");
  test::TempDir other;
  Write(other.Path() / "levels" / "1.txt", "other one");
  Content::SetRoot(other.Path());
  EXPECT_EQ(Content::LoadText("levels/1.txt"), "other one");
}

TEST_F(ContentTest, DefaultRootComesFromTheEnvironment) {
  const char* saved = getenv("CHIPFALL_CONTENT_DIR");
  // The value is copied because setenv may invalidate the pointer getenv returned. After this the
  // pointer serves only to tell an unset variable from an empty one.
  const std::string savedValue = saved ? saved : "";
  setenv("CHIPFALL_CONTENT_DIR", (dir.Path() / "content").c_str(), 1);
  // Drops the root the fixture set, which would otherwise take precedence over the variable.
  Content::SetRoot({});
  EXPECT_EQ(Content::Root(), dir.Path() / "content");
  EXPECT_EQ(Content::LoadText("levels/2.txt"), "level two");
  // A new value under the default root is a new root to the caches that follow the stamp.
  const std::uint64_t stamp = Content::RootStamp();
  // With nothing changed the stamp must hold still, or the caches that follow it would be dropped
  // on every look.
  EXPECT_EQ(Content::RootStamp(), stamp);
  setenv("CHIPFALL_CONTENT_DIR", dir.Path().c_str(), 1);
  EXPECT_NE(Content::RootStamp(), stamp);
  if (saved)
    setenv("CHIPFALL_CONTENT_DIR", savedValue.c_str(), 1);
  else
    unsetenv("CHIPFALL_CONTENT_DIR");
}

TEST_F(ContentTest, TheRootIsTheFirstCandidateHoldingTheRequiredFile) {
  const char* saved = getenv("CHIPFALL_CONTENT_DIR");
  const std::string savedValue = saved ? saved : "";
  test::TempDir wrong;
  // This folder exists but holds no files, so a search that stopped at the first existing folder
  // would pick it wrongly.
  std::filesystem::create_directories(wrong.Path() / "content");
  setenv("CHIPFALL_CONTENT_DIR", (wrong.Path() / "content").c_str(), 1);
  const std::filesystem::path shipped = dir.Path() / "content";
  const auto candidates = Content::RootCandidates(shipped);
  ASSERT_GE(candidates.size(), 4u);
  EXPECT_EQ(candidates.front(), wrong.Path() / "content");
  EXPECT_EQ(candidates.back(), shipped);
  EXPECT_EQ(candidates[1].filename(), "content");
  // From /a/b/content, for example, the next candidate is /a/content.
  EXPECT_EQ(candidates[2], candidates[1].parent_path().parent_path() / "content") << "one level up";
  for (const auto& c : candidates) EXPECT_NE(c, std::filesystem::path("content")) << "never the working folder";

  {
    test::LogCapture log;
    auto found = Content::FindRoot(candidates, "levels/1.txt");
    ASSERT_TRUE(found.Ok()) << found.ErrorText();
    EXPECT_EQ(*found, shipped);
    // Passing over the folder named by the variable must leave a trace in the log, with the
    // variable and its value.
    EXPECT_TRUE(log.Mentions("CHIPFALL_CONTENT_DIR=" + (wrong.Path() / "content").string())) << log.Text();
  }
  auto none = Content::FindRoot(candidates, "tables/LevelData.json");
  EXPECT_FALSE(none.Ok());
  // The error must name both the file that was wanted and the places searched.
  EXPECT_NE(none.ErrorText().find("tables/LevelData.json"), std::string::npos) << none.ErrorText();
  EXPECT_NE(none.ErrorText().find(shipped.string()), std::string::npos) << none.ErrorText();
  if (saved)
    setenv("CHIPFALL_CONTENT_DIR", savedValue.c_str(), 1);
  else
    unsetenv("CHIPFALL_CONTENT_DIR");
}

}  // namespace
