/*
 * Stores the server's tables as enciphered text files in one data folder and reads them back, with
 * the tables shipped in the content as fallback. A read finds the folder, deciphers the cache file
 * and, when that gives no text, loads the shipped table. The shipped text is enciphered and then
 * deciphered again, so both sources pass through the same cipher code. A save enciphers the JSON
 * and replaces the file. The folder is the one piece of state shared between calls here; no table
 * text is kept in memory.
 */
#include "data/server/LocalDataManager.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "data/server/DataEncryption.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Debug.h"
#include "engine/scene/Content.h"

namespace game {

std::string LocalDataManager::GetLangFileName(std::string_view systemLanguage) {
  return "Lang" + ServerDataTable::GetLangCode(systemLanguage) + ".txt";
}


namespace {

std::optional<engine::DataFolder>& FolderSlot() {
  static std::optional<engine::DataFolder> folder;
  return folder;
}

// Maps a table name to its cache file, such as "game" to "LevelData.txt"; an unknown name gives
// nullptr, which the caller must test for.
const char* TableFileName(std::string_view tableName) {
  if (tableName == "game") return LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA;
  if (tableName == "map") return LocalDataManager::FILE_NAME_TABLE_MAP_DATA;
  if (tableName == "coin") return LocalDataManager::FILE_NAME_TABLE_SPEC_COIN;
  if (tableName == "item") return LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM;
  if (tableName == "option") return LocalDataManager::FILE_NAME_TABLE_OPTION;
  if (tableName == "event") return LocalDataManager::FILE_NAME_TABLE_EVENT;
  if (tableName == "event_reward") return LocalDataManager::FILE_NAME_TABLE_EVENT_REWARD;
  if (tableName == "collect") return LocalDataManager::FILE_NAME_COLLECT_DATA;
  if (tableName == "dynamic_suc") return LocalDataManager::FILE_NAME_DYNAMIC_SUC;
  if (tableName == "dynamic_try") return LocalDataManager::FILE_NAME_DYNAMIC_TRY;
  return nullptr;
}

}  // namespace

void LocalDataManager::SetDataFolder(std::optional<engine::DataFolder> folder) { FolderSlot() = std::move(folder); }

// The default folder is opened on first need. A failed open is not remembered, so the next call
// tries again. The pointer refers to the shared slot: fetch it anew for each operation, since
// SetDataFolder can empty that slot.
const engine::DataFolder* LocalDataManager::Folder() {
  auto& slot = FolderSlot();
  if (!slot) {
    auto opened = engine::DataFolder::Open();
    if (!opened) return nullptr;
    slot = std::move(*opened);
  }
  return &*slot;
}

std::string LocalDataManager::RemoveFileNameExtension(std::string_view fileName) {
  if (fileName.size() < 5) return "";
  // For "SpecCoin.txt", 12 characters, this keeps the first 8, "SpecCoin".
  return std::string(fileName.substr(0, fileName.size() - 4));
}

std::string LocalDataManager::ShippedTablePath(std::string_view fileName) {
  std::string base = RemoveFileNameExtension(fileName);
  if (base.empty()) return "";
  // The shipped coin table has a plainer name than its cache file.
  if (base == "SpecCoin") base = "CoinTable";
  return "tables/" + base + ".json";
}

std::string LocalDataManager::BuiltInCopy(std::string_view fileName) {
  const std::string shipped = ShippedTablePath(fileName);
  if (shipped.empty()) return "";
  const std::string plain = engine::Content::LoadText(shipped);
  return plain.empty() ? std::string() : DataEncryption::EncryptString(plain);
}

namespace {

// The deciphered cache file and its path; no text when there is none. A file that fails to
// decipher (damaged, or written under another key) is removed: the built-in copy serves until
// the next download.
LocalDataManager::TableText ReadCacheFile(const engine::DataFolder* folder, std::string_view fileName) {
  LocalDataManager::TableText out;
  if (!folder || fileName.empty()) return out;
  auto path = folder->Resolve(fileName);
  std::error_code ec;
  // The error_code overload keeps a file system failure from throwing; a missing file returns with
  // both text and origin empty.
  if (!path || !std::filesystem::exists(*path, ec)) return out;
  out.origin = "table cache file " + path->string();
  auto text = folder->ReadFile(fileName);
  auto plain = text ? DataEncryption::DecryptString(*text)
                    : engine::Result<std::optional<std::string>>(engine::Error{text.ErrorText()});
  // Three outcomes: an error removes the file, a result without a string keeps the file but gives
  // no text, and a string is the table.
  if (!plain) {
    Debug::LogWarning(out.origin + " unreadable, removed");
    std::filesystem::remove(*path, ec);
  } else if (*plain) {
    out.text = std::move(**plain);
  }
  return out;
}

}  // namespace

LocalDataManager::TableText LocalDataManager::ReadTable(std::string_view fileName) {
  TableText cached = ReadCacheFile(Folder(), fileName);
  // Only text counts as a hit; a cache file that deciphered to "" also falls through to the
  // shipped table.
  if (!cached.text.empty()) return cached;
  TableText out;
  out.origin = "shipped table " + (engine::Content::Root() / ShippedTablePath(fileName)).string();
  auto builtIn = DataEncryption::DecryptString(BuiltInCopy(fileName));
  if (builtIn && *builtIn) out.text = std::move(**builtIn);
  return out;
}

std::string LocalDataManager::GetFileContents(std::string_view fileName, bool onlyPersistentPath) {
  if (!onlyPersistentPath) return ReadTable(fileName).text;
  return ReadCacheFile(Folder(), fileName).text;
}

void LocalDataManager::SaveFile(bool, std::string_view fileName, std::string_view jsonData) {
  // Empty data is dropped, so it can't overwrite a good table.
  if (jsonData.empty() || fileName.empty()) return;
  const engine::DataFolder* folder = Folder();
  if (!folder) return;
  // Atomic replacement, never delete-then-write: a failed write keeps the previous table.
  const engine::Status written = folder->WriteFileAtomic(fileName, DataEncryption::EncryptString(jsonData));
  if (!written) Debug::LogWarning("table cache file not written: " + std::string(fileName));
}

std::optional<ResPacketCheckTableVersion> LocalDataManager::GetTableVersion() {
  const std::string text = GetFileContents(FILE_NAME_TABLE_VERSION, false);
  if (text.empty()) return std::nullopt;
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  ResPacketCheckTableVersion res;
  FromJson(*parsed, res);
  return res;
}

void LocalDataManager::SaveTableVersion(ResPacketCheckTableVersion res) {
  if (res.m_DATA_VERSION.empty()) return;
  // The record is passed by value, so blanking originalJson before the dump does not touch the
  // caller's copy.
  res.originalJson = "";
  engine::Json j = engine::Json::object();
  ToJson(j, res);
  SaveFile(false, FILE_NAME_TABLE_VERSION, engine::codec::DumpJson(j));
}

// Only the cache file's presence counts: its text is not read, and a shipped copy does not make
// this true.
bool LocalDataManager::ExistLocalTableFile(std::string_view tableName) {
  const char* file = TableFileName(tableName);
  const engine::DataFolder* folder = Folder();
  if (!file || !folder) return false;
  auto path = folder->Resolve(file);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec);
}

}  // namespace game
