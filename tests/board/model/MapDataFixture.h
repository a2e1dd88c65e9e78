#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"

namespace game::testing {

// The level and map stores, MapData::main and the hooks are process-wide; every test starts
// and ends with them empty.
class MapDataFixture : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    MapData::ClearStores();
    MapData::main.reset();
    MapDataHooks::Get().Clear();
  }

  static PacketGameLevelData Level(std::int32_t gid, GoalTarget goal = GoalTarget::Score, std::int32_t mapCount = 1) {
    PacketGameLevelData r;
    r.gid = gid;
    r.game_mode = static_cast<std::int32_t>(goal);
    r.map_count = mapCount;
    r.move_count = 25;
    r.star_point_1 = 100;
    r.star_point_2 = 200;
    r.star_point_3 = 300;
    return r;
  }
  static PacketGameMapData Map(std::int32_t gid, std::int32_t mid, std::string boardData = "N1") {
    PacketGameMapData r;
    r.gid = gid;
    r.mid = mid;
    r.board_data = std::move(boardData);
    return r;
  }
};

}  // namespace game::testing
