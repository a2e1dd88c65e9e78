/*
 * Runs one transaction across the plain and the enciphered store while injected faults make
 * SQLite's writes fail. Both stores share one file, and the transaction is opened on the plain
 * store yet has to cover the writes of the enciphered one. Each round compares the session's own
 * view with that of a second pair of stores opened on the same path, which sees just what was
 * committed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/EncipheredSettings.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteSettings.h"
#include "support/LogCapture.h"
#include "support/SqliteWriteFaults.h"
#include "support/TempDir.h"

namespace {

using engine::EncipheredSettings;
using engine::SqliteSettings;

// Destroyed in reverse order, so secure goes before the plain store it was opened on.
struct Opened {
  std::unique_ptr<SqliteSettings> plain;
  std::unique_ptr<EncipheredSettings> secure;
};

// If either store fails to open, both pointers come back null, so callers test them before use.
Opened Open(const std::filesystem::path& path) {
  auto plain = SqliteSettings::Open(path);
  if (!plain) return {};
  auto secure = EncipheredSettings::Open(**plain, "key");
  if (!secure) return {};
  return {std::move(*plain), std::move(*secure)};
}

// A transaction over both stores that the disk refuses half-way leaves nothing of itself in
// the file, while the session keeps every value it set; the next transaction writes them.
TEST(SettingsTransaction, ADiskThatFailsMidTransactionLeavesNoneOfItAndTheSessionKeepsAll) {
  test::TempDir dir;
  const std::filesystem::path path = dir.Path() / "settings.db";
  {
    Opened s = Open(path);
    ASSERT_TRUE(s.plain && s.secure);
    s.plain->SetInt("streak", 1);
    s.secure->SetText("LvS", "[10]");
    s.secure->SetInt("LocalGid", 2);
  }
  test::LogCapture log;
  Opened s = Open(path);
  ASSERT_TRUE(s.plain && s.secure);
  // The fault strikes at a different point each round: on the first write, after one, and after
  // two.
  for (int allowed : {0, 1, 2}) {
    SCOPED_TRACE("the disk fills after " + std::to_string(allowed) + " writes");
    test::SqliteWriteFaults::Arm(allowed, test::SqliteWriteFaults::After::DiskFull);
    {
      engine::StoreTransaction clear(*s.plain);
      s.secure->SetText("LvS", "[10,20]");
      s.plain->SetInt("streak", 2);
      s.secure->SetInt("LocalGid", 3);
      s.plain->Flush();
    }
    // Lifted before the second pair opens, so that the check itself does not run into the fault.
    test::SqliteWriteFaults::Disarm();
    EXPECT_GT(s.plain->FailedWrites(), 0);
    EXPECT_EQ(s.secure->GetText("LvS"), "[10,20]");
    EXPECT_EQ(s.secure->GetInt("LocalGid"), 3);
    EXPECT_EQ(s.plain->GetInt("streak"), 2);
    Opened other = Open(path);
    ASSERT_TRUE(other.plain && other.secure);
    // The values from the setup block must still be there after each round, so a later round also
    // shows that an earlier one left nothing behind.
    EXPECT_EQ(other.secure->GetText("LvS"), "[10]");
    EXPECT_EQ(other.secure->GetInt("LocalGid"), 2);
    EXPECT_EQ(other.plain->GetInt("streak"), 1);
  }
  EXPECT_TRUE(log.Mentions("cannot be written")) << log.Text();

  // With room again, the same values go down whole.
  {
    engine::StoreTransaction retry(*s.plain);
    s.secure->SetText("LvS", "[10,20]");
    s.plain->SetInt("streak", 2);
    s.secure->SetInt("LocalGid", 3);
  }
  EXPECT_TRUE(s.plain->LastWriteStatus()) << s.plain->LastWriteStatus().ErrorText();
  Opened after = Open(path);
  ASSERT_TRUE(after.plain && after.secure);
  EXPECT_EQ(after.secure->GetText("LvS"), "[10,20]");
  EXPECT_EQ(after.secure->GetInt("LocalGid"), 3);
  EXPECT_EQ(after.plain->GetInt("streak"), 2);
}

}  // namespace
