#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace game {

struct StringData {
  std::string m_strIndex;
  std::string m_strData;
};

// A string table written as XML: rows of <StrIndex> under <table>, each with its <Index> and one
// element per language code (<en>, <kr>, ...).
class StringDataTable {
 public:
  enum class LanguageCode : std::int32_t { en = 0, kr = 1, jp = 2, ch = 3, de = 4, fr = 5, ru = 6 };
  static std::string_view CodeName(LanguageCode language);

  std::map<std::string, StringData, std::less<>> m_Table;

  // The text resource at the path, through LoadXML.
  bool Load(std::string_view resourcePath, LanguageCode language);
  // False for an empty or malformed text. A later row whose index is already present is skipped.
  bool LoadXML(std::string_view text, LanguageCode language);
  bool LookupData(std::string_view index, StringData& out) const;
};

}  // namespace game
