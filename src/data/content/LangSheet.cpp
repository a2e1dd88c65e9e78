/*
 * Reads localisation sheets from JSON text into rows and writes rows back to JSON. One table pairs
 * each language column's name with the row field that holds it; parsing and lookup by name both go
 * through that table. The sheet template in the header calls these functions: it turns a resource
 * path into text, hands the text to the parser, and gives pointers to its rows back for writing.
 */
#include "data/content/LangSheet.h"

#include "data/util/Debug.h"
#include "engine/scene/Content.h"

namespace game {

namespace {

using Member = std::string LangRowData::*;

struct ColumnEntry {
  std::string_view name;
  Member member;
};

constexpr ColumnEntry COLUMNS[] = {
    {"en", &LangRowData::en}, {"kr", &LangRowData::kr}, {"jp", &LangRowData::jp}, {"fr", &LangRowData::fr},
    {"it", &LangRowData::it}, {"de", &LangRowData::de}, {"es", &LangRowData::es}, {"ru", &LangRowData::ru},
    {"id", &LangRowData::id}, {"pt", &LangRowData::pt}, {"ar", &LangRowData::ar}, {"cn", &LangRowData::cn},
    {"tw", &LangRowData::tw}, {"th", &LangRowData::th}, {"fi", &LangRowData::fi}, {"nl", &LangRowData::nl},
    {"tr", &LangRowData::tr}, {"vi", &LangRowData::vi}, {"uk", &LangRowData::uk}, {"pl", &LangRowData::pl},
};

// Returns a pointer to member, which names a field without needing a row; null means the name is
// no column.
Member MemberOf(std::string_view column) {
  for (const ColumnEntry& c : COLUMNS) {
    if (c.name == column) return c.member;
  }
  return nullptr;
}

}  // namespace

// The result points into this row, so it lasts only as long as the row does.
const std::string* LangRowData::Column(std::string_view column) const {
  Member m = MemberOf(column);
  return m ? &(this->*m) : nullptr;
}

// Only a leading "Table/" is dropped, so "Table/LangAgeGate" gives "texts/LangAgeGate.json", while
// a path without that prefix is kept whole.
std::string LangSheetContentPath(std::string_view resourcePath) {
  constexpr std::string_view PREFIX = "Table/";
  if (resourcePath.starts_with(PREFIX)) resourcePath.remove_prefix(PREFIX.size());
  return "texts/" + std::string(resourcePath) + ".json";
}

std::string LoadLangSheetText(std::string_view resourcePath) {
  return engine::Content::LoadText(LangSheetContentPath(resourcePath));
}

// One row that is not an object fails the whole sheet. The two names are read before the rows are
// checked, so they may already be set when an error returns.
engine::Result<std::vector<LangRowData>> ParseLangRows(std::string_view text, std::string& sheetName,
                                                       std::string& worksheetName) {
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed) return engine::Error{"localisation sheet: " + parsed.ErrorText()};
  if (!parsed->is_object()) return engine::Error{"localisation sheet: not a JSON object"};
  engine::codec::ReadField(*parsed, "SheetName", sheetName);
  engine::codec::ReadField(*parsed, "WorksheetName", worksheetName);
  std::vector<LangRowData> rows;
  auto data = parsed->find("dataArray");
  // A sheet without rows has an empty row list.
  if (data == parsed->end() || data->is_null()) return rows;
  if (!data->is_array()) return engine::Error{"localisation sheet: \"dataArray\" is not an array"};
  for (std::size_t i = 0; i < data->size(); ++i) {
    const engine::Json& r = (*data)[i];
    if (!r.is_object()) {
      return engine::Error{"localisation sheet: dataArray[" + std::to_string(i) + "] is not an object"};
    }
    LangRowData row;
    engine::codec::ReadField(r, "key", row.key);
    // The temporary string supplies the terminated name that a string_view does not promise, and
    // it lives until the call ends.
    for (const ColumnEntry& c : COLUMNS) engine::codec::ReadField(r, std::string(c.name).c_str(), row.*c.member);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Each name in columns must be a real column, because the pointer from Column is dereferenced
// directly.
engine::Json LangRowsToJson(const std::vector<const LangRowData*>& rows, const std::string& sheetName,
                            const std::string& worksheetName, const std::array<std::string_view, 20>& columns) {
  engine::Json data = engine::Json::array();
  for (const LangRowData* r : rows) {
    engine::Json row = engine::Json::object();
    row["key"] = r->key;
    for (std::string_view c : columns) row[std::string(c)] = *r->Column(c);
    data.push_back(std::move(row));
  }
  engine::Json root = engine::Json::object();
  root["SheetName"] = sheetName;
  root["WorksheetName"] = worksheetName;
  root["dataArray"] = std::move(data);
  return root;
}

}  // namespace game
