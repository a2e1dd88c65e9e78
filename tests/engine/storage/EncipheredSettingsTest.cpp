/*
 * Checks an enciphered store that sits on top of a plain settings file: a test sets values, closes
 * and reopens both stores, then reads back what the file gave. Between the two sessions some tests
 * rewrite rows through a separate SQLite connection or change the salt, which lives among the
 * plain settings. A value that was altered, moved to another name, or read under another key text
 * or salt has to look absent, so Has is false and a getter returns the caller's fallback.
 * Reopening is what makes the reads depend on the file and not on memory.
 */
#include "engine/storage/EncipheredSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/storage/SqliteSettings.h"
#include "support/TempDir.h"

namespace {

using engine::EncipheredSettings;
using engine::SqliteSettings;
using Blob = std::string;

constexpr const char* KEY_TEXT = "shipped key text";

// Both columns are the bytes as stored. The name is not the one a test passed to a setter, so it
// serves to address the row again, not to recognise it.
struct SecureRow {
  Blob name;
  Blob value;
};

// Direct access to the file, standing in for someone editing it by hand while the game is closed.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  std::vector<SecureRow> Rows() {
    std::vector<SecureRow> rows;
    sqlite3_stmt* statement = nullptr;
    // Rowids grow with each insert here, so rows come back in the order they were first stored.
    // The tests rely on that to find "coins" as rows[0], since the stored name does not tell them.
    sqlite3_prepare_v2(db_, "SELECT name, value FROM secure ORDER BY rowid", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back({Column(statement, 0), Column(statement, 1)});
    sqlite3_finalize(statement);
    return rows;
  }

  void SetValue(const Blob& name, const Blob& value) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "UPDATE secure SET value = ?2 WHERE name = ?1", -1, &statement, nullptr);
    // SQLite does not treat a blob as equal to text, so the name has to be bound with the type it
    // was read as for the WHERE clause to match.
    sqlite3_bind_blob(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
  }

 private:
  static Blob Column(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    // A zero-length blob gives a null pointer just as NULL does, so both become an empty Blob. The
    // byte count is asked for after the pointer, so that it describes the data just fetched.
    return data ? Blob(data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : Blob();
  }

  sqlite3* db_ = nullptr;
};

class EncipheredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }

  // Closes first, so that the new stores start from the file. Passing a different key text leaves
  // the file as it is and changes only how the enciphered values are read.
  void Reopen(const char* keyText = KEY_TEXT) {
    Close();
    auto settings = SqliteSettings::Open(path_);
    ASSERT_TRUE(settings.Ok()) << settings.ErrorText();
    settings_ = std::move(settings).Value();
    OpenSecure(keyText);
  }

  // Needs settings_ to be open already, because the enciphered store is opened on a reference to
  // it.
  void OpenSecure(const char* keyText = KEY_TEXT) {
    secure_.reset();
    auto secure = EncipheredSettings::Open(*settings_, keyText);
    ASSERT_TRUE(secure.Ok()) << secure.ErrorText();
    secure_ = std::move(secure).Value();
  }

  // The enciphered store goes first because it was opened on *settings_ and must not outlive it.
  void Close() {
    secure_.reset();
    settings_.reset();
  }

  // The order of these members matters: path_ is built from dir_, and destruction runs backwards,
  // so secure_ goes before settings_ and the folder goes last.
  test::TempDir dir_;
  std::filesystem::path path_ = dir_.Path() / "settings.db";
  std::unique_ptr<SqliteSettings> settings_;
  std::unique_ptr<EncipheredSettings> secure_;
};

TEST_F(EncipheredSettingsTest, ValuesRoundTripThroughReopening) {
  using namespace std::string_literals;
  const std::string longText(5000, 'z');
  secure_->SetBool("on", true);
  secure_->SetBool("off", false);
  secure_->SetInt("min", std::numeric_limits<int>::min());
  secure_->SetInt("max", std::numeric_limits<int>::max());
  secure_->SetInt("negative", -2);
  secure_->SetText("empty", "");
  // The s suffix keeps the nul, giving three bytes. As a plain C string the text would end after
  // the "a".
  secure_->SetText("binary", "a\0\xff"s);
  // Exactly 16 characters, the same length that the tampering cases below cut off or add as one
  // block.
  secure_->SetText("block sized", "0123456789abcdef");
  secure_->SetText("long", longText);
  secure_->SetInt("overwritten", 1);
  secure_->SetInt("overwritten", 2);
  EXPECT_TRUE(secure_->LastWriteStatus().Ok()) << secure_->LastWriteStatus().ErrorText();
  Reopen();

  // Each fallback is the opposite of the stored value, so a lost entry fails the check instead of
  // matching by luck.
  EXPECT_TRUE(secure_->GetBool("on", false));
  EXPECT_FALSE(secure_->GetBool("off", true));
  EXPECT_EQ(secure_->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(secure_->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(secure_->GetInt("negative"), -2);
  EXPECT_EQ(secure_->GetText("empty", "<none>"), "");
  EXPECT_EQ(secure_->GetText("binary"), "a\0\xff"s);
  EXPECT_EQ(secure_->GetText("block sized"), "0123456789abcdef");
  EXPECT_EQ(secure_->GetText("long"), longText);
  EXPECT_EQ(secure_->GetInt("overwritten"), 2);
  EXPECT_EQ(secure_->GetInt("never stored", 77), 77);
}

TEST_F(EncipheredSettingsTest, ValueOfAnotherKindReadsAsTheFallback) {
  secure_->SetInt("int", 1);
  secure_->SetText("text", "1");
  // The stored 1 would read as true, and the text "1" further down as the number 1, if kinds were
  // converted. The fallbacks false and -1 tell the two outcomes apart.
  EXPECT_FALSE(secure_->GetBool("int", false));
  EXPECT_EQ(secure_->GetText("int", "fallback"), "fallback");
  EXPECT_EQ(secure_->GetInt("text", -1), -1);
  EXPECT_TRUE(secure_->Has("int"));
}

TEST_F(EncipheredSettingsTest, RemoveMakesAValueAbsent) {
  EXPECT_FALSE(secure_->Has("coins"));
  secure_->SetInt("coins", 10);
  secure_->SetInt("gems", 3);
  EXPECT_TRUE(secure_->Has("coins"));
  secure_->Remove("coins");
  // Removing a name that was not stored counts as a successful write.
  secure_->Remove("never stored");
  EXPECT_TRUE(secure_->LastWriteStatus().Ok());
  Reopen();
  EXPECT_FALSE(secure_->Has("coins"));
  EXPECT_EQ(secure_->GetInt("coins", -1), -1);
  EXPECT_EQ(secure_->GetInt("gems"), 3);
}

TEST_F(EncipheredSettingsTest, NeitherNamesNorValuesAreReadableInTheFile) {
  secure_->SetText("PlayerPurchaseReceipt", "ReceiptValue-0123456789");
  settings_->Flush();
  Close();
  std::string file;
  // SQLite can keep recent commits in the -wal file beside the database, so both are searched. One
  // that does not exist adds no bytes.
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream in(path_.string() + suffix, std::ios::binary);
    file.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // With nothing read, both searches below would pass without having checked anything.
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.find("PlayerPurchaseReceipt"), std::string::npos);
  EXPECT_EQ(file.find("ReceiptValue"), std::string::npos);
}

struct TamperCase {
  const char* name;
  std::function<Blob(Blob)> tamper;
};

class EncipheredSettingsTamperTest : public EncipheredSettingsTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(EncipheredSettingsTamperTest, TamperedValueReadsAsAbsent) {
  secure_->SetInt("coins", 500);
  // Stays untouched, to show that damage to one row does not spread to the others.
  secure_->SetInt("witness", 1);
  Close();
  {
    RawDb raw(path_);
    const auto rows = raw.Rows();
    // Two rows for two values: the table holds nothing else that could shift the indexes.
    ASSERT_EQ(rows.size(), 2u);
    raw.SetValue(rows[0].name, GetParam().tamper(rows[0].value));
  }
  Reopen();
  EXPECT_EQ(secure_->GetInt("coins", -1), -1);
  EXPECT_FALSE(secure_->Has("coins"));
  EXPECT_EQ(secure_->GetInt("witness"), 1);
}

// A stored value shorter than the byte to flip would leave it untouched and the case would pass
// for the wrong reason, so that fails the case instead.
Blob Flip(Blob value, std::size_t at) {
  if (at >= value.size()) {
    ADD_FAILURE() << "stored value of " << value.size() << " bytes has no byte " << at;
    return value;
  }
  // Toggling the lowest bit changes the byte whatever it was: 0x41 becomes 0x40, and 0x40 becomes
  // 0x41.
  value[at] = static_cast<char>(value[at] ^ 0x01);
  return value;
}

// Covers one changed bit at the start, further in and at the end, lengths off by one byte and by
// 16, and full replacement. The last case writes the very number that was stored, 500, as plain
// digits, and even that must not be accepted.
INSTANTIATE_TEST_SUITE_P(
    Tampering, EncipheredSettingsTamperTest,
    ::testing::Values(TamperCase{"FlippedIvByte", [](Blob v) { return Flip(std::move(v), 0); }},
                      TamperCase{"FlippedCipherByte", [](Blob v) { return Flip(std::move(v), 20); }},
                      TamperCase{"FlippedMacByte",
                                 [](Blob v) {
                                   // Taken before v is moved from: the arguments of a call have no
                                   // fixed order, so size() inside the call could see an already
                                   // emptied string.
                                   const std::size_t last = v.size() - 1;
                                   return Flip(std::move(v), last);
                                 }},
                      TamperCase{"LastByteCut", [](Blob v) { return v.substr(0, v.size() - 1); }},
                      TamperCase{"LastBlockCut", [](Blob v) { return v.substr(0, v.size() - 16); }},
                      TamperCase{"ByteAdded", [](Blob v) { return v + "x"; }},
                      TamperCase{"BlockAdded", [](Blob v) { return v + std::string(16, 'x'); }},
                      TamperCase{"Empty", [](Blob) { return Blob(); }},
                      TamperCase{"NotEnciphered", [](Blob) { return Blob("500"); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EncipheredSettingsTest, ValueMovedToAnotherNameReadsAsAbsent) {
  secure_->SetInt("coins", 5);
  secure_->SetInt("gems", 999999);
  Close();
  {
    RawDb raw(path_);
    const auto rows = raw.Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The bytes are intact and were written under the same key, but for "gems". Read as "coins"
    // they must give -1 and not 999999, so a value has to be tied to its name.
    raw.SetValue(rows[0].name, rows[1].value);
  }
  Reopen();
  EXPECT_EQ(secure_->GetInt("coins", -1), -1);
  EXPECT_EQ(secure_->GetInt("gems"), 999999);
}

TEST_F(EncipheredSettingsTest, AnotherKeyTextReadsAsAbsent) {
  secure_->SetInt("coins", 5);
  Reopen("another key text");
  EXPECT_FALSE(secure_->Has("coins"));
  EXPECT_EQ(secure_->GetInt("coins", -1), -1);
  // Back under the first key text the value is 5 again, so opening with the wrong one must neither
  // erase nor rewrite what it cannot read.
  Reopen();
  EXPECT_EQ(secure_->GetInt("coins", -1), 5);
}

struct SaltCase {
  const char* name;
  std::function<void(SqliteSettings&)> change;
};

class EncipheredSettingsSaltTest : public EncipheredSettingsTest, public ::testing::WithParamInterface<SaltCase> {};

TEST_P(EncipheredSettingsSaltTest, AnotherInstallSaltReadsAsAbsent) {
  secure_->SetInt("coins", 5);
  const std::string saltBefore = settings_->GetText(EncipheredSettings::SALT_KEY);
  // Makes sure there is a salt to replace or remove, so that each case really changes something.
  ASSERT_FALSE(saltBefore.empty());
  GetParam().change(*settings_);
  Reopen();
  EXPECT_FALSE(secure_->Has("coins"));
  EXPECT_EQ(secure_->GetInt("coins", -1), -1);
  // A usable salt is in place again, so new values survive the next start.
  secure_->SetInt("coins", 6);
  Reopen();
  EXPECT_EQ(secure_->GetInt("coins", -1), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Salts, EncipheredSettingsSaltTest,
    ::testing::Values(SaltCase{"OtherInstall",
                               [](SqliteSettings& s) {
                                 // A well-formed salt that merely differs from the old one. The
                                 // other two cases leave no usable salt, and opening has to put a
                                 // new one in place.
                                 s.SetText(EncipheredSettings::SALT_KEY,
                                           engine::codec::Base64Encode(engine::codec::RandomBytes(32)));
                               }},
                      SaltCase{"Undecodable", [](SqliteSettings& s) { s.SetText(EncipheredSettings::SALT_KEY, "!!"); }},
                      SaltCase{"Removed", [](SqliteSettings& s) { s.Remove(EncipheredSettings::SALT_KEY); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EncipheredSettingsTest, ResettingPlainSettingsKeepsEncipheredValuesReadable) {
  secure_->SetInt("coins", 5);
  // The salt is stored in these plain settings, so RemoveAll has to spare it. If it went too,
  // "coins" would read as -1, as it does in the Removed case above.
  settings_->RemoveAll();
  Reopen();
  EXPECT_EQ(secure_->GetInt("coins", -1), 5);
}

}  // namespace
