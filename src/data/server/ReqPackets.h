#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "data/player/FacebookUserData.h"
#include "data/server/PacketBase.h"
#include "engine/codec/Json.h"

namespace game {

// The request records: the common fields, then each record's own in wire order. Text members
// left unset are not sent in a form.

struct ReqPacketLoadGameTable : ReqPacketBase {
  std::optional<std::string> data_info;
  std::int32_t patch = 0;

  // 1 and "" for the version check; 0 and the quoted list of wanted tables for the download.
  ReqPacketLoadGameTable(std::int32_t patchValue, std::string tableList)
      : data_info(std::move(tableList)), patch(patchValue) {}
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(data_info, patch)
  }
};

struct ReqPacketLevelClearRateLog : ReqPacketBase {
  std::int32_t gid = 0;
  std::int32_t move_count = 0;
  std::optional<std::string> free_booster_list;
  std::int32_t version = 0;
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(gid, move_count, free_booster_list, version)
  }
};

struct ReqPacketLevelCompleteRateLog : ReqPacketBase {
  std::int32_t gid = 0;
  std::int32_t game_key = 0;
  std::int32_t is_clear = 0;
  std::int32_t is_pay = 0;
  std::optional<std::string> ingame_booster_list;
  std::int32_t left_move_count = 0;
  std::optional<std::string> left_goal_type_1;
  std::optional<std::string> left_goal_type_2;
  std::optional<std::string> left_goal_type_3;
  std::optional<std::string> left_goal_type_4;
  std::int32_t left_goal_count_1 = 0;
  std::int32_t left_goal_count_2 = 0;
  std::int32_t left_goal_count_3 = 0;
  std::int32_t left_goal_count_4 = 0;
  std::int32_t is_continue = 0;
  // Never set.
  std::int32_t coin = 0;
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(gid, game_key, is_clear, is_pay, ingame_booster_list, left_move_count, left_goal_type_1,
                      left_goal_type_2, left_goal_type_3, left_goal_type_4, left_goal_count_1, left_goal_count_2,
                      left_goal_count_3, left_goal_count_4, is_continue, coin)
  }
};

struct ReqPacketLevelStartLog : ReqPacketBase {
  std::int32_t gid = 0;
  std::int32_t initial_move_count = 0;
  std::int32_t initial_coin = 0;
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(gid, initial_move_count, initial_coin)
  }
};

struct ReqPacketLevelCompleteLog : ReqPacketBase {
  std::int32_t gid = 0;
  std::int32_t game_key = 0;
  std::int32_t level_cleared = 0;
  std::int32_t shop_entered = 0;
  std::int32_t purchase_move_coin = 0;
  std::int32_t purchase_move_ad = 0;
  std::optional<std::string> iap_product_list;
  std::optional<std::string> coin_product_list;
  std::optional<std::string> used_booster_list;
  std::optional<std::string> left_goal_list;
  std::int32_t left_move_count = 0;
  std::int32_t star_count = 0;
  std::int32_t used_move = 0;
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(gid, game_key, level_cleared, shop_entered, purchase_move_coin, purchase_move_ad,
                      iap_product_list, coin_product_list, used_booster_list, left_goal_list, left_move_count,
                      star_count, used_move)
  }
};

struct ReqPacketLanguage : ReqPacketBase {
  std::optional<std::string> lang = std::string("EN");
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(lang)
  }
};

struct ReqPackageUserCSRewarded : ReqPacketBase {
  std::optional<std::string> nid;
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(nid)
  }
};

// Goes out as one JSON body, `user_data` a nested object.
struct ReqPacketSaveUserData : ReqPacketBase {
  FacebookUserData user_data;
  ReqPacketSaveUserData() = default;
  explicit ReqPacketSaveUserData(FacebookUserData data) : user_data(std::move(data)) {}
  // The record the server keeps of this player, filled from the player data.
  explicit ReqPacketSaveUserData(const PlayerDataManager& player) : user_data(FromPlayer(player)) {}
  static FacebookUserData FromPlayer(const PlayerDataManager& player);
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(user_data)
  }
};

struct ReqPacketLoadGameData : ReqPacketBase {
  std::optional<std::string> ab_test = std::string("a");
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(ab_test)
  }
};

struct ReqPacketReloadGameData : ReqPacketBase {
  std::optional<std::string> ab_test = std::string("a");
  std::int32_t gid = 0;
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(ab_test, gid)
  }
};

struct ReqPacketLoadMapData : ReqPacketBase {
  std::optional<std::string> ab_test = std::string("a");
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(ab_test)
  }
};

struct ReqPacketReloadMapData : ReqPacketBase {
  std::optional<std::string> ab_test = std::string("a");
  std::int32_t gid = 0;
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(ab_test, gid)
  }
};

// A level row of the editor's save. The level model sits above this layer, so the record is
// made from any level row with the level table's member names (the level model's
// `PacketGameLevelData`, which it makes from a level record).
struct ReqPacketSaveGameData : ReqPacketBase {
  std::optional<std::string> ab_test = std::string("a");
  std::optional<std::string> collect_data;
  std::int32_t game_mode = 0;
  std::int32_t gid = 0;
  std::int32_t map_count = 0;
  std::optional<std::string> map_mode;
  std::int32_t move_count = 0;
  std::int32_t res_level = 0;
  std::int32_t res_star = 0;
  std::int32_t star_point_1 = 0;
  std::int32_t star_point_2 = 0;
  std::int32_t star_point_3 = 0;
  // Never set.
  std::optional<std::string> type;

  ReqPacketSaveGameData() = default;
  template <class LevelRow>
  static ReqPacketSaveGameData FromLevelRow(const LevelRow& row) {
    ReqPacketSaveGameData r;
    r.collect_data = row.collect_data;
    r.game_mode = row.game_mode;
    r.gid = row.gid;
    r.map_count = row.map_count;
    r.map_mode = row.map_mode;
    r.move_count = row.move_count;
    r.res_level = row.res_level;
    r.res_star = row.res_star;
    r.star_point_1 = row.star_point_1;
    r.star_point_2 = row.star_point_2;
    r.star_point_3 = row.star_point_3;
    return r;
  }
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(ab_test, collect_data, game_mode, gid, map_count, map_mode, move_count, res_level, res_star,
                      star_point_1, star_point_2, star_point_3, type)
  }
};

// A sub-board of the editor's save, made from any map row with the map table's member names (the
// level model's `PacketGameMapData`, which it makes from a sub-board).
struct ReqPacketSaveMapData : ReqPacketBase {
  std::optional<std::string> ab_test = std::string("a");
  std::optional<std::string> board_data;
  std::optional<std::string> drop;
  std::optional<std::string> drop_block_prob;
  std::int32_t gid = 0;
  std::optional<std::string> map_param;
  std::int32_t mid = 0;
  std::optional<std::string> moving;
  std::optional<std::string> road;
  std::optional<std::string> rotation;

  ReqPacketSaveMapData() = default;
  template <class MapRow>
  static ReqPacketSaveMapData FromMapRow(const MapRow& row) {
    ReqPacketSaveMapData r;
    r.board_data = row.board_data;
    r.drop = row.drop;
    r.drop_block_prob = row.drop_block_prob;
    r.gid = row.gid;
    r.map_param = row.map_param;
    r.mid = row.mid;
    r.moving = row.moving;
    r.road = row.road;
    r.rotation = row.rotation;
    return r;
  }
  // The generator drop text, then "," and the special drop text; the special text alone when the
  // generator text is empty, so the server never reads an empty first entry.
  static std::string JoinDrop(const std::string& generatorDrop, const std::string& specialDrop) {
    return generatorDrop.empty() ? specialDrop : generatorDrop + "," + specialDrop;
  }
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(ab_test, board_data, drop, drop_block_prob, gid, map_param, mid, moving, road, rotation)
  }
};

struct ReqPacketClearAllMapData : ReqPacketBase {
  // 999999 stands for every sub-board of the level.
  static constexpr std::int32_t ALL_MAPS = 999999;
  std::optional<std::string> ab_test = std::string("a");
  std::int32_t del = 1;
  std::int32_t gid = 0;
  std::int32_t mid = ALL_MAPS;

  explicit ReqPacketClearAllMapData(std::int32_t gidValue) : gid(gidValue) {}
  void WriteJson(engine::Json& j) const override {
    ReqPacketBase::WriteJson(j);
    GAME_PACKET_WRITE(ab_test, del, gid, mid)
  }
};

}  // namespace game
