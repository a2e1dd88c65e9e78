/*
 * Checks the on-disk cache of downloaded tables: what SaveFile writes, what GetFileContents makes
 * of a good or broken file, and when a read falls back to the built-in copy. The fixture points
 * LocalDataManager at a temporary folder, and tests fill it through the enciphering SaveFile or
 * the plain WriteRaw. The remaining tests cover the table version record and file names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/server/DataEncryption.h"
#include "data/server/LocalDataManager.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/scene/Content.h"
#include "support/TempDir.h"

namespace game {
namespace {

class LocalDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot({});
    LocalDataManager::SetDataFolder(*engine::DataFolder::At(dir.Path()));
  }
  // The data folder is static state of LocalDataManager, so without this reset a later test would
  // still use this test's folder.
  void TearDown() override { LocalDataManager::SetDataFolder(std::nullopt); }

  // Bypasses the enciphering. The temporary stream closes at the end of the statement, so the
  // whole text is on disk before the next read.
  void WriteRaw(const std::string& name, const std::string& text) { std::ofstream(dir.Path() / name) << text; }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir.Path() / name); }
  static std::string BuiltInOption() { return engine::Content::LoadText("tables/Option.json"); }

  ::test::TempDir dir;
};

TEST_F(LocalDataManagerTest, EncipheringRoundTrips) {
  // One byte, exactly one AES block, and text with multi-byte UTF-8 characters, which must come
  // back byte for byte.
  for (const std::string& text : {std::string("x"), std::string(16, 'a'), std::string("[{\"t\":\"käse ✓\"}]")}) {
    const std::string cipher = DataEncryption::EncryptString(text);
    EXPECT_EQ(cipher.size() % 4, 0u);
    auto plain = DataEncryption::DecryptString(cipher);
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(plain->value_or("<none>"), text);
  }
  EXPECT_EQ(DataEncryption::Key().size(), 32u);
}

TEST_F(LocalDataManagerTest, ASavedTableReadsBackAndIsNotPlainOnDisk) {
  ASSERT_FALSE(BuiltInOption().empty()) << "the shipped tables are missing";
  // The lookup takes a table name, not a file name: "option" becomes true once Option.txt is
  // saved, while "EN" stays false.
  EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("option"));
  LocalDataManager::SaveFile(false, LocalDataManager::FILE_NAME_TABLE_OPTION, R"([{"option_id":"A","option_value":"1"}])");
  EXPECT_TRUE(LocalDataManager::ExistLocalTableFile("option"));
  EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("EN"));
  EXPECT_EQ(LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_OPTION, false),
            R"([{"option_id":"A","option_value":"1"}])");
  std::ifstream in(dir.Path() / "Option.txt");
  std::string disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(disk.find("option_id"), std::string::npos);
}

TEST_F(LocalDataManagerTest, ALengthNotAMultipleOfFourFallsBackAndKeepsTheFile) {
  // Five characters leave a remainder of one when divided by four. Unlike bad padding below, this
  // does not cost the file.
  WriteRaw("Option.txt", "abcde");
  EXPECT_EQ(LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_OPTION, false), BuiltInOption());
  EXPECT_TRUE(Exists("Option.txt"));
}

TEST_F(LocalDataManagerTest, BadPaddingDeletesTheFileAndFallsBack) {
  // Valid Base64 of a block enciphered under another key: the padding check fails.
  const std::string otherKey(32, 'z');
  // Key and text are fixed and ECB takes no initialisation vector, so the cipher text is the same
  // on each run. A random key could now and then produce padding that looks valid.
  auto foreign = engine::codec::AesEcbEncrypt(engine::codec::AsBytes(otherKey), engine::codec::AsBytes("[1,2,3]"));
  ASSERT_TRUE(foreign);
  WriteRaw("Option.txt", engine::codec::Base64Encode(*foreign));
  EXPECT_EQ(LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_OPTION, false), BuiltInOption());
  EXPECT_FALSE(Exists("Option.txt"));
  // Must follow the read above, which deleted the file. With true as second argument the built-in
  // copy is not used, so the result is empty.
  EXPECT_EQ(LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_OPTION, true), "");
}

TEST_F(LocalDataManagerTest, TheTableVersionFallsBackToTheBuiltInCopyAndAnEmptyListIsNotSaved) {
  LocalDataManager::SaveTableVersion(ResPacketCheckTableVersion{});
  EXPECT_FALSE(Exists("TableVersion.txt"));
  auto builtIn = LocalDataManager::GetTableVersion();
  ASSERT_TRUE(builtIn);
  EXPECT_FALSE(builtIn->m_DATA_VERSION.empty());

  ResPacketCheckTableVersion saved;
  // Set so that the last check means something: the raw text is not restored by a read, only the
  // rows are.
  saved.originalJson = "raw";
  saved.m_DATA_VERSION.push_back({1, "coin", 9});
  LocalDataManager::SaveTableVersion(saved);
  auto read = LocalDataManager::GetTableVersion();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->m_DATA_VERSION.size(), 1u);
  EXPECT_EQ(read->m_DATA_VERSION[0].table_version, 9);
  EXPECT_EQ(read->originalJson, "");
}

// The cut goes by count, not by looking for a dot: "Option.txt" has ten characters, so six remain.
TEST(LocalDataManagerNames, RemoveFileNameExtensionKeepsAllButTheLastFour) {
  EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("A.txt"), "A");
  EXPECT_EQ(LocalDataManager::RemoveFileNameExtension(".txt"), "");
  EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("Option.txt"), "Option");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

struct LangCase {
  const char* language;
  const char* file;
};

class LangFileName : public ::testing::TestWithParam<LangCase> {};

TEST_P(LangFileName, FollowsTheLanguageTableCodes) {
  EXPECT_EQ(LocalDataManager::GetLangFileName(GetParam().language), GetParam().file);
}

// Language names, locale names and bare codes all lead to the tables' own codes, such as GE for
// German. An unlisted language, an empty one and the "C" locale end at English.
INSTANTIATE_TEST_SUITE_P(Languages, LangFileName,
                         ::testing::Values(LangCase{"French", "LangFR.txt"}, LangCase{"de_DE.UTF-8", "LangGE.txt"},
                                           LangCase{"ko", "LangKR.txt"}, LangCase{"ChineseSimplified", "LangCH.txt"},
                                           LangCase{"pt_BR", "LangPO.txt"}, LangCase{"Swedish", "LangEN.txt"},
                                           LangCase{"", "LangEN.txt"}, LangCase{"C", "LangEN.txt"}));

}  // namespace
}  // namespace game
