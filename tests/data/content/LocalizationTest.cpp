/*
 * Exercises the path from a device language name to the text a player sees. The language picks a
 * sheet column, the sheets are merged into one key table, and labels take their text and font from
 * that. The fixture tests share the manager singleton, its key table and a static language
 * override, so a test sets whichever of these it relies on before reading. The remaining tests
 * feed literal documents to the XML parser and to the index-keyed table built on such XML,
 * covering both accepted and refused input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/content/LangSheet.h"
#include "data/content/LocalizingStringManager.h"
#include "data/content/LocalizingText.h"
#include "data/content/StringDataTable.h"
#include "data/content/XMLParser.h"
#include "data/player/PlayerStores.h"
#include "data/server/GlobalSetting.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/scene/Content.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Members are built in declaration order, so plain and secure must stay declared ahead of stores,
// which is initialised from them.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Content::SetRoot({});
    PlayerStores::Install(&stores);
  }
  void TearDown() override {
    // The override is static and outlives the fixture; left set, it would carry this test's
    // language into the next one.
    GlobalSetting::systemLanguageOverride.reset();
    // The installed pointer refers to a member of this fixture, so it is withdrawn before that
    // member is destroyed.
    PlayerStores::Install(nullptr);
  }
  // Only English, pt and cn can be filled here. Arguments left out stay empty, which is what the
  // fallback to English is tested with.
  static LangRowData Row(std::string key, std::string en, std::string pt = "", std::string cn = "") {
    LangRowData r;
    r.key = std::move(key);
    r.en = std::move(en);
    r.pt = std::move(pt);
    r.cn = std::move(cn);
    return r;
  }

  engine::Runtime rt;
  engine::MemorySettings plain;
  MemorySecureStore secure;
  FixedPlayerStores stores{plain, secure};
};

TEST_F(LocalizationTest, TheDeviceLanguagePicksTheColumn) {
  // Spelled-out names and locale codes are both accepted, with a hyphen or underscore and with an
  // encoding suffix. The column is not always the language code: ko_KR gives kr and ja gives jp.
  // Chinese needs a script or region to be placed: zh-Hans gives cn and zh_HK gives tw, while a
  // bare "zh" falls back to en just as an empty or unknown name does.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Portuguese", "pt"},  {"pt_BR.UTF-8", "pt"}, {"de", "de"},          {"German", "de"},
      {"ko_KR.UTF-8", "kr"}, {"ja", "jp"},          {"Arabic", "ar"},      {"in_ID", "id"},
      {"ChineseSimplified", "cn"}, {"zh_CN.UTF-8", "cn"}, {"zh-Hans", "cn"},  {"ChineseTraditional", "tw"},
      {"zh_TW", "tw"},       {"zh_HK", "tw"},       {"Chinese", "en"},     {"zh", "en"},
      {"English", "en"},     {"C", "en"},           {"", "en"},            {"Klingon", "en"},
      {"sv_SE", "en"},       {"uk_UA", "uk"},       {"Vietnamese", "vi"},  {"Thai", "th"},
  };
  for (const auto& [language, column] : cases) {
    EXPECT_EQ(LocalizingStringManager::GetLanguageColumn(language), column) << language;
  }
}

TEST_F(LocalizationTest, TheSecondSheetWinsAndAnEmptyCellShowsEnglish) {
  GlobalSetting::systemLanguageOverride = "Portuguese";
  LocalizingStringManager& texts = LocalizingStringManager::Instance();
  // AddSheet merges into whatever the singleton already holds, so entries from earlier tests have
  // to go first.
  texts.dicStringByKey.clear();
  const LangRowData first[] = {Row("BOTH", "first", "primeiro"), Row("ONLY_FIRST", "alone", "sozinho"),
                               Row("REPEATED", "one", "um"), Row("REPEATED", "two", "dois")};
  const LangRowData second[] = {Row("BOTH", "second", "segundo"), Row("UNTRANSLATED", "English only")};
  // A later row replaces an earlier one with the same key, within a sheet as well as across
  // sheets: REPEATED ends as "dois" and BOTH as "segundo". The order of the AddSheet calls
  // therefore decides which sheet wins.
  texts.AddSheet({&first[0], &first[1], &first[2], &first[3]}, "Portuguese");
  texts.AddSheet({&second[0], &second[1]}, "Portuguese");
  EXPECT_EQ(texts.GetLangValue("BOTH"), "segundo");
  EXPECT_EQ(texts.GetLangValue("ONLY_FIRST"), "sozinho");
  EXPECT_EQ(texts.GetLangValue("REPEATED"), "dois");
  EXPECT_EQ(texts.GetLangValue("UNTRANSLATED"), "English only");
  EXPECT_EQ(texts.GetLangValue("NOWHERE"), "");
}

TEST_F(LocalizationTest, FontsFollowTheLanguageOnlyWhenSet) {
  LocalizingStringManager& texts = LocalizingStringManager::Instance();
  auto japanese = std::make_shared<engine::Font>("japanese.ttf");
  auto designed = std::make_shared<engine::Font>("designed.ttf");
  texts.FontJapanese = japanese;
  // With no Korean font set, the Korean case below must leave the label's own font alone.
  texts.FontKorean = nullptr;
  engine::Entity& e = engine::Entity::Create("Label");
  auto& label = e.AddComponent<engine::Text>();
  struct Case {
    const char* language;
    engine::FontPtr expected;
  };
  // Plain Chinese takes the Japanese font although its text column is English, so font choice and
  // column choice follow different rules.
  for (const Case& c : {Case{"Chinese", japanese}, Case{"zh_TW", japanese}, Case{"ja_JP", japanese},
                        Case{"Korean", designed}, Case{"French", designed}}) {
    GlobalSetting::systemLanguageOverride = c.language;
    // The label is reused, so its font is put back for each case; otherwise Korean would still
    // carry the Japanese font from the case before it.
    label.font = designed;
    texts.SetFont(&label);
    EXPECT_EQ(label.font, c.expected) << c.language;
  }
  GlobalSetting::systemLanguageOverride = "Chinese";
  texts.dicStringByKey = {{"K", "english text"}};
  texts.SetLangValue(&label, "K");
  EXPECT_EQ(label.text, "english text") << "plain Chinese reads the English column";
  // Here a missing key blanks the label, unlike the LocalizingText component, which leaves the
  // designed text in place.
  texts.SetLangValue(&label, "MISSING");
  EXPECT_EQ(label.text, "");
}

TEST_F(LocalizationTest, ALocalizingTextKeepsTheDesignedTextForAMissingKey) {
  LocalizingStringManager::Instance().dicStringByKey = {{"LOBBY_LEVELS", "Levels"}};
  engine::Entity& known = engine::Entity::Create("Known");
  known.AddComponent<engine::Text>().text = "designed";
  known.AddComponent<LocalizingText>().StringKey = "LOBBY_LEVELS";
  engine::Entity& unknown = engine::Entity::Create("Unknown");
  unknown.AddComponent<engine::Text>().text = "designed";
  unknown.AddComponent<LocalizingText>().StringKey = "NO_SUCH_KEY";
  // StringKey is assigned after AddComponent has returned, so the lookup can only succeed later;
  // one step gives the components that chance.
  rt.Step();
  EXPECT_EQ(known.GetComponent<engine::Text>()->text, "Levels");
  EXPECT_EQ(unknown.GetComponent<engine::Text>()->text, "designed");
}

TEST_F(LocalizationTest, TheShippedSheetsHaveEnglishForEveryKey) {
  const std::vector<std::string_view> sheets = {LocalizingStringManager::SHEET_VORTE_COMMON,
                                                LocalizingStringManager::SHEET_TEXT};
  std::set<std::string> keys;
  for (std::string_view path : sheets) {
    const std::string text = LoadLangSheetText(path);
    ASSERT_FALSE(text.empty()) << path;
    auto sheet = LangTessaloop::Parse(text);
    ASSERT_TRUE(sheet) << path << ": " << sheet.ErrorText();
    EXPECT_FALSE(sheet->dataArray.empty()) << path;
    for (const auto& row : sheet->dataArray) {
      // English is the fallback for an empty cell in another column, so an empty English cell
      // would leave nothing to show.
      EXPECT_FALSE(row.en.empty()) << path << " " << row.key;
      // Keys from both sheets go into one set, so the check below accepts a key from either sheet.
      // It matches exactly, odd spellings included.
      keys.insert(row.key);
    }
  }
  for (const char* key : {"POPUP_UPDATED_LEVEL_TITLE", "POPUP_UPDATED_LEVEL_DESC", "BUTTON_NO", "BUTTON_AD_VIEW",
                          "POPUP_RATING_DESC", "PURCHASE_POPUP_BTN_1", "LOBBY_LEVELS", "LOBBY_EPISODE_PREFIX",
                          "POPUP_BOOSTER_STORE_HAMMER_TITLE", "BOOSTER_GUIDE_VBOMB", "TUTORIAL_TITLE_8",
                          "TUTORIAL_DESC_1", "Popup_ResoureceDown_Des1", "Popup_ResoureceDown_Des2",
                          "POPUP_UI_NOTICE_TITLE", "POPUP_AVI_AD_DISABLED", "SHOP_BUNDLE_NAME_5"}) {
    EXPECT_TRUE(keys.contains(key)) << key;
  }
  GlobalSetting::systemLanguageOverride = "de_DE";
  // The table holds one string per key, already in the chosen language, so the override has to be
  // set before the reload.
  LocalizingStringManager::Instance().Reload();
  EXPECT_EQ(LocalizingStringManager::Instance().GetLangValue("BUTTON_NO"), "Nein");
  EXPECT_EQ(LocalizingStringManager::Instance().GetLangValue("TUTORIAL_TITLE_1"), "Swap candies");

  // The language is passed in here, so French comes back even though the override still says
  // German.
  auto age = LocalizingStringManager::LoadAgeGateTexts("fr_FR");
  EXPECT_EQ(age["TITLE"], "Quel âge as-tu ?");
  EXPECT_FALSE(age["DESC"].empty());
  EXPECT_FALSE(age["PP_BUTTON_NAME"].empty());
}

TEST_F(LocalizationTest, MalformedSheetsAreErrors) {
  // In turn: no JSON at all, a root that is not an object, a dataArray that is not an array, and a
  // row that is not an object.
  for (const char* text : {"", "[]", R"({"dataArray":{}})", R"({"dataArray":[1]})"}) {
    EXPECT_FALSE(LangVorteCommon::Parse(text)) << text;
  }
  // A missing dataArray is accepted as a sheet without rows, whereas one of the wrong type is an
  // error.
  auto empty = AgeGate::Parse(R"({"SheetName":"S"})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->dataArray.empty());
  auto lenient = AgeGate::Parse(R"({"dataArray":[{"key":"K","en":5,"fr":"oui"}]})");
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->dataArray[0].en, "") << "a cell that is no text reads empty";
  EXPECT_EQ(lenient->dataArray[0].Fr(), "oui");
}

TEST(StringDataTable, ReadsRowsInTheChosenLanguage) {
  // The rows cover a named entity, a numeric reference (33 is "!"), CDATA whose markup must
  // survive as text, an attribute on a value element, and index 1 used twice.
  const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- texts -->
<table>
  <StrIndex><Index>1</Index><en>Hello &amp; welcome</en><kr><![CDATA[<b>안녕</b>]]></kr></StrIndex>
  <StrIndex><Index>2</Index><en attr='x'>Bye&#33;</en></StrIndex>
  <StrIndex><Index>1</Index><en>later row of index 1</en></StrIndex>
</table>)";
  StringDataTable en;
  ASSERT_TRUE(en.LoadXML(xml, StringDataTable::LanguageCode::en));
  StringData row;
  // For a repeated index the first row wins, the opposite of the language sheets, where the last
  // one does.
  ASSERT_TRUE(en.LookupData("1", row));
  EXPECT_EQ(row.m_strData, "Hello & welcome");
  ASSERT_TRUE(en.LookupData("2", row));
  EXPECT_EQ(row.m_strData, "Bye!");
  EXPECT_FALSE(en.LookupData("3", row));
  StringDataTable kr;
  ASSERT_TRUE(kr.LoadXML(xml, StringDataTable::LanguageCode::kr));
  ASSERT_TRUE(kr.LookupData("1", row));
  EXPECT_EQ(row.m_strData, "<b>안녕</b>");
  // The lookup succeeds with an empty text. Since row still held the Korean string, this also
  // shows that the old value is overwritten.
  ASSERT_TRUE(kr.LookupData("2", row));
  EXPECT_EQ(row.m_strData, "") << "a row without the language's column";
}

TEST(StringDataTable, MalformedXmlIsRefused) {
  StringDataTable t;
  // Covers empty input, unclosed and mismatched tags, an unquoted attribute, an unknown entity,
  // text without an element, a run of "<" and a reference to character zero.
  for (const std::string& xml : {std::string(""), std::string("<table>"), std::string("<a></b>"),
                                 std::string("<a x=1></a>"), std::string("<a>&bogus;</a>"), std::string("text"),
                                 std::string(200, '<'), std::string("<a>&#0;</a>")}) {
    EXPECT_FALSE(t.LoadXML(xml, StringDataTable::LanguageCode::en)) << xml;
  }
  std::string deep;
  // A hundred open elements that are never closed must end in an error result, however deep the
  // nesting.
  for (int i = 0; i < 100; ++i) deep += "<a>";
  EXPECT_FALSE(XMLParser::Parse(deep + "x"));
}

TEST(XMLParser, PathsReachNodesListsAndValues) {
  auto doc = XMLParser::Parse(R"(<root id="7"><item>a</item><item>b</item></root>)");
  ASSERT_TRUE(doc) << doc.ErrorText();
  // A path alternates tag names and zero-based indexes, even for the root, and ends in @name for
  // an attribute or _text for content.
  EXPECT_EQ(doc->GetValue("root>0>@id"), "7");
  ASSERT_NE(doc->GetNodeList("root>0>item"), nullptr);
  EXPECT_EQ(doc->GetNodeList("root>0>item")->Count(), 2u);
  EXPECT_EQ(doc->GetValue("root>0>item>1>_text"), "b");
  // An index past the end reads as an empty string, while a node path with a non-numeric index
  // gives null.
  EXPECT_EQ(doc->GetValue("root>0>item>2>_text"), "");
  EXPECT_EQ(doc->GetNode("root>x"), nullptr);
}

}  // namespace
}  // namespace game
