/*
 * Resolves text keys to strings in the device's language and picks a font to match. A language
 * name or locale is first reduced to one lower-case word, from which both the sheet column and the
 * font are chosen. Reload fills the key map from two sheets, and the lookups read that map, so a
 * language change shows in the texts only after another Reload. SetFont instead asks for the
 * device's language on each call. The age-gate texts are returned in a map of their own.
 */
#include "data/content/LocalizingStringManager.h"

#include <algorithm>
#include <cctype>

#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Spaces are dropped as well, so "Chinese Traditional" and "ChineseTraditional" both become
// "chinesetraditional". The cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The language of a name or a locale, as one lower-case word ("portuguese", "chinesetraditional").
std::string LanguageName(std::string_view systemLanguage) {
  const std::string lower = Lower(systemLanguage);
  struct Iso {
    std::string_view code, name;
  };
  // Both "id" and "in" lead to Indonesian, since some systems still report the older code.
  static constexpr Iso ISO[] = {{"ar", "arabic"},     {"nl", "dutch"},      {"fi", "finnish"},   {"fr", "french"},
                                {"de", "german"},     {"id", "indonesian"}, {"in", "indonesian"}, {"it", "italian"},
                                {"ja", "japanese"},   {"ko", "korean"},     {"pl", "polish"},    {"pt", "portuguese"},
                                {"ru", "russian"},    {"es", "spanish"},    {"th", "thai"},      {"tr", "turkish"},
                                {"uk", "ukrainian"},  {"vi", "vietnamese"}, {"en", "english"}};
  // Without a separator, find_first_of gives npos, which min turns into the full length.
  // "pt_br.utf-8" is cut at 2, leaving "pt".
  const std::size_t cut = std::min(lower.find_first_of("_-.@"), lower.size());
  const std::string code = lower.substr(0, cut);
  // A two-letter word such as "fr" has no separator either, but must go on to the code table.
  if (cut == lower.size() && code.size() > 2) return code;  // a language's name
  if (code == "zh") {
    // The script or region after the code tells the two written forms apart.
    const std::string rest = lower.substr(cut);
    // The traditional markers are tested first, so "zh-hant-cn" is traditional although it also
    // contains "cn". A bare "zh" matches neither group and becomes "chinese".
    if (rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
        rest.find("hk") != std::string::npos || rest.find("mo") != std::string::npos) {
      return "chinesetraditional";
    }
    if (rest.find("hans") != std::string::npos || rest.find("cn") != std::string::npos ||
        rest.find("sg") != std::string::npos) {
      return "chinesesimplified";
    }
    return "chinese";
  }
  for (const Iso& i : ISO) {
    if (code == i.code) return std::string(i.name);
  }
  // An unknown code comes back whole in lower case; it matches no column entry or font, so callers
  // use their defaults.
  return lower;
}

}  // namespace

// "ko-KR" becomes "korean" and then column "kr". English needs no entry because it is also the
// fallback.
std::string_view LocalizingStringManager::GetLanguageColumn(std::string_view systemLanguage) {
  struct Entry {
    std::string_view name, column;
  };
  static constexpr Entry ENTRIES[] = {
      {"arabic", "ar"},     {"dutch", "nl"},   {"finnish", "fi"},   {"french", "fr"},      {"german", "de"},
      {"indonesian", "id"}, {"italian", "it"}, {"japanese", "jp"},  {"korean", "kr"},      {"polish", "pl"},
      {"portuguese", "pt"}, {"russian", "ru"}, {"spanish", "es"},   {"thai", "th"},        {"turkish", "tr"},
      {"ukrainian", "uk"},  {"vietnamese", "vi"}, {"chinesesimplified", "cn"}, {"chinesetraditional", "tw"}};
  const std::string name = LanguageName(systemLanguage);
  for (const Entry& e : ENTRIES) {
    if (name == e.name) return e.column;
  }
  return "en";
}

// The prefix test also covers plain "chinese", which gets this font even though its texts come
// from the English column.
LocalizingStringManager::FontKind LocalizingStringManager::FontKindOf(std::string_view systemLanguage) {
  const std::string name = LanguageName(systemLanguage);
  if (name == "japanese" || name.starts_with("chinese")) return FontKind::Japanese;
  if (name == "korean") return FontKind::Korean;
  return FontKind::Keep;
}

// The text is returned as a copy, so it may outlive the row.
std::string LocalizingStringManager::RowText(const LangRowData& row, std::string_view systemLanguage) {
  const std::string* text = row.Column(GetLanguageColumn(systemLanguage));
  if (text == nullptr || text->empty()) return row.en;
  return *text;
}

void LocalizingStringManager::OnCreate() {
  MonoSingleton::OnCreate();
  Reload();
}

void LocalizingStringManager::AddSheet(const std::vector<const LangRowData*>& rows, std::string_view systemLanguage) {
  for (const LangRowData* row : rows) dicStringByKey[row->key] = RowText(*row, systemLanguage);
}

// The order of the two AddSheet calls decides which sheet wins a shared key, since each assignment
// overwrites. The rows are pointers into common and texts, so both sheets must stay alive until
// their AddSheet call is done.
void LocalizingStringManager::Reload() {
  dicStringByKey.clear();
  const std::string language = GlobalSetting::GetSystemLanguage();
  const LangVorteCommon common = LangVorteCommon::Load(SHEET_VORTE_COMMON);
  const LangTessaloop texts = LangTessaloop::Load(SHEET_TEXT);
  std::vector<const LangRowData*> rows;
  for (const auto& r : common.dataArray) rows.push_back(&r);
  AddSheet(rows, language);
  rows.clear();
  for (const auto& r : texts.dataArray) rows.push_back(&r);
  AddSheet(rows, language);
}

std::map<std::string, std::string, std::less<>> LocalizingStringManager::LoadAgeGateTexts(
    std::string_view systemLanguage) {
  std::map<std::string, std::string, std::less<>> out;
  // The loop keeps the temporary sheet alive until it ends, because its range is a member of that
  // temporary.
  for (const AgeGateData& row : AgeGate::Load(SHEET_AGE_GATE).dataArray) out[row.key] = RowText(row, systemLanguage);
  return out;
}

std::string LocalizingStringManager::GetLangValue(std::string_view key) const {
  auto it = dicStringByKey.find(key);
  return it == dicStringByKey.end() ? std::string() : it->second;
}

void LocalizingStringManager::SetFont(engine::Text* text) const {
  if (text == nullptr) return;
  switch (FontKindOf(GlobalSetting::GetSystemLanguage())) {
    case FontKind::Japanese:
      if (FontJapanese) text->font = FontJapanese;
      break;
    case FontKind::Korean:
      if (FontKorean) text->font = FontKorean;
      break;
    case FontKind::Keep: break;
  }
}

// A missing key blanks the label here, whereas LocalizingText::Refresh leaves the label's text as
// it was.
void LocalizingStringManager::SetLangValue(engine::Text* text, std::string_view key) const {
  if (text == nullptr) return;
  SetFont(text);
  text->text = GetLangValue(key);
}

// Goes to ServerDataTable, not to this manager's map.
void UGuiExtension::SetLangValue(engine::Text* text, std::string_view key) {
  ServerDataTable::Instance().SetLangValue(text, key);
}

}  // namespace game
