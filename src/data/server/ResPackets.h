/*
 * Holds the reply records of the game server and the readers that fill them from parsed JSON.
 * Plain rows are declared with ENGINE_RECORD, while payloads and whole replies have a FromJson
 * overload of their own, picked by the static type of the record. A reply's reader fills the
 * common fields first, then its row lists through ReadField or its payload through ReadPayload,
 * which calls the payload's FromJson in turn. Payloads are held as optionals, so a caller has to
 * test for presence before using one.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/player/FacebookUserData.h"
#include "data/server/PacketBase.h"
#include "data/server/CollectTableRow.h"
#include "data/server/ResPacketAbTest.h"
#include "engine/codec/Json.h"

namespace game {

// One row of the version check's answer: a table's name with its version number.
struct PacketDataTableVersion {
  std::int32_t seq = 0;
  std::string table_name;
  std::int32_t table_version = 0;
};
// The macro cannot see the struct's members, so one added to a row has to be added to its list as
// well. This holds for each ENGINE_RECORD below.
ENGINE_RECORD(PacketDataTableVersion, seq, table_name, table_version)

struct PacketDataSpecCoin {
  std::int32_t coin = 0;
  std::int32_t lid = 0;
  std::int32_t mark = 0;
  float price = 0;
  float rate = 0;
  std::int32_t view = 0;
  std::int32_t secret_sale_add = 0;
  std::int32_t coin_shop_add = 0;
  std::int32_t reward_point = 0;
};
ENGINE_RECORD(PacketDataSpecCoin, coin, lid, mark, price, rate, view, secret_sale_add, coin_shop_add, reward_point)

struct PacketDataOption {
  std::string option_id;
  std::string option_value;
};
ENGINE_RECORD(PacketDataOption, option_id, option_value)

struct PacketDataSpecEvent {
  std::int32_t id = 0;
  std::string event_name;
  std::int32_t event_type = 0;
  std::int32_t start_month = 0;
  std::int32_t start_day = 0;
  std::int32_t end_month = 0;
  std::int32_t end_day = 0;
  std::string open_yn;
  std::string description;
  std::string updated_at;
};
ENGINE_RECORD(PacketDataSpecEvent, id, event_name, event_type, start_month, start_day, end_month, end_day, open_yn,
              description, updated_at)

struct PacketDataSpecEventReward {
  std::int32_t id = 0;
  std::int32_t event_type = 0;
  std::int32_t table_type = 0;
  std::int32_t item_index = 0;
  std::int32_t item_amount = 0;
  std::int32_t prob = 0;
};
ENGINE_RECORD(PacketDataSpecEventReward, id, event_type, table_type, item_index, item_amount, prob)

struct PacketDataSpecDynamicSuc {
  // The level bounds come with ten columns counted from 1; there is no suc_0, so column n is not
  // at offset n.
  std::int32_t id = 0, min_level = 0, max_level = 0;
  std::int32_t suc_1 = 0, suc_2 = 0, suc_3 = 0, suc_4 = 0, suc_5 = 0, suc_6 = 0, suc_7 = 0, suc_8 = 0, suc_9 = 0,
               suc_10 = 0;
};
ENGINE_RECORD(PacketDataSpecDynamicSuc, id, min_level, max_level, suc_1, suc_2, suc_3, suc_4, suc_5, suc_6, suc_7,
              suc_8, suc_9, suc_10)

struct PacketDataSpecDynamicTry {
  std::int32_t id = 0, min_level = 0, max_level = 0;
  // Eleven columns counted from 0, one more than the suc record has; code that walks both by
  // number has to treat try_0 apart.
  std::int32_t try_0 = 0, try_1 = 0, try_2 = 0, try_3 = 0, try_4 = 0, try_5 = 0, try_6 = 0, try_7 = 0, try_8 = 0,
               try_9 = 0, try_10 = 0;
};
ENGINE_RECORD(PacketDataSpecDynamicTry, id, min_level, max_level, try_0, try_1, try_2, try_3, try_4, try_5, try_6,
              try_7, try_8, try_9, try_10)

struct PacketDataLanguageData {
  std::string lang_key;
  std::string lang_value;
};
ENGINE_RECORD(PacketDataLanguageData, lang_key, lang_value)

struct PackageDataUserCSRewardData {
  std::int32_t nid = 0;
  std::int32_t uid = 0;
  std::string message;
  std::int32_t item_idx = 0;
  std::int32_t item_count = 0;
  std::int32_t is_read = 0;
};
ENGINE_RECORD(PackageDataUserCSRewardData, nid, uid, message, item_idx, item_count, is_read)

// One entry of the in-game item store; never on the wire.
struct PacketDataSpecItemData {
  std::int32_t iid = 0, normal_cnt = 0, normal_price = 0, mark = 0, sale_rate = 0;
  PacketDataSpecItemData() = default;
  // The sale rate comes before the mark here, the reverse of the member order. All five are plain
  // integers, so swapped arguments still compile: (1, 2, 30, 40, 5) gives sale_rate 40 and mark 5.
  PacketDataSpecItemData(std::int32_t iidValue, std::int32_t normalCnt, std::int32_t normalPrice,
                         std::int32_t saleRate, std::int32_t markValue)
      : iid(iidValue), normal_cnt(normalCnt), normal_price(normalPrice), mark(markValue), sale_rate(saleRate) {}
};

// Payloads.
struct PackageDataLevelClearRateLog : PacketDataBase {
  std::int32_t game_key = 0;
};
// The payload's `error` and `result` are read by ReadPacketDataBase; without that call `result`
// would stay empty and IsError would report an error for every reply.
[[maybe_unused]] inline void FromJson(const engine::Json& j, PackageDataLevelClearRateLog& r) {
  ReadPacketDataBase(j, r);
  engine::codec::ReadField(j, "game_key", r.game_key);
}

// Has the same members as PackageDataLevelClearRateLog and arrives under the same key, m_PLAY, but
// belongs to a different reply.
struct PacketLevelStart : PacketDataBase {
  std::int32_t game_key = 0;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, PacketLevelStart& r) {
  ReadPacketDataBase(j, r);
  engine::codec::ReadField(j, "game_key", r.game_key);
}

// The language rows sit inside the payload, next to its result, and not at the top level of the
// reply as the spec tables do.
struct PacketDataLanguage : PacketDataBase {
  std::vector<PacketDataLanguageData> mobile_lang;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, PacketDataLanguage& r) {
  ReadPacketDataBase(j, r);
  engine::codec::ReadField(j, "mobile_lang", r.mobile_lang);
}

// Carries a list of notices, each with its own item and count; the result inherited from the base
// covers the list as a whole.
struct PackageDataUserCSReward : PacketDataBase {
  std::vector<PackageDataUserCSRewardData> user_notice;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, PackageDataUserCSReward& r) {
  ReadPacketDataBase(j, r);
  engine::codec::ReadField(j, "user_notice", r.user_notice);
}

// Reads a payload member when it is an object; absent otherwise.
template <class P>
void ReadPayload(const engine::Json& j, const char* key, std::optional<P>& out) {
  // Returning early leaves `out` untouched: a fresh record keeps an empty optional, but a record
  // that is reused keeps its earlier payload.
  auto it = j.find(key);
  if (it == j.end() || !it->is_object()) return;
  // Read into a new value and then moved in whole, so members missing from this payload get their
  // defaults and not values from an earlier one.
  P payload{};
  FromJson(*it, payload);
  out = std::move(payload);
}

// Reply records. Level and map rows stay JSON objects here: their record type belongs to the
// level model, a layer above, which reads each row with its own `PacketGameLevelData` and
// `PacketGameMapData` (the member names are the wire names).
struct ResPacketCheckTableVersion : ResPacketBase {
  std::vector<PacketDataTableVersion> m_DATA_VERSION;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketCheckTableVersion& r) {
  // The cast selects the overload for the common fields. Without it the call would match this same
  // function and recurse without end; the other reply readers cast for the same reason.
  FromJson(j, static_cast<ResPacketBase&>(r));
  engine::codec::ReadField(j, "m_DATA_VERSION", r.m_DATA_VERSION);
}
// The counterpart of the reader above, for writing a version reply back out as JSON; it also
// writes originalJson, which the reader does not take back.
void ToJson(engine::Json& j, const ResPacketCheckTableVersion& r);

// The table download. A table that was not sent and one sent with no rows both leave an empty
// vector, so presentMembers has to be asked before an empty vector is taken as the new content. A
// table added here also needs its ReadField call and its name in the list inside FromJson.
struct ResPacketLoadGameTable : ResPacketBase {
  std::vector<PacketDataSpecCoin> m_SPEC_COIN;
  std::vector<engine::Json> m_SPEC_GAME;
  std::vector<engine::Json> m_SPEC_MAP;
  std::vector<PacketDataOption> m_SPEC_OPTION;
  std::vector<PacketDataSpecEvent> m_SPEC_EVENT;
  std::vector<PacketDataSpecEventReward> m_SPEC_EVENT_REWARD;
  std::vector<PacketDataSpecCollect> m_SPEC_COLLECT;
  std::vector<PacketDataSpecDynamicSuc> m_SPEC_DYNAMIC_SUC;
  std::vector<PacketDataSpecDynamicTry> m_SPEC_DYNAMIC_TRY;
  // The table members the reply carried as arrays: an absent table is not an empty one.
  std::set<std::string, std::less<>> presentMembers;
};
void FromJson(const engine::Json& j, ResPacketLoadGameTable& r);

// Has no IsError of its own: a caller tests m_PLAY for presence, then the payload's IsError.
// `error_code` belongs to the reply itself and is separate from the `error` inside the payload.
struct ResPacketLevelClearRateLog : ResPacketBase {
  std::int32_t error_code = 0;
  std::optional<PackageDataLevelClearRateLog> m_PLAY;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketLevelClearRateLog& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  engine::codec::ReadField(j, "error_code", r.error_code);
  ReadPayload(j, "m_PLAY", r.m_PLAY);
}

// Like the clear-rate reply, but without a reply-level error code; the payload's result is the one
// specific to this request.
struct ResPacketLevelStartLog : ResPacketBase {
  std::optional<PacketLevelStart> m_PLAY;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketLevelStartLog& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  ReadPayload(j, "m_PLAY", r.m_PLAY);
}

// IsError comes from IPacketBaseError, not from ResPacketBase, which has no virtual functions.
// Code holding just a ResPacketBase reference therefore cannot reach it, not even with
// dynamic_cast.
struct ResPacketLanguage : ResPacketBase, IPacketBaseError {
  std::optional<PacketDataLanguage> m_SPEC_LANG;
  // The presence test has to come first, as it keeps the second half from reading an empty
  // optional. A payload whose result is "Success" still counts as an error, because the comparison
  // is case-sensitive.
  bool IsError() const override { return !m_SPEC_LANG || m_SPEC_LANG->IsError(); }
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketLanguage& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  ReadPayload(j, "m_SPEC_LANG", r.m_SPEC_LANG);
}

// Follows the same error rule as the language reply: a missing notice payload is an error, while a
// successful payload with no notices is not.
struct ResPacketUserCSReward : ResPacketBase, IPacketBaseError {
  std::optional<PackageDataUserCSReward> m_USER_NOTICE;
  bool IsError() const override { return !m_USER_NOTICE || m_USER_NOTICE->IsError(); }
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketUserCSReward& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  ReadPayload(j, "m_USER_NOTICE", r.m_USER_NOTICE);
}

// The optional keeps a reply without a player record apart from one whose record holds only
// default values.
struct ResPacketLoadUserData : ResPacketBase {
  std::optional<FacebookUserData> f_USER_DATA;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketLoadUserData& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  ReadPayload(j, "f_USER_DATA", r.f_USER_DATA);
}

// Level rows as raw JSON. ReadPacketRows can turn them into a record type that has a default
// constructor and a FromJson.
struct ResPacketLoadGameData : ResPacketBase {
  std::vector<engine::Json> game;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketLoadGameData& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  engine::codec::ReadField(j, "game", r.game);
}

// Sub-board rows as raw JSON, under the lower-case key `map`, where the table download uses
// m_SPEC_MAP.
struct ResPacketLoadMapData : ResPacketBase {
  std::vector<engine::Json> map;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketLoadMapData& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  engine::codec::ReadField(j, "map", r.map);
}

// `mid` is text in this reply and stays "" when the server sends none.
struct ResPacketSaveGameData : ResPacketBase {
  std::string mid;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketSaveGameData& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  engine::codec::ReadField(j, "mid", r.mid);
}

// `mid` is text here, though ReqPacketSaveMapData sends it as a number, so comparing the two needs
// a conversion.
struct ResPacketSaveMapData : ResPacketBase {
  std::string mid;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketSaveMapData& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  engine::codec::ReadField(j, "mid", r.mid);
}

}  // namespace game
