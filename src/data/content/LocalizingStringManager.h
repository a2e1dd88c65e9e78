#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/content/LangSheet.h"
#include "data/util/MonoSingleton.h"
#include "engine/render/Font.h"

namespace engine {
class Text;
}

namespace game {

// The game's built-in texts: two shipped sheets merged, when the manager wakes, into one map from
// key to the text in the device's language. A key in both sheets takes the second sheet's text;
// a repeated key within a sheet takes its last row.
class LocalizingStringManager : public MonoSingleton<LocalizingStringManager> {
 public:
  static constexpr std::string_view SHEET_VORTE_COMMON = "Table/LocalizingVorteCommonTextData";
  static constexpr std::string_view SHEET_TEXT = "Table/LocalizingTextData";
  static constexpr std::string_view SHEET_AGE_GATE = "Table/LangAgeGate";

  // Set on the manager's object; any may be absent. FontDefault is used by no operation.
  engine::FontPtr FontDefault;
  engine::FontPtr FontJapanese;
  engine::FontPtr FontKorean;

  std::map<std::string, std::string, std::less<>> dicStringByKey;

  void OnCreate() override;

  // "" for a key in neither sheet.
  std::string GetLangValue(std::string_view key) const;
  // The language's font, then the key's text (empty for a missing key).
  void SetLangValue(engine::Text* text, std::string_view key) const;
  // Japanese and every Chinese get FontJapanese, Korean FontKorean, when that font is set;
  // otherwise the label keeps its font.
  void SetFont(engine::Text* text) const;

  // Adds a sheet's rows to the map in the given language.
  void AddSheet(const std::vector<const LangRowData*>& rows, std::string_view systemLanguage);
  // Empties the map and loads both shipped sheets in the device's language.
  void Reload();

  // The sheet column of a device language: a language's name ("Portuguese",
  // "ChineseTraditional") or a locale ("pt_BR.UTF-8", "zh_TW", "zh-Hant"). Plain Chinese and every
  // language without a column read English.
  static std::string_view GetLanguageColumn(std::string_view systemLanguage);
  // A row's text in the language. An empty cell reads the English text, so a text not yet
  // translated shows in English rather than as an empty label.
  static std::string RowText(const LangRowData& row, std::string_view systemLanguage);
  // The age-gate popup's own texts ("TITLE", "DESC", "PP_BUTTON_NAME") in the language.
  static std::map<std::string, std::string, std::less<>> LoadAgeGateTexts(std::string_view systemLanguage);

  enum class FontKind { Keep, Japanese, Korean };
  static FontKind FontKindOf(std::string_view systemLanguage);
};

// The server-language table's entry for UI texts.
struct UGuiExtension {
  static void SetLangValue(engine::Text* text, std::string_view key);
};

}  // namespace game
