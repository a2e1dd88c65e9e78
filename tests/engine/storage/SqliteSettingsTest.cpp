/*
 * Checks the plain settings store against real files: values, keys and removals across reopening,
 * flushing, files that cannot be opened, and a writer killed in the middle of its work. Most tests
 * write in an inner scope, whose end closes the store, and then open the same path again to read.
 * The bad-file cases build their damage on disk first and expect opening to fail without changing
 * a byte. The last test forks a writer that reports each commit through a pipe, then compares
 * those reports with the file.
 */
#include "engine/storage/SqliteSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "support/TempDir.h"

namespace {

using engine::SqliteSettings;
using Value = std::variant<int, float, std::string>;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for both reading and writing keeps the existing content, so bytes can be replaced in the
// middle of a file. That mode fails when the file does not exist, and the second open then creates
// it.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes, std::streamoff offset = 0) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SqliteSettingsTest : public ::testing::Test {
 protected:
  // A failed open is recorded as a test failure and gives null, so callers assert on the pointer
  // before using it.
  std::unique_ptr<SqliteSettings> Open() {
    auto opened = SqliteSettings::Open(path_);
    EXPECT_TRUE(opened.Ok()) << opened.ErrorText();
    return opened.Ok() ? std::move(opened).Value() : nullptr;
  }

  test::TempDir dir_;
  std::filesystem::path path_ = dir_.Path() / "settings.db";
};

// A variant holds one alternative at a time, so exactly one of the three setters runs.
void Store(SqliteSettings& settings, const std::string& key, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) settings.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) settings.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) settings.SetText(key, *s);
}

// Reads with a fallback that no case stores, so a missing value cannot pass for a stored one.
void ExpectStored(SqliteSettings& settings, const std::string& key, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) {
    EXPECT_EQ(settings.GetInt(key, 12345), *i) << key;
  }
  if (const float* f = std::get_if<float>(&value)) {
    // Compared as bits because NaN is not equal to itself: comparing the floats directly would
    // fail the "not a number" case even when it was stored correctly.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(settings.GetFloat(key, 12345.0f)), std::bit_cast<std::uint32_t>(*f)) << key;
  }
  if (const std::string* s = std::get_if<std::string>(&value)) {
    EXPECT_EQ(settings.GetText(key, "<none>"), *s) << key;
  }
}

struct StoredCase {
  std::string key;
  Value value;
};

const std::vector<StoredCase>& StoredCases() {
  using namespace std::string_literals;
  // The s suffix keeps embedded nuls, so "a\0b"s is three bytes and not one. The quotes and SQL
  // fragments would break a statement glued together from strings, and must come back as ordinary
  // text, both as keys and as values.
  static const std::vector<StoredCase> cases = {
      {"zero", 0},
      {"int min", std::numeric_limits<int>::min()},
      {"int max", std::numeric_limits<int>::max()},
      {"fraction", 0.1f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"empty text", ""s},
      {"text with nul", "a\0b"s},
      {"unicode", "h\xc3\xa9llo \xe2\x9c\x93"s},
      {"long text", std::string(100000, 'x')},
      {"it's", "single quote"s},
      {"\"double\"", "double quotes"s},
      {"k'); DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"s},
      {"%_*?", "like wildcards"s},
      {"key\0nul"s, 7},
  };
  return cases;
}

TEST_F(SqliteSettingsTest, ValuesAndKeysSurviveReopeningVerbatim) {
  {
    auto settings = Open();
    ASSERT_TRUE(settings);
    for (const auto& c : StoredCases()) {
      Store(*settings, c.key, c.value);
      EXPECT_TRUE(settings->LastWriteStatus().Ok()) << settings->LastWriteStatus().ErrorText();
    }
    // A default-constructed view has no data pointer at all, which SQLite would store as NULL.
    settings->SetText(std::string_view(), "empty key");
    // Read once in the writing session and again after reopening, so a failure shows whether the
    // value was already wrong before the file was closed.
    for (const auto& c : StoredCases()) ExpectStored(*settings, c.key, c.value);
  }
  auto settings = Open();
  ASSERT_TRUE(settings);
  for (const auto& c : StoredCases()) ExpectStored(*settings, c.key, c.value);
  // An empty literal has to find the entry stored under the view without a data pointer: both are
  // the same empty key.
  EXPECT_EQ(settings->GetText("", "<none>"), "empty key");
}

TEST_F(SqliteSettingsTest, ValueOfAnotherKindReadsAsTheFallback) {
  {
    auto settings = Open();
    ASSERT_TRUE(settings);
    settings->SetInt("int", 5);
    settings->SetFloat("float", 2.5f);
    settings->SetText("text", "7");
    // Replacing a value with another kind must not leave the old kind readable.
    settings->SetInt("replaced", 9);
    settings->SetText("replaced", "now text");
  }
  auto settings = Open();
  ASSERT_TRUE(settings);
  // Converting would give 5.0 here, and 7 for the text "7" below. The fallback of -1 shows that no
  // conversion takes place.
  EXPECT_EQ(settings->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(settings->GetText("int", "fallback"), "fallback");
  EXPECT_EQ(settings->GetInt("float", -1), -1);
  EXPECT_EQ(settings->GetText("float", "fallback"), "fallback");
  EXPECT_EQ(settings->GetInt("text", -1), -1);
  EXPECT_EQ(settings->GetFloat("text", -1.0f), -1.0f);
  EXPECT_EQ(settings->GetInt("replaced", -1), -1);
  EXPECT_EQ(settings->GetText("replaced"), "now text");
  // Has looks at the key alone, so it stays true for an entry that some getters answer with their
  // fallback.
  EXPECT_TRUE(settings->Has("int"));
}

TEST_F(SqliteSettingsTest, RemovedKeysStayRemovedAfterReopening) {
  {
    auto settings = Open();
    ASSERT_TRUE(settings);
    settings->SetInt("gone", 1);
    settings->SetInt("kept", 2);
    EXPECT_TRUE(settings->Has("gone"));
    settings->Remove("gone");
    settings->Remove("never stored");
    EXPECT_TRUE(settings->LastWriteStatus().Ok());
    EXPECT_FALSE(settings->Has("gone"));
    EXPECT_EQ(settings->GetInt("gone", -1), -1);
  }
  auto settings = Open();
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->Has("gone"));
  EXPECT_EQ(settings->GetInt("kept"), 2);
}

TEST_F(SqliteSettingsTest, RemoveAllKeepsOnlyEngineKeys) {
  const std::string engineKey = std::string(SqliteSettings::RESERVED_PREFIX) + "salt";
  {
    auto settings = Open();
    ASSERT_TRUE(settings);
    settings->SetText(engineKey, "install");
    settings->SetInt("score", 1);
    // Resembles an engine key but has to count as an ordinary one, so RemoveAll must erase it
    // along with "score".
    settings->SetText("__engine", "lookalike");
    settings->RemoveAll();
    EXPECT_FALSE(settings->Has("score"));
    EXPECT_FALSE(settings->Has("__engine"));
    EXPECT_TRUE(settings->Has(engineKey));
  }
  auto settings = Open();
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->Has("score"));
  EXPECT_FALSE(settings->Has("__engine"));
  EXPECT_EQ(settings->GetText(engineKey), "install");
}

TEST_F(SqliteSettingsTest, FlushEmptiesTheJournal) {
  auto settings = Open();
  ASSERT_TRUE(settings);
  for (int i = 0; i < 50; ++i) settings->SetInt("k" + std::to_string(i), i);
  const auto wal = std::filesystem::path(path_.string() + "-wal");
  // The journal must hold something first, or the zero size after Flush would prove nothing.
  ASSERT_GT(std::filesystem::file_size(wal), 0u);
  settings->Flush();
  EXPECT_TRUE(settings->LastWriteStatus().Ok()) << settings->LastWriteStatus().ErrorText();
  // An ordinary SQLite checkpoint leaves the journal file at its size, so a length of zero means
  // it was truncated as well.
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  EXPECT_EQ(settings->GetInt("k49"), 49);
}

struct BadFileCase {
  const char* name;
  // Prepares the bad file and returns the path to open.
  std::filesystem::path (*make)(const std::filesystem::path& folder);
};

std::filesystem::path MakeGarbage(const std::filesystem::path& folder) {
  auto path = folder / "garbage.db";
  std::string text = "this is not a database, just some text that is long enough to look like a header";
  // SQLite takes an empty file for a new database, so the garbage is given real bulk: 8192 bytes,
  // or two pages of 4096.
  text.resize(8192, '#');
  WriteBytes(path, text);
  return path;
}

// A file of many pages with one of them overwritten; the header on page 1 stays valid.
std::filesystem::path MakeDamaged(const std::filesystem::path& folder, const char* name, int page) {
  auto path = folder / name;
  {
    auto settings = SqliteSettings::Open(path);
    if (!settings) return path;
    // 500 values of 200 bytes make 100,000 bytes, which needs at least 25 pages of 4096, so pages
    // 2 and 3 lie well inside the file. Leaving the scope closes the store before its bytes are
    // overwritten.
    for (int i = 0; i < 500; ++i) (*settings)->SetText("key" + std::to_string(i), std::string(200, 'v'));
  }
  // Pages count from 1, so page 2 starts at byte 4096 and page 3 at byte 8192. This relies on the
  // store using pages of 4096 bytes; with another size the damage would land elsewhere.
  WriteBytes(path, std::string(4096, '\xff'), (page - 1) * 4096);
  return path;
}

// Page 2 is the root of the rows (created first), which every read goes through.
std::filesystem::path MakeDamagedRows(const std::filesystem::path& folder) { return MakeDamaged(folder, "rows.db", 2); }

// Page 3 is the root of the key index, which reading all rows never touches, so only a check of
// the whole file finds it.
std::filesystem::path MakeDamagedIndex(const std::filesystem::path& folder) {
  return MakeDamaged(folder, "index.db", 3);
}

std::filesystem::path MakeFolder(const std::filesystem::path& folder) {
  auto path = folder / "a folder";
  std::filesystem::create_directory(path);
  return path;
}

// SQLite creates a missing file but not a missing folder, so this path cannot be opened.
std::filesystem::path MakeMissingParent(const std::filesystem::path& folder) { return folder / "missing" / "x.db"; }

class SqliteSettingsBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SqliteSettingsBadFileTest, OpenFailsNamingTheFileAndLeavesItAlone) {
  test::TempDir dir;
  const auto path = GetParam().make(dir.Path());
  // False for the folder and for the missing parent, where there are no bytes to compare.
  const bool isFile = std::filesystem::is_regular_file(path);
  const std::string before = isFile ? ReadBytes(path) : "";
  auto opened = SqliteSettings::Open(path);
  ASSERT_FALSE(opened.Ok());
  EXPECT_NE(opened.ErrorText().find(path.string()), std::string::npos) << opened.ErrorText();
  if (isFile) {
    // A failed open must not repair, replace or empty the file, so that the player's data stays as
    // it was found.
    EXPECT_EQ(ReadBytes(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteSettingsBadFileTest,
                         ::testing::Values(BadFileCase{"Garbage", MakeGarbage},
                                           BadFileCase{"DamagedRows", MakeDamagedRows},
                                           BadFileCase{"DamagedIndex", MakeDamagedIndex},
                                           BadFileCase{"Folder", MakeFolder},
                                           BadFileCase{"MissingParent", MakeMissingParent}),
                         [](const auto& test) { return std::string(test.param.name); });

// Reads whole ints from the pipe until it closes; a short read can split one across two calls.
std::vector<int> ReadReports(int fd, std::size_t stopAfter, pid_t child) {
  std::vector<int> reports;
  std::string pending;
  char buffer[4096];
  bool killed = false;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero means that no process holds the write end any more, which is how the writer's end shows
    // up here.
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    // With four-byte ints, a read of six bytes gives one report and leaves two bytes waiting for
    // the rest of the next.
    while (pending.size() >= sizeof(int)) {
      int value;
      std::memcpy(&value, pending.data(), sizeof value);
      pending.erase(0, sizeof value);
      reports.push_back(value);
    }
    // After the kill the loop goes on to the end of the pipe, because reports still in it also
    // stand for finished commits that the file must contain.
    if (!killed && reports.size() >= stopAfter) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  // Reached when the pipe ended early. Killing here keeps the caller's waitpid from hanging, and a
  // child that has already exited keeps its own exit status.
  if (!killed) kill(child, SIGKILL);
  return reports;
}

TEST_F(SqliteSettingsTest, EveryCommitSurvivesTheWriterBeingKilled) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit on each path, so it does not run the fixture's destructors or
  // the rest of the test program. The codes 2, 3 and 4 tell which step failed.
  if (child == 0) {
    close(fds[0]);
    auto settings = SqliteSettings::Open(path_);
    if (!settings) _exit(2);
    for (int i = 0; i < 1000000; ++i) {
      (*settings)->SetInt("entry." + std::to_string(i), i);
      (*settings)->SetText("last", std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), '.'));
      // A number is sent only once the store confirms its writes, so each report the parent
      // receives is a promise about the file.
      if (!(*settings)->LastWriteStatus()) _exit(3);
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
  }
  // The parent's copy of the write end has to go, or the pipe would stay open after the child's
  // death and ReadReports would wait forever.
  close(fds[1]);
  const std::vector<int> reports = ReadReports(fds[0], 400, child);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended on its own, status " << status << ", after " << reports.size() << " commits";
  ASSERT_GE(reports.size(), 400u);

  auto settings = Open();
  ASSERT_TRUE(settings);
  const int lastReported = reports.back();
  for (int i = 0; i <= lastReported; ++i) ASSERT_EQ(settings->GetInt("entry." + std::to_string(i), -1), i);
  // The writer may die after storing "last" but before reporting it, so the file can be ahead of
  // the pipe but not behind. stoi stops at the first dot: for 412 the text is "412" followed by
  // 112 dots, and it reads as 412.
  EXPECT_GE(std::stoi(settings->GetText("last", "-1")), lastReported);
}

}  // namespace
