/*
 * Carries out the level editor's load and save commands on two JSON table files. Handle takes the
 * lock and picks the command, which reads both tables from disk, changes them in memory and, for a
 * save, writes them back through WriteFileAtomically. No table is cached, so the files are the
 * only lasting state and an edit made to them between two commands is seen. Normalise puts the
 * records in order and derives map numbers and counts, so it has to run after a change and before
 * the write. Everything a request sends is checked before the first write, so a refusal with 400
 * or 404 leaves the files as they were.
 */
#include "ContentStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "board/model/GoalTarget.h"
#include "board/model/LevelText.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "board/model/PacketGameMapData.h"

namespace content_server {

namespace {

Reply Refuse(int status, std::string reason) {
  return {status, "refused: " + std::move(reason) + "\n", "text/plain"};
}

Json Envelope() { return Json{{"crypt_fail", 0}, {"network_result", 0}, {"order", 0}}; }

Reply Success(Json body) { return {200, body.dump(), "application/json"}; }

// The length is checked first so the number always fits the 64-bit value: ten digits give at most
// 9999999999. That is why the result of from_chars needs no check. Signs and spaces are refused,
// leading zeros are not: "007" reads as 7.
std::optional<std::int32_t> ParseBounded(std::string_view text, std::int32_t min, std::int32_t max) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < min || value > max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// A table file as its array of records; an error when it is missing, does not parse or holds
// anything but objects, so a store never overwrites a table it could not read.
std::optional<std::string> ReadTable(const std::filesystem::path& file, Json& rows) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot open " + file.filename().string();
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a text that does not parse comes back as a discarded value, which
  // the next line tests.
  rows = Json::parse(text.str(), nullptr, false);
  if (rows.is_discarded() || !rows.is_array()) return file.filename().string() + " is not a JSON array";
  // Sorting, matching and counting all go by gid, and IntOf would turn a missing one into 0, so
  // such a table is refused whole.
  for (const Json& row : rows) {
    if (!row.is_object() || !row.contains("gid") || !row["gid"].is_number_integer()) {
      return file.filename().string() + " holds a record without an integer gid";
    }
  }
  return std::nullopt;
}

// A missing or non-integer value reads as 0, so a map record without a mid sorts ahead of map 1 of
// its level and is then numbered.
std::int32_t IntOf(const Json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_number_integer() ? it->get<std::int32_t>() : 0;
}

std::int32_t MapCount(const Json& maps, std::int32_t gid) {
  return static_cast<std::int32_t>(
      std::count_if(maps.begin(), maps.end(), [gid](const Json& m) { return IntOf(m, "gid") == gid; }));
}

// Level records sorted by gid, map records by gid then mid, mids renumbered 1, 2, ... per level
// and every map_count set from the maps: what the store keeps true after any change.
void Normalise(Json& levels, Json& maps) {
  // The sorts are stable, so records with equal keys keep their file order. Maps of one level with
  // mids 1, 3, 3 become 1, 2, 3, the two former 3s in the order they stood.
  const auto byGid = [](const Json& a, const Json& b) { return IntOf(a, "gid") < IntOf(b, "gid"); };
  std::stable_sort(levels.begin(), levels.end(), byGid);
  std::stable_sort(maps.begin(), maps.end(), [](const Json& a, const Json& b) {
    return std::pair(IntOf(a, "gid"), IntOf(a, "mid")) < std::pair(IntOf(b, "gid"), IntOf(b, "mid"));
  });
  std::int32_t gid = -1;
  std::int32_t mid = 0;
  // Relies on the sort above: the maps of a level stand together, so a change of gid marks the
  // start of the next level and restarts the numbering.
  for (Json& m : maps) {
    if (IntOf(m, "gid") != gid) {
      gid = IntOf(m, "gid");
      mid = 0;
    }
    m["mid"] = ++mid;
  }
  for (Json& level : levels) level["map_count"] = MapCount(maps, IntOf(level, "gid"));
}

// One record field per line with a one-space indent. Json is the ordered kind, so keys keep their
// order when a table is read and written again.
std::string TableText(const Json& rows) { return rows.dump(1) + "\n"; }

// Null means the field was not sent, which callers tell apart from one sent empty. The pointer is
// into `fields` and lives as long as that map is unchanged.
const std::string* FieldOf(const Fields& fields, std::string_view name) {
  const auto it = fields.find(name);
  return it != fields.end() ? &it->second : nullptr;
}

// An optional integer field: absent keeps `fallback`; present, it must be an int32.
std::optional<std::string> ReadInt(const Fields& fields, const char* name, std::int32_t& out) {
  const std::string* text = FieldOf(fields, name);
  if (text == nullptr) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text->data() + text->size();
  // The whole text has to be used up: "12x" stops at the x and is refused, "3000000000" is out of
  // range, and "+5" fails because from_chars takes only a minus sign. `out` is written only after
  // all checks pass.
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (text->empty() || ec != std::errc() || ptr != end) return std::string(name) + " is not an integer: \"" + *text + "\"";
  out = value;
  return std::nullopt;
}

// Works like ReadInt: an absent field leaves `out` alone, while one sent empty clears it. The
// limit counts bytes, and a text of exactly MAX_TEXT bytes still passes.
std::optional<std::string> ReadText(const Fields& fields, const char* name, std::string& out) {
  const std::string* text = FieldOf(fields, name);
  if (text == nullptr) return std::nullopt;
  if (text->size() > ContentStore::MAX_TEXT) return std::string(name) + " is longer than 64 KiB";
  out = *text;
  return std::nullopt;
}

// What the game's level reader would refuse in a level record, or replace by a default (which
// plays another level than the one saved), in the reader's own words; nothing for a record that
// reads as written. A game mode of -1 is the editor's own mark of a level whose goal is not
// chosen yet (a new episode's default level), and the editor refuses to play it.
std::optional<std::string> UnreadableLevel(const Json& row) {
  const std::int32_t gid = IntOf(row, "gid");
  const std::int32_t mode = IntOf(row, "game_mode");
  if (mode != static_cast<std::int32_t>(game::GoalTarget::NotAssign) &&
      (mode < static_cast<std::int32_t>(game::GoalTarget::Score) ||
       mode >= static_cast<std::int32_t>(game::GoalTarget::Max))) {
    return "game_mode: a goal kind the game does not know: " + std::to_string(mode);
  }
  // A throwaway record: the game's own readers fill it, and only whether they succeed matters
  // here.
  game::MapData probe;
  probe.gid = gid;
  probe.target = static_cast<game::GoalTarget>(mode);
  struct Text {
    const char* name;
    engine::Status (game::MapData::*read)(std::string_view);
  };
  for (const Text& text : {Text{"collect_data", &game::MapData::ReadCollectData},
                           Text{"map_mode", &game::MapData::ReadMapMode}}) {
    const std::string value = row.value(text.name, std::string());
    if (value.empty()) continue;
    // A fresh log for each text, made before the read and looked at after it. A read can succeed
    // and still have logged a default, and that counts as unreadable too.
    game::level_text::DefaultsLog defaults;
    if (engine::Status read = (probe.*text.read)(value); !read) return read.ErrorText();
    if (!defaults.Entries().empty()) return defaults.Entries().front().text;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> ContentStore::ParseGid(std::string_view text) { return ParseBounded(text, 1, MAX_GID); }
std::optional<std::int32_t> ContentStore::ParseMid(std::string_view text) { return ParseBounded(text, 0, MAX_MID); }

ContentStore::ContentStore(std::filesystem::path root) : root_(std::move(root)) {}

Reply ContentStore::Handle(std::string_view command, std::string_view isMobile, const Fields& fields) {
  if (isMobile != "m") return Refuse(400, "the editor commands are asked with ?is_mobile=m");
  // Held for the whole command, so two saves cannot both read the old tables and lose one change.
  // The command methods below rely on it and take no lock themselves; calling Handle from one of
  // them would deadlock.
  std::lock_guard lock(mutex_);
  if (command == "load_game") return LoadGame(fields);
  if (command == "load_map") return LoadMap(fields);
  if (command == "save_game") return SaveGame(fields);
  if (command == "save_map") return SaveMap(fields);
  return Refuse(404, "unknown command \"" + std::string(command) + "\"");
}

Reply ContentStore::LoadGame(const Fields& fields) { return Load(fields, LEVEL_TABLE, "game"); }
Reply ContentStore::LoadMap(const Fields& fields) { return Load(fields, MAP_TABLE, "map"); }

Reply ContentStore::Load(const Fields& fields, const char* table, const char* member) {
  std::optional<std::int32_t> gid;
  // No gid, or exactly "0", asks for all records. "00" is not that mark: it goes to ParseGid,
  // which refuses it as below 1.
  if (const std::string* text = FieldOf(fields, "gid"); text != nullptr && *text != "0") {
    gid = ParseGid(*text);
    if (!gid) return Refuse(400, "gid must be a whole number from 1 to 99999");
  }
  Json levels;
  Json maps;
  // Both tables are needed even for one kind of record, because map_count is worked out from the
  // maps.
  if (auto error = ReadTable(root_ / LEVEL_TABLE, levels)) return Refuse(500, *error);
  if (auto error = ReadTable(root_ / MAP_TABLE, maps)) return Refuse(500, *error);
  // Tidies only the copies in memory; a load never writes, yet its answer has right mids and
  // counts even when the files do not.
  Normalise(levels, maps);
  Json rows = Json::array();
  for (const Json& row : std::string_view(table) == LEVEL_TABLE ? levels : maps) {
    // A gid without records gives an empty array with status 200, not an error.
    if (!gid || IntOf(row, "gid") == *gid) rows.push_back(row);
  }
  Json body = Envelope();
  body[member] = std::move(rows);
  return Success(std::move(body));
}

// Merges the sent fields over the stored record, or over defaults for a new level, checks the
// merged result and writes the level table alone.
Reply ContentStore::SaveGame(const Fields& fields) {
  const std::string* gidText = FieldOf(fields, "gid");
  const std::optional<std::int32_t> gid = gidText != nullptr ? ParseGid(*gidText) : std::nullopt;
  if (!gid) return Refuse(400, "gid must be a whole number from 1 to 99999");
  const std::string* type = FieldOf(fields, "type");
  // The type is only checked for a known value. Whether the record is inserted or updated depends
  // on whether the table holds the gid.
  if (type != nullptr && !type->empty() && *type != "IN" && *type != "UP") {
    return Refuse(400, "type must be IN or UP, not \"" + *type + "\"");
  }
  Json levels;
  Json maps;
  if (auto error = ReadTable(root_ / LEVEL_TABLE, levels)) return Refuse(500, *error);
  if (auto error = ReadTable(root_ / MAP_TABLE, maps)) return Refuse(500, *error);
  auto it = std::find_if(levels.begin(), levels.end(), [&](const Json& r) { return IntOf(r, "gid") == *gid; });
  // An insert of a level the table holds updates it, so a save repeated after a lost reply
  // still lands; an update of a level it lacks inserts it.
  Json row = it != levels.end() ? *it
                                : Json{{"ab_test", "a"},     {"arrival_time", 0}, {"collect_data", ""},
                                       {"game_mode", 0},      {"gid", *gid},       {"map_count", 0},
                                       {"map_mode", ""},      {"move_count", 30},  {"res_level", 0},
                                       {"res_star", 0},       {"star_point_1", 0}, {"star_point_2", 0},
                                       {"star_point_3", 0}};
  // Each value starts from what the record holds, so a field that was not sent keeps it. `row` is
  // a copy, so a refusal half way through leaves `levels` untouched.
  for (const char* name : {"collect_data", "map_mode"}) {
    std::string value = row.value(name, std::string());
    if (auto error = ReadText(fields, name, value)) return Refuse(400, *error);
    row[name] = value;
  }
  for (const char* name : {"game_mode", "move_count", "res_level", "res_star", "star_point_1", "star_point_2",
                           "star_point_3"}) {
    std::int32_t value = IntOf(row, name);
    if (auto error = ReadInt(fields, name, value)) return Refuse(400, *error);
    row[name] = value;
  }
  // Checks the merged record, not just what was sent: a request that changes only move_count is
  // still refused when the stored collect_data does not read.
  if (auto unreadable = UnreadableLevel(row)) return Refuse(400, "the level does not read: " + *unreadable);
  if (it != levels.end()) *it = std::move(row);
  else levels.push_back(std::move(row));
  Normalise(levels, maps);
  if (auto error = WriteFileAtomically(root_ / LEVEL_TABLE, TableText(levels))) return Refuse(500, *error);
  Json body = Envelope();
  // The reply to save_game carries the level's gid under the key "mid".
  body["mid"] = std::to_string(*gid);
  return Success(std::move(body));
}

Reply ContentStore::SaveMap(const Fields& fields) {
  const std::string* gidText = FieldOf(fields, "gid");
  const std::optional<std::int32_t> gid = gidText != nullptr ? ParseGid(*gidText) : std::nullopt;
  if (!gid) return Refuse(400, "gid must be a whole number from 1 to 99999");
  const std::string* midText = FieldOf(fields, "mid");
  const std::optional<std::int32_t> mid = midText != nullptr ? ParseMid(*midText) : std::nullopt;
  if (!mid) return Refuse(400, "mid must be a whole number from 0 to 999999");
  Json levels;
  Json maps;
  if (auto error = ReadTable(root_ / LEVEL_TABLE, levels)) return Refuse(500, *error);
  if (auto error = ReadTable(root_ / MAP_TABLE, maps)) return Refuse(500, *error);
  // Done before the change as well, because the code below takes the stored mids of a level to be
  // exactly 1 to its map count.
  Normalise(levels, maps);
  const bool hasLevel =
      std::any_of(levels.begin(), levels.end(), [&](const Json& r) { return IntOf(r, "gid") == *gid; });
  if (!hasLevel) return Refuse(404, "no level record for gid " + std::to_string(*gid) + " (save_game first)");

  const std::string* del = FieldOf(fields, "del");
  if (del != nullptr && *del != "0") {
    // Both marks must agree, so neither a stray del nor a wrong mid can clear a level. The level
    // record itself stays, with a map_count of 0.
    if (*del != "1" || *mid != ALL_MAPS) return Refuse(400, "a delete clears all maps: del 1 with mid 999999");
    maps.erase(std::remove_if(maps.begin(), maps.end(), [&](const Json& m) { return IntOf(m, "gid") == *gid; }),
               maps.end());
  } else {
    Json row{{"board_data", ""}, {"drop", ""},   {"drop_block_prob", ""}, {"gid", *gid}, {"map_param", ""},
             {"mid", 0},         {"moving", ""}, {"road", ""},            {"rotation", ""}};
    game::PacketGameMapData record;
    record.gid = *gid;
    // Each text goes both into the record the game's reader checks and into the row to be saved,
    // so what is checked is what is stored. A field not sent is saved empty, even when replacing a
    // map.
    for (auto [name, target] : std::initializer_list<std::pair<const char*, std::string*>>{
             {"board_data", &record.board_data}, {"drop", &record.drop},     {"drop_block_prob", &record.drop_block_prob},
             {"map_param", &record.map_param},   {"moving", &record.moving}, {"road", &record.road},
             {"rotation", &record.rotation}}) {
      if (auto error = ReadText(fields, name, *target)) return Refuse(400, *error);
      row[name] = *target;
    }
    // A sub-board the game could not read is refused here, before it reaches the shipped tables;
    // the reader fills a short board with defaults, so the cell count is checked first.
    const auto cells = std::count(record.board_data.begin(), record.board_data.end(), ',') + 1;
    // Cells are counted as commas plus one: 80 commas make 81 cells, and an empty board_data
    // counts as 1 and is refused.
    if (cells != game::MapBoardData::MAX_CELL_TOKENS) {
      return Refuse(400, "board_data holds " + std::to_string(cells) + " cells, not 81");
    }
    if (auto board = game::MapBoardData::Read(record); !board) {
      return Refuse(400, "the map does not read: " + board.ErrorText());
    }
    const std::int32_t count = MapCount(maps, *gid);
    std::int32_t placed = *mid;
    // With 3 maps stored, mid 0 or 4 appends map 4, mid 2 replaces map 2 and mid 5 is refused,
    // since it would leave a gap. Repeating a save with mid 4 then replaces map 4, while repeating
    // mid 0 appends another.
    if (*mid == 0 || *mid == count + 1) {
      placed = count + 1;
      row["mid"] = placed;
      maps.push_back(std::move(row));
    } else if (*mid <= count) {
      row["mid"] = placed;
      for (Json& m : maps) {
        if (IntOf(m, "gid") == *gid && IntOf(m, "mid") == placed) m = row;
      }
    } else {
      return Refuse(400, "mid " + std::to_string(*mid) + " is beyond the level's " + std::to_string(count) + " maps");
    }
    Normalise(levels, maps);
    // The maps go first because the counts derive from them: if the second write fails, the next
    // command's Normalise works map_count out again.
    if (auto error = WriteFileAtomically(root_ / MAP_TABLE, TableText(maps))) return Refuse(500, *error);
    if (auto error = WriteFileAtomically(root_ / LEVEL_TABLE, TableText(levels))) return Refuse(500, *error);
    Json body = Envelope();
    body["mid"] = std::to_string(placed);
    return Success(std::move(body));
  }
  Normalise(levels, maps);
  if (auto error = WriteFileAtomically(root_ / MAP_TABLE, TableText(maps))) return Refuse(500, *error);
  if (auto error = WriteFileAtomically(root_ / LEVEL_TABLE, TableText(levels))) return Refuse(500, *error);
  Json body = Envelope();
  body["mid"] = std::to_string(ALL_MAPS);
  return Success(std::move(body));
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  // The temporary file sits in the same folder because a rename is atomic only within one file
  // system. Its name is fixed, so two writes of the same file must not overlap; Handle's lock sees
  // to that for the store.
  const std::filesystem::path temp = file.string() + ".tmp";
  const std::filesystem::path backup = file.string() + ".bak";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp.filename().string() + ": " + std::strerror(errno);
  std::size_t written = 0;
  // One write call may take only part of the text, so the loop goes on from where it stopped, and
  // a call interrupted by a signal is tried again.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Copied at once, since close and unlink may change errno.
      const std::string error = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return "cannot write " + temp.filename().string() + ": " + error;
    }
    written += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename; otherwise a crash could leave the new name on an
  // incomplete file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(temp.c_str());
    return "cannot flush " + temp.filename().string();
  }
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    // The old table stays whole under its own name until the rename replaces it, so the backup
    // is a second name for it rather than a move.
    std::filesystem::remove(backup, ec);
    // A link cannot be made over an existing name, hence the removal above. Where the file system
    // has no hard links, the old table is copied instead.
    std::filesystem::create_hard_link(file, backup, ec);
    if (ec) std::filesystem::copy_file(file, backup, std::filesystem::copy_options::overwrite_existing, ec);
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const std::string error = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot replace " + file.filename().string() + ": " + error;
  }
  // The rename is a change to the folder, so the folder is flushed too. The new file is already in
  // place by then, so a failure here is not reported. A bare file name has no parent path and
  // means the current folder.
  const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

}  // namespace content_server
