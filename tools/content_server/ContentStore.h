#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content_server {

using Json = nlohmann::ordered_json;
using Fields = std::map<std::string, std::string, std::less<>>;

// One answer: the HTTP status and a body (JSON for a success, one plain line for a refusal).
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// The level editor's commands over a folder of the game's tables (LevelData.json, MapData.json):
// load_game and load_map (all levels, or one level by gid), save_game (insert or update of a
// level record), save_map (mid 0 appends a map, mid k replaces map k, a delete with mid 999999
// clears all of a level's maps). Every level record's map_count is the number of maps the map
// table holds for it. Each table is written atomically (temporary file, fsync, rename) with the
// previous file kept as a .bak, and nothing is written from input that does not read.
class ContentStore {
 public:
  static constexpr std::int32_t MAX_GID = 99999;
  static constexpr std::int32_t MAX_MID = 999999;
  static constexpr std::int32_t ALL_MAPS = 999999;
  static constexpr std::size_t MAX_TEXT = 64 * 1024;
  static constexpr const char* LEVEL_TABLE = "LevelData.json";
  static constexpr const char* MAP_TABLE = "MapData.json";

  explicit ContentStore(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }
  // `command` is the path without its leading "/"; `query` the value of is_mobile ("" when absent).
  Reply Handle(std::string_view command, std::string_view isMobile, const Fields& fields);

  // A positive gid of at most MAX_GID written in decimal digits only.
  static std::optional<std::int32_t> ParseGid(std::string_view text);
  // A mid from 0 to MAX_MID written in decimal digits only.
  static std::optional<std::int32_t> ParseMid(std::string_view text);

 private:
  Reply LoadGame(const Fields& fields);
  Reply LoadMap(const Fields& fields);
  Reply Load(const Fields& fields, const char* table, const char* member);
  Reply SaveGame(const Fields& fields);
  Reply SaveMap(const Fields& fields);

  std::filesystem::path root_;
  std::mutex mutex_;
};

// Writes `text` to `file` so that a reader or a crash sees the old content or the new, never a
// part: a temporary file beside it, flushed to disk, then renamed over it; the old file stays
// as `file`.bak. An error names what failed.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

}  // namespace content_server
