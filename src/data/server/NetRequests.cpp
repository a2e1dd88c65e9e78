/*
 * Turns the game's calls into server commands. A request fills a record, or takes one the caller
 * filled, and gives it to Push with a path and a factory kind; Push builds the command and hands
 * it to NetworkManager. Nothing here waits: a reply arrives later through the callback, and the
 * functions that pass nullptr drop it. The records are held by shared_ptr, so they can outlive the
 * call that made them. Logs and player queries go as forms, player saves as JSON, and game and map
 * data through the map tool factory.
 */
#include "data/server/NetRequests.h"

#include <cmath>
#include <utility>

#include "data/player/PlayerDataManager.h"
#include "data/util/Utils.h"

namespace game {

// Shares its path with Request below; the 1 and the empty list set it apart from the 0 and the
// list of wanted tables there.
void NetRequestLoadGameTable::RequestCheckTableVersion(Callback<ResPacketCheckTableVersion> callback) {
  Push(Factory::Form, SUB_URL, std::make_shared<ReqPacketLoadGameTable>(1, ""), std::move(callback));
}

void NetRequestLoadGameTable::Request(Callback<ResPacketLoadGameTable> callback, std::string tableInfoListValue) {
  Push(Factory::Form, SUB_URL, std::make_shared<ReqPacketLoadGameTable>(0, std::move(tableInfoListValue)),
       std::move(callback));
}

void NetRequestLevelClearRateLog::RequestLevelStart(std::int32_t gid, std::string freeBooster, std::int32_t moveCount,
                                                    std::int32_t mapVersion,
                                                    Callback<ResPacketLevelClearRateLog> callback) {
  auto req = std::make_shared<ReqPacketLevelClearRateLog>();
  req->gid = gid;
  req->free_booster_list = std::move(freeBooster);
  req->move_count = moveCount;
  req->version = mapVersion;
  Push(Factory::Form, SUB_URL_START, std::move(req), std::move(callback));
}

void NetRequestLevelClearRateLog::RequestLevelClear(std::int32_t gid, std::int32_t, std::int32_t gamekey, bool isClear,
                                                    bool isPay, std::string ingaBooster, std::int32_t leftMove,
                                                    const std::array<std::string, 4>& goalName,
                                                    const std::array<std::int32_t, 4>& goalLeft,
                                                    std::int32_t continueCnt) {
  if (gamekey == -1) return;
  auto req = std::make_shared<ReqPacketLevelCompleteRateLog>();
  req->gid = gid;
  req->game_key = gamekey;
  req->is_clear = isClear ? 1 : 0;
  req->is_pay = isPay ? 1 : 0;
  req->ingame_booster_list = std::move(ingaBooster);
  req->left_move_count = leftMove;
  req->is_continue = continueCnt;
  // After a win the eight goal fields keep the record's defaults. After a loss the two arrays are
  // read by index, so goalName[0] and goalLeft[0] must describe the same goal: both go to the
  // fields ending in _1.
  if (!isClear) {
    req->left_goal_type_1 = goalName[0];
    req->left_goal_type_2 = goalName[1];
    req->left_goal_type_3 = goalName[2];
    req->left_goal_type_4 = goalName[3];
    req->left_goal_count_1 = goalLeft[0];
    req->left_goal_count_2 = goalLeft[1];
    req->left_goal_count_3 = goalLeft[2];
    req->left_goal_count_4 = goalLeft[3];
  }
  // The reply type must be named here, because nullptr gives the compiler no callback to deduce it
  // from. Push then leaves the command's handler empty.
  Push<ResPacketBase>(Factory::Form, SUB_URL_END, std::move(req), nullptr);
}

void NetRequestResume::Request() {
  Push<ResPacketBase>(Factory::Form, SUB_URL, std::make_shared<ReqPacketBase>(), nullptr);
}

void NetRequestUserCSReward::Request(Callback<ResPacketUserCSReward> callback) {
  Push(Factory::Form, SUB_URL, std::make_shared<ReqPacketBase>(), std::move(callback));
}

void NetRequestUserCSReward::RequestRewarded(std::int32_t nid) {
  auto req = std::make_shared<ReqPackageUserCSRewarded>();
  req->nid = std::to_string(nid);
  Push<ResPacketBase>(Factory::Form, SUB_URL_READ, std::move(req), nullptr);
}

void NetRequestLoadUserData::Request(Callback<ResPacketLoadUserData> callback) {
  Push(Factory::Form, SUB_URL, std::make_shared<ReqPacketBase>(), std::move(callback));
}

void NetRequestSaveUserData::Request(FacebookUserData userData, Callback<ResPacketBase> callback) {
  Push(Factory::Json, SUB_URL, std::make_shared<ReqPacketSaveUserData>(std::move(userData)), std::move(callback));
}

// Copies the player's state into a flat record at the moment of the call. Flags become 1 or 0 and
// money becomes cents: a PayTotalDollar of 4.5 gives a pay_total of 450.
FacebookUserData ReqPacketSaveUserData::FromPlayer(const PlayerDataManager& player) {
  FacebookUserData d;
  d.gid = player.CurrentLevelNo;
  d.coin = player.Coin();
  d.all_clear_level = player.AllLevelCleared ? 1 : 0;
  d.first_play = 0;
  d.pay_count = player.PayCount;
  // Cents, truncated toward zero.
  d.pay_total = static_cast<std::int32_t>(std::trunc(static_cast<double>(player.PayTotalDollar) * 100.0));
  d.pay_double_shop = player.EnabledDoubleShopCoin ? 1 : 0;
  d.step_package_index = player.StepPackageIndex;
  d.count_fail_streak = player.lastLevelStreakFailCount;
  // The record has eight separate fields instead of an array, so this table gives them an index:
  // BoosterCount[2] lands in booster_3. Its order must follow the field numbers, and the loop
  // below needs BoosterCount to hold at most 8 entries.
  std::int32_t* boosters[] = {&d.booster_1, &d.booster_2, &d.booster_3, &d.booster_4,
                              &d.booster_5, &d.booster_6, &d.booster_7, &d.booster_8};
  for (size_t i = 0; i < player.BoosterCount.size(); ++i) *boosters[i] = player.BoosterCount[i];
  d.last_daily_bonus = Utils::ConvertToTimestamp(player.lastRecvDailyBonusDateTime);
  // With no extra values etc_1 keeps its default; otherwise the whole map travels in it as the
  // text of one JSON object.
  if (!player.dicSyncToServerEtc.empty()) {
    engine::Json etc = engine::Json::object();
    for (const auto& [key, value] : player.dicSyncToServerEtc) etc[key] = value;
    d.etc_1 = etc.dump();
  }
  return d;
}

void NetRequestSaveUserData::Request(Callback<ResPacketBase> callback) {
  Push(Factory::Json, SUB_URL, std::make_shared<ReqPacketSaveUserData>(PlayerDataManager::Instance()), std::move(callback));
}

void NetRequestLanguage::Request(std::string langCode, Callback<ResPacketLanguage> callback) {
  auto req = std::make_shared<ReqPacketLanguage>();
  req->lang = std::move(langCode);
  Push(Factory::Form, SUB_URL, std::move(req), std::move(callback));
}

// Uses the same path, "game_start", as NetRequestLevelClearRateLog::RequestLevelStart, but with
// its own record and reply type.
void NetRequestLevelStartLog::RequestLevelStart(std::int32_t gid, std::int32_t initialMoveCount,
                                                std::int32_t initialCoin, Callback<ResPacketLevelStartLog> callback) {
  auto req = std::make_shared<ReqPacketLevelStartLog>();
  req->gid = gid;
  req->initial_move_count = initialMoveCount;
  req->initial_coin = initialCoin;
  Push(Factory::Form, SUB_URL, std::move(req), std::move(callback));
}

void NetRequestLevelCompleteLog::RequestLevelComplete(ReqPacketLevelCompleteLog req) {
  Push<ResPacketBase>(Factory::Form, SUB_URL, std::make_shared<ReqPacketLevelCompleteLog>(std::move(req)), nullptr);
}

void NetRequestLoadGameData::Request(Callback<ResPacketLoadGameData> callback) {
  Push(Factory::MapTool, SUB_URL, std::make_shared<ReqPacketLoadGameData>(), std::move(callback));
}

// Uses the path of the overload above; a different record type, carrying the gid, sets the two
// requests apart.
void NetRequestLoadGameData::Request(std::int32_t reloadGid, Callback<ResPacketLoadGameData> callback) {
  auto req = std::make_shared<ReqPacketReloadGameData>();
  req->gid = reloadGid;
  Push(Factory::MapTool, SUB_URL, std::move(req), std::move(callback));
}

void NetRequestLoadMapData::Request(Callback<ResPacketLoadMapData> callback) {
  Push(Factory::MapTool, SUB_URL, std::make_shared<ReqPacketLoadMapData>(), std::move(callback));
}

void NetRequestLoadMapData::Request(std::int32_t reloadGid, Callback<ResPacketLoadMapData> callback) {
  auto req = std::make_shared<ReqPacketReloadMapData>();
  req->gid = reloadGid;
  Push(Factory::MapTool, SUB_URL, std::move(req), std::move(callback));
}

// EditorWrite makes PushWebCommand drop the command unless the level editor is enabled and its
// scene is active.
void NetRequestSaveGameData::Request(ReqPacketSaveGameData req, Callback<ResPacketSaveGameData> callback) {
  Push(Factory::MapTool, SUB_URL, std::make_shared<ReqPacketSaveGameData>(std::move(req)), std::move(callback),
       CommandAccess::EditorWrite);
}

void NetRequestSaveMapData::Request(ReqPacketSaveMapData req, Callback<ResPacketSaveMapData> callback) {
  Push(Factory::MapTool, SUB_URL, std::make_shared<ReqPacketSaveMapData>(std::move(req)), std::move(callback),
       CommandAccess::EditorWrite);
}

// Shares its path and reply type with Request above; the record type alone tells the two apart.
void NetRequestSaveMapData::RequestClearAllMap(ReqPacketClearAllMapData req, Callback<ResPacketSaveMapData> callback) {
  Push(Factory::MapTool, SUB_URL, std::make_shared<ReqPacketClearAllMapData>(std::move(req)), std::move(callback),
       CommandAccess::EditorWrite);
}

}  // namespace game
