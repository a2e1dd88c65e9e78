/*
 * Fills the server's tables and option fields from a download or from cache files, and answers
 * lookups on them. A download goes through SetTable, which loads the arrays it carries and keeps a
 * copy; LoadTableFromLocalFile then writes that copy to the caches, reads the remaining tables
 * from their files and drops the copy. Both routes end in the same row loaders, which replace a
 * table and record its file name. The option loader also spreads its values into fields, and some
 * loaders pass data on through ServerDataHooks. Language rows take a separate path, from a file
 * chosen by the device's language.
 */
#include "data/server/ServerDataTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "data/player/PlayerDataManager.h"
#include "data/server/GlobalSetting.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/util/Debug.h"
#include "engine/codec/Json.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// The rows of a cache file: a JSON array of records; anything else reads as no rows.
template <class Row>
std::optional<std::vector<Row>> ReadRows(const char* fileName) {
  const LocalDataManager::TableText table = LocalDataManager::ReadTable(fileName);
  // No text means no rows and no warning, and the callers then leave the table they hold as it is.
  // That differs from a file holding "[]", which gives an empty list and so clears most tables.
  if (table.text.empty()) return std::nullopt;
  auto parsed = engine::codec::ParseJson(table.text);
  if (!parsed || !parsed->is_array()) {
    Debug::LogWarning(table.origin + " is no array of rows; the table is left out");
    return std::nullopt;
  }
  std::vector<Row> rows;
  engine::codec::ReadValue(*parsed, rows);
  return rows;
}

// Writes the bare array form, which ReadRows and ReadLevelRows both accept.
template <class Row>
void WriteRows(const char* fileName, const std::vector<Row>& rows) {
  LocalDataManager::SaveFile(false, fileName, engine::codec::DumpJson(engine::codec::WriteValue(rows)));
}

std::string Trim(std::string_view s) {
  // The cast matters because isspace is undefined for negative values, which the bytes of UTF-8
  // text become where char is signed.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, so the loop below would never end.
  if (from.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Going on behind the inserted text keeps a replacement that contains the pattern from being
    // replaced again: "a" to "aa" ends after one pass over the text.
    at += to.size();
  }
}

// Independent of the locale, unlike the isspace used by Trim.
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal 32-bit integer, with the blanks and the line ends that hand-edited option rows carry
// (" 5", "5\r") and a leading '+' allowed.
bool ParseInt32(std::string_view text, std::int32_t& out) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a '-' but no '+'; "+-5" stays refused since only one sign is dropped.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used up, so "12abc" is refused, as is "2147483648", which does not fit.
  // For "12abc" the 12 has already been stored in `out`, so a caller must not use `out` after
  // false.
  return ec == std::errc{} && ptr == end;
}

}  // namespace

// True means the caller should ask now. The level must be listed for rating and not yet be among
// those asked.
bool RealTimeOptionData::AskLevelRating(std::int32_t level) {
  if (!IsEnableUserLevelRating) return false;
  if (std::find(ListRatingLevel.begin(), ListRatingLevel.end(), level) == ListRatingLevel.end()) return false;
  if (std::find(listUserRatedLevel.begin(), listUserRatedLevel.end(), level) != listUserRatedLevel.end()) {
    return false;
  }
  // Recorded before the answer is known, so a second call for the same level returns false even if
  // the player dismissed the question.
  listUserRatedLevel.push_back(level);
  return true;
}

// The order must match LangConvertFormatType, since GetLangValueParam picks the placeholders by
// position.
ServerDataTable::ServerDataTable()
    : listLangConvertFormatType{"[LEVEL]", "[POINT]", "[STAR]",      "[COUNT]",    "[EPISODE]",
                                "[STAGE]", "[NAME]",  "[USER_NAME]", "[ITEM_NAME]", "[CURRENCY]",
                                "[TIME]",  "[SALE]",  "[COIN]",      "[TOKEN]"} {}

// Compares the full name first and then the part before the first separator: "fr_FR.UTF-8" is
// lowered to "fr_fr.utf-8", cut to "fr" and gives "FR". Chinese is settled before the table of
// languages because its code depends on the later parts too.
std::string ServerDataTable::GetLangCode(std::string_view systemLanguage) {
  // Lower case without blanks or brackets, so "Chinese (Simplified)" reads as "chinesesimplified".
  std::string lower;
  for (char c : systemLanguage) {
    if (c == ' ' || c == '(' || c == ')') continue;
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  struct Entry {
    const char* name;
    const char* iso;
    const char* code;
  };
  static const Entry entries[] = {{"french", "fr", "FR"},   {"german", "de", "GE"}, {"italian", "it", "IT"},
                                  {"japanese", "ja", "JP"}, {"korean", "ko", "KR"}, {"portuguese", "pt", "PO"},
                                  {"spanish", "es", "SP"}};
  // With no separator find_first_of returns npos, which min turns into the full length, so a bare
  // "fr" is its own ISO part.
  const std::size_t cut = std::min(lower.find_first_of("_.-@"), lower.size());
  const std::string iso = lower.substr(0, cut);
  // Only the simplified written form has tables of its own; traditional Chinese and a Chinese
  // whose form is not named ("Chinese", bare "zh") are other languages and read English.
  if (lower == "chinesesimplified") return "CH";
  if (iso == "zh") {
    bool simplified = false;
    std::string_view rest = std::string_view(lower).substr(cut);
    while (!rest.empty()) {
      // Each pass starts on a separator. Dropping it first guarantees progress even when two
      // separators stand together and the part between them is empty.
      rest.remove_prefix(1);
      const std::string_view subtag = rest.substr(0, std::min(rest.find_first_of("_.-@"), rest.size()));
      rest.remove_prefix(subtag.size());
      // The script decides over the region ("zh-Hant-CN" is traditional).
      if (subtag == "hant") return "EN";
      if (subtag == "hans") return "CH";
      // Only remembered, not returned, because a script named later in the text still has to win.
      // "zh_CN" reaches the end with this set and gives "CH"; "zh_TW" does not and gives "EN".
      if (subtag == "cn" || subtag == "sg") simplified = true;
    }
    return simplified ? "CH" : "EN";
  }
  for (const Entry& e : entries) {
    // The ISO part must match as a whole, so "kok_IN" is not taken for "ko" and falls through to
    // English.
    if (lower == e.name || iso == e.iso) return e.code;
  }
  return "EN";
}

std::string ServerDataTable::GetLangCode() { return GetLangCode(GlobalSetting::GetSystemLanguage()); }

void ServerDataTable::SetOptionValue(std::string_view key, std::int32_t& field) const {
  auto it = m_dicTableOption.find(key);
  if (it == m_dicTableOption.end()) return;
  // Parsed into a local first, since ParseInt32 may leave a partial number behind on failure and
  // that must not reach the field.
  std::int32_t value = 0;
  if (ParseInt32(it->second, value)) {
    field = value;
  } else {
    Debug::LogWarning("option " + std::string(key) + " is no integer, kept: \"" + it->second + "\"");
  }
}

void ServerDataTable::SetOptionValue(std::string_view key, bool& field) const {
  auto it = m_dicTableOption.find(key);
  // Not trimmed, unlike the integers: "true" and " 1" both switch the field off. Only a missing
  // key leaves it alone.
  if (it != m_dicTableOption.end()) field = it->second == "1";
}

void ServerDataTable::SetOptionValue(std::string_view key, std::string& field) const {
  auto it = m_dicTableOption.find(key);
  if (it != m_dicTableOption.end()) field = it->second;
}

// A name is entered once, however often its table is loaded. Cache reads that go through the row
// loaders are recorded as well as downloads.
void ServerDataTable::RecordLoaded(const char* fileName) {
  if (!Loaded(fileName)) listLoadedTable.emplace_back(fileName);
}

bool ServerDataTable::Loaded(std::string_view fileName) const {
  return std::find(listLoadedTable.begin(), listLoadedTable.end(), fileName) != listLoadedTable.end();
}

void ServerDataTable::SetTable(const ResPacketLoadGameTable* res) {
  // A null reply changes nothing, and a copy still held from an earlier download stays too.
  if (res == nullptr) return;
  // Copied because the rows are needed again when LoadTableFromLocalFile writes the caches, which
  // happens after this call has returned.
  serverTable = *res;
  const ResPacketLoadGameTable& t = *serverTable;
  // Tells an absent array from an empty one. An absent array leaves its table as it was, while an
  // empty one clears it, except for the options, which ignore an empty list.
  const auto has = [&t](const char* member) { return t.presentMembers.contains(member); };
  if (has("m_SPEC_COIN")) LoadTableSpecCoin(t.m_SPEC_COIN);
  // The options come before the events, so the loadEventOptions hook runs before loadSeasonEvent
  // and loadSeasonEventReward.
  if (has("m_SPEC_OPTION")) LoadTableSpecOption(t.m_SPEC_OPTION);
  if (has("m_SPEC_GAME")) LoadTableSpecGameLevelData(t.m_SPEC_GAME);
  if (has("m_SPEC_EVENT")) LoadTableSpecEvent(t.m_SPEC_EVENT);
  if (has("m_SPEC_EVENT_REWARD")) LoadTableSpecEventReward(t.m_SPEC_EVENT_REWARD);
  if (has("m_SPEC_MAP")) LoadTableSpecGameMapData(t.m_SPEC_MAP);
  if (has("m_SPEC_COLLECT")) LoadTableSpecCollect(t.m_SPEC_COLLECT);
  if (has("m_SPEC_DYNAMIC_SUC")) LoadTableSpecDynamicSuc(t.m_SPEC_DYNAMIC_SUC);
  if (has("m_SPEC_DYNAMIC_TRY")) LoadTableSpecDynamicTry(t.m_SPEC_DYNAMIC_TRY);
}

void ServerDataTable::LoadTableFromLocalFile() {
  // Points into `serverTable`, so the reset at the end has to stay behind the last use of `res`.
  const ResPacketLoadGameTable* res = serverTable ? &*serverTable : nullptr;
  // Only what the reply itself carried is written. The loaded-table list also holds tables read
  // from their cache files (the player data's start may run between the version check and the
  // download), and writing the reply's absent arrays for those would wipe their cache files.
  const auto fromServer = [res](const char* member) { return res != nullptr && res->presentMembers.contains(member); };

  if (fromServer("m_SPEC_COIN")) {
    // A table from the reply is only written here, because SetTable has already put it in memory.
    // Loading it again would also run its hooks a second time where it has them.
    WriteRows(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN, res->m_SPEC_COIN);
  } else if (auto rows = ReadRows<PacketDataSpecCoin>(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN)) {
    LoadTableSpecCoin(*rows);
  }
  // An empty option array is no table (SetTable took nothing from it), so the cache keeps its own.
  if (fromServer("m_SPEC_OPTION") && !res->m_SPEC_OPTION.empty()) {
    WriteRows(LocalDataManager::FILE_NAME_TABLE_OPTION, res->m_SPEC_OPTION);
  } else {
    // Also taken when the reply carried an empty option array. The stored options are then read
    // back and applied.
    LoadTableSpecOption();
  }
  if (fromServer("m_SPEC_COLLECT")) {
    WriteRows(LocalDataManager::FILE_NAME_COLLECT_DATA, res->m_SPEC_COLLECT);
  } else {
    LoadTableSpecCollect();
  }
  if (fromServer("m_SPEC_DYNAMIC_SUC")) {
    WriteRows(LocalDataManager::FILE_NAME_DYNAMIC_SUC, res->m_SPEC_DYNAMIC_SUC);
  } else {
    LoadTableSpecDynamicSuc();
  }
  if (fromServer("m_SPEC_DYNAMIC_TRY")) {
    WriteRows(LocalDataManager::FILE_NAME_DYNAMIC_TRY, res->m_SPEC_DYNAMIC_TRY);
  } else {
    LoadTableSpecDynamicTry();
  }
  if (fromServer("m_SPEC_EVENT")) {
    WriteRows(LocalDataManager::FILE_NAME_TABLE_EVENT, res->m_SPEC_EVENT);
  } else {
    LoadTableSpecEvent();
  }
  if (fromServer("m_SPEC_EVENT_REWARD")) {
    WriteRows(LocalDataManager::FILE_NAME_TABLE_EVENT_REWARD, res->m_SPEC_EVENT_REWARD);
  } else {
    LoadTableSpecEventReward();
  }
  // Level and sub-board rows were already written to their files when a download brought them, and
  // the recorded name shows that. Reading the file does not record the name, so a later pass
  // without a download reads it again. A name left from an earlier pass would suppress the read,
  // which is why InitTable comes first.
  if (!Loaded(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA)) LoadGameLevelDataFromLocalFile();
  if (!Loaded(LocalDataManager::FILE_NAME_TABLE_MAP_DATA)) LoadGameMapDataFromLocalFile();
  // Without this the next pass would take the old reply for a new one and write it over the caches
  // instead of reading them.
  serverTable.reset();
}

void ServerDataTable::LoadTableSpecCoin(const std::vector<PacketDataSpecCoin>& rows) {
  m_dicTableCoin.clear();
  // For a repeated `lid` the last row wins in the map, while the list below keeps both rows.
  for (const auto& row : rows) m_dicTableCoin[row.lid] = row;
  listTableCoin = rows;
  RecordLoaded(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN);
}

void ServerDataTable::LoadTableSpecOption() {
  if (auto rows = ReadRows<PacketDataOption>(LocalDataManager::FILE_NAME_TABLE_OPTION)) LoadTableSpecOption(*rows);
}

void ServerDataTable::LoadTableSpecOption(const std::vector<PacketDataOption>& rows) {
  // Returns before anything is cleared, so the options held, their fields and the parsed push list
  // all survive an empty table.
  if (rows.empty()) return;
  // Keys missing from the new rows vanish from the map, but the fields they once set keep their
  // last value, because ReadOptions writes only for keys that are present.
  m_dicTableOption.clear();
  // The push list is derived from the options, so it is dropped here and IsEnableLocalPush parses
  // the new text on its next call.
  listEnabledLocalPushIndex.reset();
  for (const auto& row : rows) m_dicTableOption[row.option_id] = row.option_value;
  RecordLoaded(LocalDataManager::FILE_NAME_TABLE_OPTION);
  ReadOptions();
}

void ServerDataTable::ReadOptions() {
  // A static member, so IsLockedLevel and GetLimitLevel follow the new limit at once.
  SetOptionValue("MAX_LEVEL", MAX_LEVEL);
  SetOptionValue("SESSION_TIME_MINUTE", SessionTimeMinute);
  SetOptionValue("CP_ENABLE", EnableBrenvoltCrossPromotion);
  for (std::size_t k = 0; k < TutorialOpenLevel.size(); ++k) {
    // The keys count from 1 and the array from 0: "TUTORIAL_LV_1" fills position 0 and
    // "TUTORIAL_LV_8" position 7.
    SetOptionValue("TUTORIAL_LV_" + std::to_string(k + 1), TutorialOpenLevel[k]);
  }
  SetOptionValue("AD_REWARD_SPIN_ONOFF", AD_REWARD_SPIN_ONOFF);
  SetOptionValue("AD_REWARD_COINSHOP_ONOFF", AD_REWARD_COINSHOP_ONOFF);
  SetOptionValue("AD_REWARD_FAILPOPUPFREEMOVE_ONOFF", AD_REWARD_FAILPOPUPFREEMOVE_ONOFF);
  SetOptionValue("AD_REWARD_INGAMEITEM_ONOFF", AD_REWARD_INGAMEITEM_ONOFF);
  SetOptionValue("AD_REWARD_GAMESTARTBOOSTER_ONOFF", AD_REWARD_GAMESTARTBOOSTER_ONOFF);
  SetOptionValue("ABTEST_ON", ABTEST_ON);
  SetOptionValue("ABTEST_NAME", ABTEST_NAME);
  SetOptionValue("AD_REWARD_LEVEL", AD_REWARD_LEVEL);
  SetOptionValue("BLOCK_COLLECT_STARTTIME", BLOCK_COLLECT_STARTTIME);
  SetOptionValue("BLOCK_COLLECT_DATE", BLOCK_COLLECT_DATE);
  SetOptionValue("BLOCK_COLLECT_NEXT_DATE", BLOCK_COLLECT_NEXT_DATE);
  SetOptionValue("BLOCK_COLLECT_ONOFF", BLOCK_COLLECT_ONOFF);
  SetOptionValue("AD_INT_COUNT_ANDROID", InterstitalGameClearCount);
  SetOptionValue("AD_INT_TIME_ANDROID", InterstitialGamePlayTime);
  SetOptionValue("AD_REWARD_GAME_LEVEL", AD_REWARD_GAME_LEVEL);
  SetOptionValue("INGAME_BANNER", IngameBanner);

  // Gets the complete option map, but runs before the fields below are read. A hook that needs one
  // of those, such as AD_INT_START_LEVEL, has to take it from the map, as the field still has its
  // earlier value.
  if (const auto& hook = ServerDataHooks::Get().loadEventOptions) hook(m_dicTableOption);

  SetOptionValue("AD_INT_START_LEVEL", AD_INT_START_LEVEL);
  SetOptionValue("StarterPackView", StarterPackView);
  SetOptionValue("StarterPackDurationTime", StarterPackDurationTime);
  SetOptionValue("SpecialOfferView", SpecialOfferView);
  SetOptionValue("StarterPackNextTime", StarterPackNextTime);
  SetOptionValue("StarterPackViewLevel", StarterPackViewLevel);
  SetOptionValue("HALLOWEEN_AUTO_POPUP", HalloweenAutoPopup);
  SetOptionValue("MREC_VIEW", Mrec_view);
  SetOptionValue("LIVE_OPS_PROGRESS_STARTDATETIME", LIVE_OPS_PROGRESS_STARTDATETIME);
  SetOptionValue("LIVE_OPS_PROGRESS_ENDDATETIME", LIVE_OPS_PROGRESS_ENDDATETIME);
  SetOptionValue("LIVE_OPS_ONOFF", LIVE_OPS_ONOFF);

  // Last, so the daily bonus table is handed an object whose option map and fields are both up to
  // date.
  dailyBonusTable.SetTableFromOptionTable(*this);
}

void ServerDataTable::LoadTableSpecGameLevelData(const std::vector<engine::Json>& rows) {
  // Set before the hook runs, so a receiver that asks for the count sees the one belonging to
  // these rows.
  levelRowCount = rows.size();
  if (const auto& hook = ServerDataHooks::Get().receiveServerGameData) hook(rows);
  // Written at once, unlike the other tables, since the rows are not kept as a table here. With no
  // hook set they are still counted and cached.
  WriteRows(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, rows);
  RecordLoaded(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA);
}

void ServerDataTable::LoadTableSpecGameMapData(const std::vector<engine::Json>& rows) {
  if (const auto& hook = ServerDataHooks::Get().receiveServerMapData) hook(rows);
  WriteRows(LocalDataManager::FILE_NAME_TABLE_MAP_DATA, rows);
  RecordLoaded(LocalDataManager::FILE_NAME_TABLE_MAP_DATA);
}

// When the file gives no rows, the events held stay and the hook is not called.
void ServerDataTable::LoadTableSpecEvent() {
  if (auto rows = ReadRows<PacketDataSpecEvent>(LocalDataManager::FILE_NAME_TABLE_EVENT)) LoadTableSpecEvent(*rows);
}

void ServerDataTable::LoadTableSpecEventReward() {
  if (auto rows = ReadRows<PacketDataSpecEventReward>(LocalDataManager::FILE_NAME_TABLE_EVENT_REWARD)) {
    LoadTableSpecEventReward(*rows);
  }
}

void ServerDataTable::LoadTableSpecCollect() {
  if (auto rows = ReadRows<PacketDataSpecCollect>(LocalDataManager::FILE_NAME_COLLECT_DATA)) {
    LoadTableSpecCollect(*rows);
  } else {
    // Without a readable file the collect rows held stay, but the player's collect order may have
    // changed, so the current selection is built again from them.
    LoadTableCollectIdx(PlayerDataManager::Instance().GetCollectOrder());
  }
}

void ServerDataTable::LoadTableSpecDynamicSuc() {
  if (auto rows = ReadRows<PacketDataSpecDynamicSuc>(LocalDataManager::FILE_NAME_DYNAMIC_SUC)) {
    LoadTableSpecDynamicSuc(*rows);
  }
}

void ServerDataTable::LoadTableSpecDynamicTry() {
  if (auto rows = ReadRows<PacketDataSpecDynamicTry>(LocalDataManager::FILE_NAME_DYNAMIC_TRY)) {
    LoadTableSpecDynamicTry(*rows);
  }
}

void ServerDataTable::LoadTableSpecEvent(const std::vector<PacketDataSpecEvent>& rows) {
  m_dicTableEvent.clear();
  // A repeated `id` keeps its last row here, while the hook below receives the rows unreduced and
  // in their given order.
  for (const auto& row : rows) m_dicTableEvent[row.id] = row;
  RecordLoaded(LocalDataManager::FILE_NAME_TABLE_EVENT);
  // Called after the map is filled, so a receiver may look events up in it. The reward loader
  // keeps the same order.
  if (const auto& hook = ServerDataHooks::Get().loadSeasonEvent) hook(rows);
}

void ServerDataTable::LoadTableSpecEventReward(const std::vector<PacketDataSpecEventReward>& rows) {
  m_dicTableEventReward.clear();
  for (const auto& row : rows) m_dicTableEventReward[row.id] = row;
  RecordLoaded(LocalDataManager::FILE_NAME_TABLE_EVENT_REWARD);
  if (const auto& hook = ServerDataHooks::Get().loadSeasonEventReward) hook(rows);
}

void ServerDataTable::LoadTableSpecCollect(const std::vector<PacketDataSpecCollect>& rows) {
  m_dicTableCollectData.clear();
  for (const auto& row : rows) m_dicTableCollectData[row.id] = row;
  RecordLoaded(LocalDataManager::FILE_NAME_COLLECT_DATA);
  // From the rows just taken, not from the cache file, which still holds the previous table
  // until this pass writes it.
  LoadTableCollectIdx(PlayerDataManager::Instance().GetCollectOrder());
}

// No hook follows for this table or the next one; their rows are only stored in the maps.
void ServerDataTable::LoadTableSpecDynamicSuc(const std::vector<PacketDataSpecDynamicSuc>& rows) {
  m_dicTableDynamicSuc.clear();
  for (const auto& row : rows) m_dicTableDynamicSuc[row.id] = row;
  RecordLoaded(LocalDataManager::FILE_NAME_DYNAMIC_SUC);
}

void ServerDataTable::LoadTableSpecDynamicTry(const std::vector<PacketDataSpecDynamicTry>& rows) {
  m_dicTableDynamicTry.clear();
  for (const auto& row : rows) m_dicTableDynamicTry[row.id] = row;
  RecordLoaded(LocalDataManager::FILE_NAME_DYNAMIC_TRY);
}

namespace {

// The rows of a level or sub-board cache file, in either of its two forms: the reply object
// with its `member` array, or the bare array of rows. None when the file (and its built-in copy)
// has no content, or its text holds no table of rows (reported, naming the file it came from).
struct LevelRows {
  // Separates a file without content from one whose text could not be used. The loaders below
  // return it when there are no rows.
  bool hadText = false;
  std::optional<std::vector<engine::Json>> rows;
};
// One body serves both tables: `member` is the JSON key that marks a reply object, and `rowsOf`
// selects the field of `Reply` that receives its rows.
template <class Reply>
LevelRows ReadLevelRows(const char* fileName, const char* member, std::vector<engine::Json> Reply::*rowsOf) {
  const LocalDataManager::TableText table = LocalDataManager::ReadTable(fileName);
  const std::string& text = table.text;
  LevelRows out;
  if (text.empty()) {
    Debug::LogError(table.origin + " is missing or empty");
    return out;
  }
  out.hadText = true;
  // For "game" this is {"game" with nothing in between. An object counts as a reply only if its
  // text starts exactly so; one with a blank after the brace or another key in front is reported
  // as holding no table.
  const std::string prefix = std::string("{\"") + member + "\"";
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed) {
    Debug::LogError(table.origin + " is unreadable: " + parsed.ErrorText());
  } else if (text.size() > 10 && text.starts_with(prefix) && parsed->is_object()) {
    Reply reply;
    FromJson(*parsed, reply);
    out.rows = std::move(reply.*rowsOf);
  } else if (parsed->is_array()) {
    // Created before reading, so an empty array gives a list of zero rows rather than no list, and
    // the loaders then pass that empty list on.
    out.rows.emplace();
    engine::codec::ReadValue(*parsed, *out.rows);
  } else {
    Debug::LogError(table.origin + " holds no table of rows");
  }
  return out;
}

}  // namespace

bool ServerDataTable::LoadGameLevelDataFromLocalFile() {
  LevelRows read = ReadLevelRows(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, "game", &ResPacketLoadGameData::game);
  // Text that cannot be used still returns true, so the result says that the file had content, not
  // that rows were loaded. `levelRowCount` keeps its earlier value in that case.
  if (!read.rows) return read.hadText;
  levelRowCount = read.rows->size();
  if (const auto& hook = ServerDataHooks::Get().receiveServerGameData) hook(*read.rows);
  return true;
}

bool ServerDataTable::LoadGameMapDataFromLocalFile() {
  LevelRows read = ReadLevelRows(LocalDataManager::FILE_NAME_TABLE_MAP_DATA, "map", &ResPacketLoadMapData::map);
  // Returns the same way as the level loader, but keeps no row count.
  if (!read.rows) return read.hadText;
  if (const auto& hook = ServerDataHooks::Get().receiveServerMapData) hook(*read.rows);
  return true;
}

void ServerDataTable::LoadTableCollectIdx(std::int32_t idx) {
  m_dicTableCurrentCollectData.clear();
  for (const auto& [id, row] : m_dicTableCollectData) {
    // The rows are visited by rising `id`, so the highest one wins a shared `block_order`. If rows
    // 3 and 7 both match `idx` and have block order 1, GetTableSpecCollect(1) finds row 7.
    if (row.event_type == idx) m_dicTableCurrentCollectData[row.block_order] = row;
  }
}

// The pointer leads into the current selection, which LoadTableCollectIdx clears, so it must not
// be kept across a table load or a change of cycle.
const PacketDataSpecCollect* ServerDataTable::GetTableSpecCollect(std::int32_t blockOrder) const {
  auto it = m_dicTableCurrentCollectData.find(blockOrder);
  return it == m_dicTableCurrentCollectData.end() ? nullptr : &it->second;
}

std::int32_t ServerDataTable::GetTutorialIndex(std::int32_t level) const {
  for (std::size_t k = 0; k < TutorialOpenLevel.size(); ++k) {
    // Positions with no option hold 0. With levels 3 and 7 set and the rest at 0, level 7 gives 1,
    // level 5 gives -1 and level 0 gives 2.
    if (TutorialOpenLevel[k] == level) return static_cast<std::int32_t>(k);
  }
  return -1;
}

// Parses the comma-separated option on the first call and keeps the list. Without the option the
// list is empty and no index is enabled; that empty list is kept as well, so the option is not
// looked up again.
bool ServerDataTable::IsEnableLocalPush(std::int32_t index) {
  if (!listEnabledLocalPushIndex) {
    std::vector<std::int32_t> list;
    auto it = m_dicTableOption.find("LOCAL_PUSH_ENABLE_INDEX");
    if (it != m_dicTableOption.end()) {
      std::string_view rest = it->second;
      while (true) {
        const auto comma = rest.find(',');
        std::int32_t value = 0;
        // A piece that is no integer counts as 0, so "1, 3,,x" gives 1, 3, 0, 0, and an option
        // with empty text gives a single 0. The reset is needed because a piece like "3x" leaves 3
        // in `value`.
        if (!ParseInt32(Trim(rest.substr(0, comma)), value)) value = 0;
        list.push_back(value);
        // Must come before the prefix is removed: npos + 1 wraps to 0, nothing would be cut off
        // and the loop would not end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    }
    listEnabledLocalPushIndex = std::move(list);
  }
  return std::find(listEnabledLocalPushIndex->begin(), listEnabledLocalPushIndex->end(), index) !=
         listEnabledLocalPushIndex->end();
}

// The inverse of GetBoosterTypeFromServerItemIndex, so a pair added to one switch belongs in the
// other too. Types without an item give 0, which that method turns into NONE.
std::int32_t ServerDataTable::GetBoosterItemIndex(BoosterType boosterType) {
  switch (boosterType) {
    case BoosterType::Hammer: return 7;
    case BoosterType::CandyPack: return 8;
    case BoosterType::HBomb: return 17;
    case BoosterType::VBomb: return 18;
    case BoosterType::PrePlusMove: return 19;
    case BoosterType::PreHBomb: return 20;
    case BoosterType::PreSimpleBomb: return 21;
    default: return 0;
  }
}

BoosterType ServerDataTable::GetBoosterTypeFromServerItemIndex(std::int32_t itemIndex) {
  switch (itemIndex) {
    case 7: return BoosterType::Hammer;
    case 8: return BoosterType::CandyPack;
    case 17: return BoosterType::HBomb;
    case 18: return BoosterType::VBomb;
    case 19: return BoosterType::PrePlusMove;
    case 20: return BoosterType::PreHBomb;
    case 21: return BoosterType::PreSimpleBomb;
    default: return BoosterType::NONE;
  }
}

void ServerDataTable::LoadLangTable(const std::vector<PacketDataLanguageData>& rows) {
  m_dicTableLang.clear();
  for (const auto& row : rows) {
    if (row.lang_key.empty()) continue;
    // try_emplace leaves an existing entry alone, so the first row of a key wins, the reverse of
    // the other tables, where assignment lets the last one win.
    m_dicTableLang.try_emplace(row.lang_key, row);
  }
}

void ServerDataTable::LoadLangTableFromLocalFile() {
  std::string text = LocalDataManager::GetFileContents("Lang" + GetLangCode() + ".txt", false);
  // English steps in only when the first file gives no text. A file with text that is no array
  // ends in the warning below, and the language table held stays.
  if (text.empty()) text = LocalDataManager::GetFileContents("LangEN.txt", false);
  if (text.empty()) return;
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed || !parsed->is_array()) {
    Debug::LogWarning("language table cache file is no array of rows");
    return;
  }
  std::vector<PacketDataLanguageData> rows;
  engine::codec::ReadValue(*parsed, rows);
  LoadLangTable(rows);
}

std::string ServerDataTable::GetLangValue(std::string_view key) const {
  auto it = m_dicTableLang.find(key);
  if (it == m_dicTableLang.end()) return "";
  // Trimmed before the escapes are turned, so a written backslash-n at either end survives as a
  // line break while plain blanks there are dropped.
  std::string value = Trim(it->second.lang_value);
  ReplaceAll(value, "\\n", "\n");
  return value;
}

void ServerDataTable::SetLangValue(engine::Text* text, std::string_view key) const {
  if (text == nullptr) return;
  SetFont(text);
  // A missing key empties the label instead of leaving its old text.
  text->text = GetLangValue(key);
}

// Works through the pairs in order on the same text, so a value put in early is searched for later
// placeholders: with "[NAME]" replaced by "[COIN]" and then "[COIN]" by "5", the result shows 5.
std::string ServerDataTable::ReplacePlaceholders(std::string text,
                                                 const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [placeholder, value] : values) {
    if (text.find(placeholder) != std::string::npos) ReplaceAll(text, placeholder, value);
  }
  return text;
}

std::string ServerDataTable::GetLangValueParam(std::string_view key, std::int32_t level, std::int32_t point,
                                               std::int32_t star, std::int32_t count, std::int32_t episode,
                                               std::int32_t stage, std::string_view name, std::string_view user_name,
                                               std::string_view item_name, std::string_view time, std::int32_t sale,
                                               std::int32_t coin, std::int32_t token) const {
  std::string text = GetLangValue(key);
  // A missing or blank text has no placeholders, so building the list of values is skipped.
  if (text.empty()) return text;
  // The indices below are the positions in LangConvertFormatType. An argument the caller leaves
  // out still replaces its placeholder, so "[STAR]" shows "0" and "[NAME]" disappears.
  const auto& p = listLangConvertFormatType;
  // "[CURRENCY]" has no value and stays in the text.
  return ReplacePlaceholders(std::move(text), {{p[0], std::to_string(level)},
                                               {p[1], std::to_string(point)},
                                               {p[2], std::to_string(star)},
                                               {p[3], std::to_string(count)},
                                               {p[4], std::to_string(episode)},
                                               {p[5], std::to_string(stage)},
                                               {p[6], std::string(name)},
                                               {p[7], std::string(user_name)},
                                               {p[8], std::string(item_name)},
                                               {p[10], std::string(time)},
                                               {p[11], std::to_string(sale)},
                                               {p[12], std::to_string(coin)},
                                               {p[13], std::to_string(token)}});
}

void ServerDataTable::SetLangValueParam(engine::Text* text, std::string_view key, std::int32_t level,
                                        std::int32_t point, std::int32_t star, std::int32_t count,
                                        std::int32_t episode, std::int32_t stage, std::string_view name,
                                        std::string_view user_name, std::string_view item_name, std::string_view time,
                                        std::int32_t sale, std::int32_t coin, std::int32_t token) const {
  // Checked before the text is built, so a caller may pass a label that does not exist.
  if (text == nullptr) return;
  SetFont(text);
  text->text = GetLangValueParam(key, level, point, star, count, episode, stage, name, user_name, item_name, time,
                                 sale, coin, token);
}

}  // namespace game
