#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/storage/EncipheredSettings.h"
#include "engine/storage/SqliteSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::EncipheredSettings;
using engine::SqliteSettings;

// SQLite treats a file whose header names a write version above 2 as read-only: the same outcome
// as a read-only or immutable file, even for a test that runs as root.
void MakeReadOnly(const std::filesystem::path& path) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(18);  // the write version; the read version after it stays
  const char writeVersion = 3;
  file.write(&writeVersion, 1);
}

TEST(SettingsWriteFailure, TheFirstFailedWriteIsLoggedOnceNamingTheFileAndTheGameGoesOnInMemory) {
  test::TempDir dir;
  const std::filesystem::path path = dir.Path() / "settings.db";
  {
    auto settings = SqliteSettings::Open(path);
    ASSERT_TRUE(settings.Ok()) << settings.ErrorText();
    auto secure = EncipheredSettings::Open(**settings, "key");
    ASSERT_TRUE(secure.Ok()) << secure.ErrorText();
    (*settings)->SetInt("coins", 10);
    (*secure)->SetInt("gems", 5);
    (*settings)->Flush();
  }
  MakeReadOnly(path);

  test::LogCapture log;
  {
    auto settings = SqliteSettings::Open(path);
    ASSERT_TRUE(settings.Ok()) << settings.ErrorText();
    auto secure = EncipheredSettings::Open(**settings, "key");
    ASSERT_TRUE(secure.Ok()) << secure.ErrorText();
    EXPECT_EQ((*settings)->GetInt("coins"), 10);
    EXPECT_EQ((*secure)->GetInt("gems"), 5);

    for (int i = 0; i < 5; ++i) {
      (*settings)->SetInt("coins", 11 + i);
      (*secure)->SetInt("gems", 6 + i);
    }
    (*secure)->SetText("name", "chip");
    (*secure)->Remove("gems");
    (*settings)->Remove("coins");
    (*settings)->SetText("lang", "de");

    EXPECT_FALSE((*settings)->LastWriteStatus());
    EXPECT_EQ((*settings)->FailedWrites(), 14);
    EXPECT_EQ(log.Problems(), 1) << log.Text();
    EXPECT_TRUE(log.Mentions("settings file " + path.string() + " cannot be written")) << log.Text();
    // The values of this session stay as set.
    EXPECT_FALSE((*settings)->Has("coins"));
    EXPECT_EQ((*settings)->GetText("lang"), "de");
    EXPECT_FALSE((*secure)->Has("gems"));
    EXPECT_EQ((*secure)->GetText("name"), "chip");
  }
  EXPECT_EQ(log.Problems(), 2) << "closing says how many writes failed: " << log.Text();
  EXPECT_TRUE(log.Mentions("14 writes failed")) << log.Text();

  // Nothing of the failed session reached the file.
  auto reopened = SqliteSettings::Open(path);
  ASSERT_TRUE(reopened.Ok()) << reopened.ErrorText();
  EXPECT_EQ((*reopened)->GetInt("coins"), 10);
}

}  // namespace
