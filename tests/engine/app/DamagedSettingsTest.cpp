#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/App.h"
#include "engine/storage/EncipheredSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

AppConfig On(const test::TempDir& dir) {
  AppConfig cfg = AppConfig::Headless();
  cfg.dataDir = dir.Str();
  return cfg;
}

// Overwrites bytes in the middle of every stored enciphered record, as a damaged disk would.
void DamageEveryEncipheredRecord(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(
      db, "UPDATE secure SET value = substr(value, 1, 20) || randomblob(16) || substr(value, 37)", nullptr, nullptr,
      &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A damaged value still reads as absent, but the loss is said once, naming the key and never
// showing what was stored.
TEST(DamagedSettings, ADamagedEncipheredValueReadsAsAbsentWithOneWarningNamingItsKey) {
  test::TempDir dir;
  const std::string stars = "[3,2,3,3,1,2,3,3,2,3,3,3,2,1,3,3,2,3,3]";
  {
    App app(On(dir));
    ASSERT_NE(app.Secure(), nullptr);
    app.Secure()->SetText("LvP", stars);
  }
  DamageEveryEncipheredRecord(dir.Path() / "settings.db");
  test::LogCapture log;
  App app(On(dir));
  ASSERT_NE(app.Secure(), nullptr);
  EXPECT_EQ(app.Secure()->GetText("LvP", "absent"), "absent");
  EXPECT_EQ(app.Secure()->GetText("LvP", "absent"), "absent");
  EXPECT_EQ(log.Problems(), 1) << log.Text();
  EXPECT_TRUE(log.Mentions("\"LvP\"")) << log.Text();
  EXPECT_FALSE(log.Mentions(stars)) << log.Text();
  // A key never stored is absent in silence.
  EXPECT_EQ(app.Secure()->GetText("NeverStored", "absent"), "absent");
  EXPECT_EQ(log.Problems(), 1) << log.Text();
}

// A settings file cut to nothing or to one byte is replaced by a fresh store, and the log says so.
TEST(DamagedSettings, ATruncatedSettingsFileIsReplacedAndSaysSo) {
  for (const std::string& content : {std::string(), std::string("x")}) {
    SCOPED_TRACE("a file of " + std::to_string(content.size()) + " bytes");
    test::TempDir dir;
    { std::ofstream(dir.Path() / "settings.db", std::ios::binary) << content; }
    test::LogCapture log;
    App app(On(dir));
    EXPECT_TRUE(log.Mentions("settings.db")) << log.Text();
    EXPECT_GE(log.Problems(), 1) << log.Text();
    app.Settings().SetInt("after", 7);
    EXPECT_EQ(app.Settings().GetInt("after"), 7);
  }
}

}  // namespace
}  // namespace engine
