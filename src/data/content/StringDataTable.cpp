/*
 * Fills a lookup table of strings from XML, keeping the text of one language per load. Load
 * fetches the resource text and hands it to LoadXML, which parses it, picks the language's element
 * from each row and stores the row in m_Table, where LookupData finds it. Nothing here clears the
 * table, so a second load adds to what the first one left.
 */
#include "data/content/StringDataTable.h"

#include "data/content/XMLParser.h"
#include "data/util/Debug.h"
#include "data/util/Utils.h"

namespace game {

std::string_view StringDataTable::CodeName(LanguageCode language) {
  switch (language) {
    case LanguageCode::en: return "en";
    case LanguageCode::kr: return "kr";
    case LanguageCode::jp: return "jp";
    case LanguageCode::ch: return "ch";
    case LanguageCode::de: return "de";
    case LanguageCode::fr: return "fr";
    case LanguageCode::ru: return "ru";
  }
  return "en";
}

bool StringDataTable::Load(std::string_view resourcePath, LanguageCode language) {
  return LoadXML(Utils::GetResourcesStringFile(resourcePath), language);
}

bool StringDataTable::LoadXML(std::string_view text, LanguageCode language) {
  if (text.empty()) return false;
  auto doc = XMLParser::Parse(text);
  if (!doc) {
    Debug::LogError("string table: " + doc.ErrorText());
    return false;
  }
  const XMLNodeList* rows = doc->GetNodeList("table>0>StrIndex");
  if (rows == nullptr) return true;
  // For kr the path is "kr>0>_text"; a row without that element is still stored, with empty text.
  const std::string textPath = std::string(CodeName(language)) + ">0>_text";
  for (const XMLNode& row : rows->nodes) {
    StringData data;
    data.m_strIndex = row.GetValue("Index>0>_text");
    data.m_strData = row.GetValue(textPath);
    m_Table.try_emplace(data.m_strIndex, std::move(data));
  }
  return true;
}

bool StringDataTable::LookupData(std::string_view index, StringData& out) const {
  auto it = m_Table.find(index);
  if (it == m_Table.end()) return false;
  out = it->second;
  return true;
}

}  // namespace game
