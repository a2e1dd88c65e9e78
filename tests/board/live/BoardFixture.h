#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "board/model/PacketGameMapData.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game::testing {

// The 81 cell pieces of a board text, addressed by cell; every cell starts as `fill`.
struct Cells {
  explicit Cells(const std::string& fill = "R") {
    for (auto& column : cells) column.fill(fill);
  }
  std::string& operator()(int x, int y) { return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
  // Bottom row first, left to right, as the text runs.
  std::string Text() const {
    std::string text;
    for (std::size_t y = 0; y < 9; ++y) {
      for (std::size_t x = 0; x < 9; ++x) {
        if (!text.empty()) text += ',';
        text += cells[x][y];
      }
    }
    return text;
  }
  std::array<std::array<std::string, 9>, 9> cells;
};

// A game scene reduced to what the live board needs: a Runtime, the level controller, the board
// manager and MapData::main built from sub-board texts. The stores, MapData::main and the hooks
// are process-wide, so every test starts and ends with them empty.
class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Clean();
    engine::Random::Engine().Seed(seed);
    gm = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
    bm = &engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
  }
  void TearDown() override { Clean(); }

  static void Clean() {
    MapData::ClearStores();
    MapData::main.reset();
    MapDataHooks::Get().Clear();
    PlayHooks::Get().Clear();
  }

  // A board text from nine rows written top row (y = 8) first, cells separated by spaces, as the
  // board looks on screen; each cell is one piece of the sub-board text ("N1", "0", "N2:WV" ...).
  static std::string Rows(const std::vector<std::string>& topFirst) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : topFirst) {
      std::istringstream in(line);
      std::vector<std::string> cells;
      for (std::string cell; in >> cell;) cells.push_back(cell);
      rows.push_back(cells);
    }
    std::string text;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
      const auto& row = rows[rows.size() - 1 - static_cast<std::size_t>(y)];
      for (const std::string& cell : row) {
        if (!text.empty()) text += ',';
        text += cell;
      }
    }
    return text;
  }

  // MapData::main with one sub-board read from `record`; the reader must accept it.
  void MakeLevel(const PacketGameMapData& record, GoalTarget goal = GoalTarget::Score, int subBoards = 1) {
    auto level = std::make_shared<MapData>();
    level->target = goal;
    auto board = MapBoardData::Read(record);
    ASSERT_TRUE(board.Ok()) << board.ErrorText();
    level->listBoardData.clear();
    for (int i = 0; i < subBoards; ++i) level->listBoardData.push_back(*board);
    level->currentBoardDataIndex = 0;
    MapData::main = level;
  }

  // Builds the board from a board text (and, optionally, the other texts of the record).
  void Build(const std::string& boardData, GoalTarget goal = GoalTarget::Score,
             const std::function<void(PacketGameMapData&)>& more = {},
             const std::function<void(MapData&)>& level = {}) {
    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    record.board_data = boardData;
    if (more) more(record);
    MakeLevel(record, goal);
    if (::testing::Test::HasFatalFailure()) return;
    if (level) level(*MapData::main);
    bm->StartBoard();
  }

  MapBoardData& Data() { return *bm->boardData; }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
  // Steps until the predicate holds; false after maxFrames.
  bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      rt.Step();
    }
    return pred();
  }

  std::uint64_t seed = 7;
  engine::Runtime rt;
  GameMain* gm = nullptr;
  BoardManager* bm = nullptr;
};

}  // namespace game::testing
