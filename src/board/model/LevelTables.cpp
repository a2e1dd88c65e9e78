/*
 * Reads level and map rows from JSON and hands them to MapData. LoadLevelTables picks the files,
 * ParseLevelTables turns each text into rows through ReadRows, and the rows of all files are
 * joined in file order. The first error ends the load and drops the rows gathered so far. Handing
 * over is a separate step, InstallLevelTables, so a caller can look at the result before the
 * stores are replaced.
 */
#include "board/model/LevelTables.h"

#include <string>

#include "board/model/LevelText.h"
#include "board/model/MapData.h"
#include "engine/codec/Json.h"
#include "engine/scene/Content.h"

namespace game {

namespace {

// A member the row reader could not take (a number written as text, a fraction, a value out of
// range) keeps its field's default; writing the record back shows which ones did.
template <class Record>
void NoteUnreadMembers(const engine::Json& row, const Record& record, std::int32_t mid) {
  // Writing each record back costs time, so it is done only while defaults are being collected.
  if (!level_text::DefaultsLog::Collecting()) return;
  engine::Json back = engine::Json::object();
  ToJson(back, record);
  for (const auto& [key, value] : row.items()) {
    const auto written = back.find(key);
    // A member the record does not write back is unknown to it and is passed over. A text "5" in a
    // number field differs from the number written back, so it is noted.
    if (written == back.end() || *written == value) continue;
    const std::string read = value.is_string() ? value.template get<std::string>() : engine::codec::DumpJson(value);
    level_text::NoteDefault({record.gid, mid, key}, "the value", read, engine::codec::DumpJson(*written));
  }
}

engine::Status ReadRows(const engine::Json& rows, std::string_view source, std::string_view member,
                        LevelTables& out) {
  if (!rows.is_array()) return engine::Error{std::string(source) + ": \"" + std::string(member) + "\" is not an array"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const engine::Json& row = rows[i];
    if (!row.is_object()) {
      return engine::Error{std::string(source) + ": " + std::string(member) + "[" + std::to_string(i) +
                           "] is not an object"};
    }
    // Under "game" or "map" the member name alone decides the kind; board_data is looked at only
    // for a bare array, whose member name is empty.
    const bool mapRow = member == "map" || (member.empty() && row.contains("board_data"));
    if (mapRow) {
      PacketGameMapData record;
      FromJson(row, record);
      NoteUnreadMembers(row, record, record.mid);
      out.map.push_back(std::move(record));
    } else {
      PacketGameLevelData record;
      FromJson(row, record);
      // Level rows are logged with 0 in the place of a map number.
      NoteUnreadMembers(row, record, 0);
      out.game.push_back(std::move(record));
    }
  }
  return engine::Status::Success();
}

}  // namespace

engine::Result<LevelTables> ParseLevelTables(std::string_view json, std::string_view source) {
  auto parsed = engine::codec::ParseJson(json);
  if (!parsed) return engine::Error{std::string(source) + ": " + parsed.ErrorText()};
  LevelTables tables;
  const engine::Json& root = parsed.Value();
  if (root.is_array()) {
    if (auto status = ReadRows(root, source, "", tables); !status) return engine::Error{status.ErrorText()};
    return tables;
  }
  if (!root.is_object()) return engine::Error{std::string(source) + ": neither an object nor an array"};
  for (const char* member : {"game", "map"}) {
    // Either member may be absent, so an empty object gives empty tables and no error.
    if (!root.contains(member)) continue;
    if (auto status = ReadRows(root.at(member), source, member, tables); !status) {
      return engine::Error{status.ErrorText()};
    }
  }
  return tables;
}

engine::Result<LevelTables> LoadLevelTables(std::string_view path) {
  std::vector<std::string> files;
  const std::string where(path);
  // The length test makes a path of just ".json" count as a folder.
  if (where.size() > 5 && where.ends_with(".json")) {
    files.push_back(where);
  } else {
    // "tables" becomes "tables/", while an empty path stays empty so that no leading slash
    // appears.
    const std::string prefix = where.empty() || where.ends_with('/') ? where : where + "/";
    for (const std::string_view name : {LEVEL_TABLE_FILE, MAP_TABLE_FILE}) {
      const std::string file = prefix + std::string(name);
      if (engine::Content::Exists(file)) files.push_back(file);
    }
    // Reached only when neither named file exists; with just one of them present, other files in
    // the folder are ignored.
    if (files.empty()) files = engine::Content::List(where, ".json");
    if (files.empty()) return engine::Error{"no level tables in \"" + where + "\" of the content folder"};
  }
  LevelTables all;
  for (const auto& file : files) {
    const std::string text = engine::Content::LoadText(file);
    if (text.empty()) return engine::Error{file + ": the file is empty or cannot be read"};
    auto tables = ParseLevelTables(text, file);
    if (!tables) return engine::Error{tables.ErrorText()};
    // Rows are appended without comparing numbers, so duplicates across files all reach the stores
    // in file order.
    for (auto& row : tables->game) all.game.push_back(std::move(row));
    for (auto& row : tables->map) all.map.push_back(std::move(row));
  }
  return all;
}

void InstallLevelTables(const LevelTables& tables) {
  MapData::ReceiveServerGameData(tables.game);
  MapData::ReceiveServerMapData(tables.map);
}

}  // namespace game
