#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "data/server/DataEncryption.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Content.h"
#include "engine/storage/DataFolder.h"

namespace {

// One private data folder for the whole run, with no shipped tables behind it, so every read
// is of the cache file the input wrote.
const engine::DataFolder& Folder() {
  static const engine::DataFolder folder = [] {
    const std::filesystem::path root = FuzzScratch("fuzz-cache");
    engine::Content::SetRoot(root / "no-content");
    // Every unreadable input is reported; millions of those lines would only slow the run.
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    auto opened = engine::DataFolder::At(root);
    if (!opened) std::abort();
    game::LocalDataManager::SetDataFolder(*opened);
    return std::move(*opened);
  }();
  return folder;
}

// The table manager is a component and needs a world. The world lives as long as the process:
// torn down by the exit handlers it would outlast the engine's object table.
game::ServerDataTable& Tables() {
  static engine::Runtime* const runtime = new engine::Runtime;
  (void)runtime;
  return game::ServerDataTable::Instance();
}

}  // namespace

// The table cache as it is read at start: the enciphered text of a file in the data folder,
// deciphered (DataEncryption::DecryptString) and read as the level table and as table rows. The
// first byte picks what the rest is: 0 the file's bytes as they are; otherwise a plain text the
// harness enciphers, so the readers behind the cipher are reached too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const engine::DataFolder& folder = Folder();
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file = data[0] == 0 ? std::string(rest) : game::DataEncryption::EncryptString(rest);
  for (const char* name : {game::LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, game::LocalDataManager::FILE_NAME_TABLE_EVENT}) {
    if (!folder.WriteFileAtomic(name, file)) return 0;
  }
  const game::LocalDataManager::TableText table = game::LocalDataManager::ReadTable(game::LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA);
  if (data[0] != 0 && !rest.empty() && table.text != rest) std::abort();  // the cipher round trip
  game::ServerDataTable& tables = Tables();
  (void)tables.LoadGameLevelDataFromLocalFile();
  tables.LoadTableSpecEvent();
  (void)game::LocalDataManager::GetTableVersion();
  return 0;
}
