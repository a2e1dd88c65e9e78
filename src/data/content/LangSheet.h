#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/Debug.h"
#include "engine/codec/Json.h"
#include "engine/core/Result.h"

namespace game {

// One row of a localisation sheet: a text key and its text in twenty languages.
struct LangRowData {
  std::string key;
  std::string en, kr, jp, fr, it, de, es, ru, id, pt, ar, cn, tw, th, fi, nl, tr, vi, uk, pl;

  const std::string& Key() const { return key; }
  const std::string& En() const { return en; }
  const std::string& Kr() const { return kr; }
  const std::string& Jp() const { return jp; }
  const std::string& Fr() const { return fr; }
  const std::string& It() const { return it; }
  const std::string& De() const { return de; }
  const std::string& Es() const { return es; }
  const std::string& Ru() const { return ru; }
  const std::string& Id() const { return id; }
  const std::string& Pt() const { return pt; }
  const std::string& Ar() const { return ar; }
  const std::string& Cn() const { return cn; }
  const std::string& Tw() const { return tw; }
  const std::string& Th() const { return th; }
  const std::string& Fi() const { return fi; }
  const std::string& Nl() const { return nl; }
  const std::string& Tr() const { return tr; }
  const std::string& Vi() const { return vi; }
  const std::string& Uk() const { return uk; }
  const std::string& Pl() const { return pl; }

  // The text of a column by its name ("pt"); nullptr for a name that is no column.
  const std::string* Column(std::string_view column) const;
};

// The column names in the order of the two text sheets.
inline constexpr std::array<std::string_view, 20> LANG_TEXT_COLUMNS = {
    "en", "kr", "jp", "fr", "it", "de", "es", "ru", "id", "pt", "ar", "cn", "tw", "th", "fi", "nl", "tr", "vi", "uk", "pl"};
// The age-gate sheet writes the two Chinese columns last.
inline constexpr std::array<std::string_view, 20> LANG_AGE_GATE_COLUMNS = {
    "en", "kr", "jp", "fr", "it", "de", "es", "ru", "id", "pt", "ar", "th", "fi", "nl", "tr", "vi", "uk", "pl", "cn", "tw"};

struct LangVorteCommonData : LangRowData {};
struct LangTessaloopData : LangRowData {};
struct AgeGateData : LangRowData {};

// A localisation sheet as shipped: one JSON object
//   {"SheetName": "...", "WorksheetName": "...", "dataArray": [{"key": "BUTTON_NO", "en": "No", ...}]}
// A row's missing column reads "". Resource paths are written as the game names them
// ("Table/LocalizingTextData") and found as "texts/LocalizingTextData.json" in the content folder.
template <class Row>
struct LangSheet {
  std::string SheetName;
  std::string WorksheetName;
  std::vector<Row> dataArray;

  static engine::Result<LangSheet> Parse(std::string_view text);
  // The shipped sheet at the resource path; a missing sheet is empty, a malformed one is reported
  // and empty.
  static LangSheet Load(std::string_view resourcePath);
  engine::Json ToJson() const;
};

// The content path of a sheet's resource path: "Table/X" → "texts/X.json".
std::string LangSheetContentPath(std::string_view resourcePath);
engine::Result<std::vector<LangRowData>> ParseLangRows(std::string_view text, std::string& sheetName,
                                                       std::string& worksheetName);
engine::Json LangRowsToJson(const std::vector<const LangRowData*>& rows, const std::string& sheetName,
                            const std::string& worksheetName, const std::array<std::string_view, 20>& columns);
std::string LoadLangSheetText(std::string_view resourcePath);

template <class Row>
engine::Result<LangSheet<Row>> LangSheet<Row>::Parse(std::string_view text) {
  LangSheet sheet;
  auto rows = ParseLangRows(text, sheet.SheetName, sheet.WorksheetName);
  if (!rows) return engine::Error{rows.ErrorText()};
  for (auto& r : *rows) {
    Row row;
    static_cast<LangRowData&>(row) = std::move(r);
    sheet.dataArray.push_back(std::move(row));
  }
  return sheet;
}

template <class Row>
LangSheet<Row> LangSheet<Row>::Load(std::string_view resourcePath) {
  const std::string text = LoadLangSheetText(resourcePath);
  if (text.empty()) return {};
  auto sheet = Parse(text);
  if (!sheet) {
    Debug::LogError(std::string(resourcePath) + ": " + sheet.ErrorText());
    return {};
  }
  return std::move(*sheet);
}

template <class Row>
engine::Json LangSheet<Row>::ToJson() const {
  std::vector<const LangRowData*> rows;
  for (const Row& r : dataArray) rows.push_back(&r);
  return LangRowsToJson(rows, SheetName, WorksheetName,
                        std::is_same_v<Row, AgeGateData> ? LANG_AGE_GATE_COLUMNS : LANG_TEXT_COLUMNS);
}

using LangVorteCommon = LangSheet<LangVorteCommonData>;
using LangTessaloop = LangSheet<LangTessaloopData>;
using AgeGate = LangSheet<AgeGateData>;

}  // namespace game
