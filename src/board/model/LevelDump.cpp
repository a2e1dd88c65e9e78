/*
 * Turns a loaded level into JSON and checks the stored levels one by one. DumpLevel writes the
 * level's own fields and calls DumpBoard for each sub-board, which in turn leans on small helpers
 * for grids, lists and drop entries. CheckStoredLevels is independent of the dump: it loads each
 * level through MapData::LoadForPlay, records success or the error text, and asks
 * CellsNoChipReaches about the boards of those that loaded. The dump functions take their input by
 * const reference and only read it.
 */
#include "board/model/LevelDump.h"

#include <type_traits>

#include "board/model/BoardReach.h"

namespace game {

namespace {

// Enumerations are cast to their 32-bit number first, while other values go to the JSON
// constructor as they are, so a bool stays true or false.
template <class T>
engine::Json Number(T value) {
  if constexpr (std::is_enum_v<T>) {
    return engine::Json(static_cast<std::int32_t>(value));
  } else {
    return engine::Json(value);
  }
}

// Walks the whole fixed grid, so the result has 9 columns of 9 cells even when the board's width
// and height are smaller; a reader needs those two fields to tell which cells belong to the board.
// The outer array is x and the inner one y, from the bottom row up.
template <class T>
engine::Json Grid(const BoardGrid<T>& grid) {
  engine::Json columns = engine::Json::array();
  for (const auto& column : grid) {
    engine::Json cells = engine::Json::array();
    for (const auto& cell : column) cells.push_back(Number(cell));
    columns.push_back(std::move(cells));
  }
  return columns;
}

// Takes any container that a range loop can walk, and keeps its order; an empty one gives an empty
// array.
template <class Container>
engine::Json List(const Container& values) {
  engine::Json list = engine::Json::array();
  for (const auto& v : values) list.push_back(Number(v));
  return list;
}

// Holds the two members that both kinds of generator table share; the special table adds its prob
// to the object afterwards.
engine::Json DropEntry(const MapDataDropBlock& entry) {
  return engine::Json{{"chipColor", entry.chipColor}, {"chipType", static_cast<std::int32_t>(entry.chipType)}};
}

}  // namespace

// Keys repeat the field names letter for letter, rescueGinerManSize included, so a field can be
// looked up by the name it has in MapBoardData. A field added there appears in the dump only once
// a line is added here.
engine::Json DumpBoard(const MapBoardData& b) {
  engine::Json j = engine::Json::object();
  j["blocks"] = Grid(b.blocks);
  j["bringDownGenerator"] = Grid(b.bringDownGenerator);
  j["bringDownGoal"] = Grid(b.bringDownGoal);
  j["chipCount"] = b.chipCount;
  j["chips"] = Grid(b.chips);
  j["clothButton"] = Grid(b.clothButton);
  // Starts as an array and not as a default value, which would be null, so a board without
  // generators still dumps an empty list.
  engine::Json drops = engine::Json::array();
  for (const auto& [p, list] : b.dicGeneratorDropBlock) {
    engine::Json entries = engine::Json::array();
    for (const auto& e : list.dropBlocks) entries.push_back(DropEntry(e));
    // The position key is spread into x and y, because a JSON object key can only be text. The
    // inner braces of name and value pairs make one object for each generator.
    drops.push_back({{"x", p.x}, {"y", p.y}, {"dropBlocks", std::move(entries)}});
  }
  j["dicGeneratorDropBlock"] = std::move(drops);
  engine::Json tables = engine::Json::array();
  for (const auto& [p, table] : b.dicGeneratorSpecialDropBlock) {
    engine::Json entries = engine::Json::array();
    for (const auto& e : table.dropBlocks) {
      engine::Json entry = DropEntry(e);
      // The weight is written next to the table's totalProb as stored; nothing here adds the
      // weights up or compares them with the total.
      entry["prob"] = e.prob;
      entries.push_back(std::move(entry));
    }
    tables.push_back({{"x", p.x}, {"y", p.y}, {"totalProb", table.totalProb}, {"dropBlocks", std::move(entries)}});
  }
  j["dicGeneratorSpecialDropBlock"] = std::move(tables);
  engine::Json rails = engine::Json::array();
  for (const auto& [p, next] : b.dicRailNextPosition) {
    // Each entry is one step of a rail: the cell (x, y) and the cell that follows it. A longer
    // rail is read by looking up nextX and nextY as the x and y of another entry.
    rails.push_back({{"x", p.x}, {"y", p.y}, {"nextX", next.x}, {"nextY", next.y}});
  }
  j["dicRailNextPosition"] = std::move(rails);
  j["dropBlockProb"] = List(b.dropBlockProb);
  j["dropDirection"] = Grid(b.dropDirection);
  j["dropLock"] = Grid(b.dropLock);
  j["dropWallsH"] = Grid(b.dropWallsH);
  j["dropWallsV"] = Grid(b.dropWallsV);
  j["gateEnterX"] = b.gateEnterX;
  j["gateEnterY"] = b.gateEnterY;
  j["gateExitX"] = b.gateExitX;
  j["gateExitY"] = b.gateExitY;
  j["height"] = b.height;
  j["inOrder"] = Grid(b.inOrder);
  j["isNewMap"] = b.isNewMap;
  j["jellyTile"] = Grid(b.jellyTile);
  j["knot"] = Grid(b.knot);
  engine::Json moving = engine::Json::array();
  for (const auto& r : b.listMovingSlot) {
    moving.push_back({{"isTrigger", r.isTrigger}, {"startX", r.startX}, {"startY", r.startY}, {"targetX", r.targetX},
                      {"targetY", r.targetY}, {"width", r.width}, {"height", r.height},
                      {"isMoveReverse", r.isMoveReverse()}});
  }
  j["listMovingSlot"] = std::move(moving);
  engine::Json rotation = engine::Json::array();
  for (const auto& r : b.listRotationSlot) {
    rotation.push_back({{"centerX", r.centerX}, {"centerY", r.centerY}, {"isClockwork", r.isClockwork},
                        {"isGrid", r.isGrid}, {"isTrigger", r.isTrigger}, {"size", r.size}});
  }
  j["listRotationSlot"] = std::move(rotation);
  j["milkTile"] = Grid(b.milkTile);
  j["param1"] = Grid(b.param1);
  j["param2"] = Grid(b.param2);
  j["powerUps"] = Grid(b.powerUps);
  j["rail"] = Grid(b.rail);
  j["railImage"] = Grid(b.railImage);
  j["rescueGinerManSize"] = Grid(b.rescueGinerManSize);
  j["rescueGingerManSubPosX"] = Grid(b.rescueGingerManSubPosX);
  j["rescueGingerManSubPosY"] = Grid(b.rescueGingerManSubPosY);
  j["rescueMouseRoadType"] = Grid(b.rescueMouseRoadType);
  j["ribbon"] = Grid(b.ribbon);
  j["rockCandyTile"] = Grid(b.rockCandyTile);
  j["safeObsSlot"] = Grid(b.safeObsSlot);
  j["slots"] = Grid(b.slots);
  j["teleport"] = Grid(b.teleport);
  j["tunnel"] = Grid(b.tunnel);
  j["tutorial1X"] = b.tutorial1X;
  j["tutorial1Y"] = b.tutorial1Y;
  j["tutorial2X"] = b.tutorial2X;
  j["tutorial2Y"] = b.tutorial2Y;
  j["wallsH"] = Grid(b.wallsH);
  j["wallsV"] = Grid(b.wallsV);
  j["width"] = b.width;
  j["yarn"] = Grid(b.yarn);
  return j;
}

// Writes the values the level holds at the moment of the call, so a dump taken during play would
// show changed fields.
engine::Json DumpLevel(const MapData& level) {
  engine::Json j = engine::Json::object();
  j["gid"] = level.gid;
  j["target"] = static_cast<std::int32_t>(level.target);
  j["moveCount"] = level.moveCount;
  j["orgMoveCount"] = level.orgMoveCount;
  j["scorePoint"] = List(level.scorePoint);
  engine::Json goals = engine::Json::array();
  for (const auto& goal : level.collectBlocks) goals.push_back({{"blockType", goal.blockType}, {"count", goal.count}});
  j["collectBlocks"] = std::move(goals);
  j["bonusOpenConditionLevel"] = level.bonusOpenConditionLevel;
  j["bonusOpenConditionStarCount"] = level.bonusOpenConditionStarCount;
  j["bossThrowObsLists"] = List(level.bossThrowObsLists);
  j["bossThrowObsProbs"] = List(level.bossThrowObsProbs);
  j["currentBoardDataIndex"] = level.currentBoardDataIndex;
  j["currentLineDataIndex"] = level.currentLineDataIndex;
  j["diggingScrollDirection"] = level.diggingScrollDirection;
  j["dropBringDownProb"] = List(level.dropBringDownProb);
  j["isNewLevel"] = level.isNewLevel;
  j["keepShowBringDownObjectCount"] = level.keepShowBringDownObjectCount;
  j["levelMode"] = level.levelMode;
  j["receivedServerMapCount"] = level.receivedServerMapCount;
  j["reducingMoveCount"] = level.reducingMoveCount;
  engine::Json boards = engine::Json::array();
  // Keeps the order of listBoardData, so boards[0] here is the sub-board that the warnings of
  // CheckStoredLevels call "board 1".
  for (const auto& board : level.listBoardData) boards.push_back(DumpBoard(board));
  j["boards"] = std::move(boards);
  return j;
}

// A failed level does not stop the run: its error goes into its own entry and the loop carries on.
// Warnings leave ok as it is, so a caller that wants to reject such levels must look at both.
std::vector<LevelCheck> CheckStoredLevels() {
  std::vector<LevelCheck> checks;
  for (const auto& [gid, record] : MapData::dicServerGameData) {
    const auto level = MapData::LoadForPlay(gid);
    LevelCheck check;
    check.gid = gid;
    check.ok = level.Ok();
    check.line = "gid " + std::to_string(gid) + (check.ok ? ": ok" : ": error " + level.ErrorText());
    // The test of ok has to come first, since a level that failed to load has no value to read the
    // target from.
    if (check.ok && level->target != GoalTarget::Digging) {
      for (std::size_t i = 0; i < level->listBoardData.size(); ++i) {
        for (const BoardPosition& p : CellsNoChipReaches(level->listBoardData[i])) {
          // Board numbers count from 1 but cell coordinates from 0: the bottom left cell of the
          // first sub-board reads "board 1: cell (0, 0)".
          check.warnings.push_back("board " + std::to_string(i + 1) + ": cell (" + std::to_string(p.x) + ", " +
                                   std::to_string(p.y) +
                                   ") no chip can reach by falling, sliding, teleport or generator");
        }
      }
    }
    checks.push_back(std::move(check));
  }
  return checks;
}

}  // namespace game
