#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/server/ResPackets.h"
#include "engine/storage/DataFolder.h"

namespace game {

// The enciphered cache files of the server's tables in the private data folder, one JSON text per
// table, with the built-in copies of the tables as fallback. Main thread only; every read and
// write goes to the file system at once.
class LocalDataManager {
 public:
  // "Lang" + the language-table code + ".txt": the cache file of a language's texts.
  static std::string GetLangFileName(std::string_view systemLanguage);
  static constexpr const char* FILE_NAME_TABLE_VERSION = "TableVersion.txt";
  static constexpr const char* FILE_NAME_TABLE_SPEC_COIN = "SpecCoin.txt";
  static constexpr const char* FILE_NAME_TABLE_SPEC_ITEM = "SpecItem.txt";
  static constexpr const char* FILE_NAME_TABLE_OPTION = "Option.txt";
  static constexpr const char* FILE_NAME_TABLE_EVENT = "Event.txt";
  static constexpr const char* FILE_NAME_TABLE_EVENT_REWARD = "EventReward.txt";
  static constexpr const char* FILE_NAME_COLLECT_DATA = "Collect.txt";
  static constexpr const char* FILE_NAME_DYNAMIC_SUC = "DynamicSuc.txt";
  static constexpr const char* FILE_NAME_DYNAMIC_TRY = "DynamicTry.txt";
  static constexpr const char* FILE_NAME_TABLE_LEVEL_DATA = "LevelData.txt";
  static constexpr const char* FILE_NAME_TABLE_MAP_DATA = "MapData.txt";

  // The folder the cache files live in; until one is set, the game's data folder.
  static void SetDataFolder(std::optional<engine::DataFolder> folder);

  // A table's text and the file it was read from, so a message about a broken table names the
  // file that is broken: the cache file, or the table shipped in the content folder.
  struct TableText {
    std::string text;
    std::string origin;  // "table cache file <path>" or "shipped table <path>"
  };

  // The deciphered cache file, else its deciphered built-in copy, else "". A file that fails to
  // decipher is deleted; one whose text length is not a multiple of 4 is left in place.
  static std::string GetFileContents(std::string_view fileName, bool onlyPersistentPath);
  // As GetFileContents(fileName, false), with where the text came from. With no text, the origin
  // is the shipped table that was looked for.
  static TableText ReadTable(std::string_view fileName);
  // Written whole through a temporary file and a rename, so a failed write keeps the old file.
  static void SaveFile(bool isResourcesFolder, std::string_view fileName, std::string_view jsonData);
  static std::optional<ResPacketCheckTableVersion> GetTableVersion();
  // Nothing is written for an empty version list.
  static void SaveTableVersion(ResPacketCheckTableVersion res);
  static bool ExistLocalTableFile(std::string_view tableName);
  // The name without its last 4 characters; "" when it has fewer than 5.
  static std::string RemoveFileNameExtension(std::string_view fileName);

  // Where a cache file's table ships, relative to the content folder: "tables/" + the name
  // without ".txt" + ".json" (the coin table has a plainer name); "" for a name too short.
  static std::string ShippedTablePath(std::string_view fileName);
  // The built-in copy of a cache file, enciphered: the plain table shipped in the content folder
  // ("tables/" + the name without ".txt" + ".json"), enciphered with the build key when read.
  static std::string BuiltInCopy(std::string_view fileName);

 private:
  static const engine::DataFolder* Folder();
};

}  // namespace game
