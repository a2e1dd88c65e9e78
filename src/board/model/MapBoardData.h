#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardGrid.h"
#include "board/model/BoardPosition.h"
#include "board/model/ChipType.h"
#include "board/model/DropDirection.h"
#include "board/model/GoalTarget.h"
#include "board/model/IBlockType.h"
#include "board/model/MapDataDropBlock.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "board/model/PacketGameMapData.h"
#include "board/model/RandomBag.h"
#include "data/util/RescueGingerManSize.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Result.h"
#include "engine/time/Random.h"

namespace game {

class MapData;

// One 9 x 9 sub-board of a level as its map record describes it: a grid per cell property, the
// generator drop lists, the moving and rotating regions, the gates and the tutorial highlight.
// The grids are the board build's input; the live board keeps its own state.
class MapBoardData {
 public:
  static constexpr std::array<std::int32_t, 6> DEFAULT_DROP_BLOCK_PROB{25, 25, 25, 25, 0, 0};
  static constexpr std::int32_t MAX_CELL_TOKENS = BOARD_WIDTH * BOARD_HEIGHT;

  BoardGrid<IBlockType> blocks = MakeBoardGrid(IBlockType::None);
  BoardGrid<bool> bringDownGenerator = MakeBoardGrid(false);
  BoardGrid<bool> bringDownGoal = MakeBoardGrid(false);
  std::int32_t chipCount = 0;
  // -1 no chip, 0 a random colour, 1 to 6 a fixed colour (1-based), other digits as written;
  // after FirstChipGeneration 0 to 5 are colour ids and -1 no chip.
  BoardGrid<std::int32_t> chips = MakeBoardGrid(0);
  BoardGrid<std::int32_t> clothButton = MakeBoardGrid(0);
  // Both tables iterate in the order the generators were added, which is the order written.
  engine::OrderedMap<BoardPosition, MapDataGeneratorDrop> dicGeneratorDropBlock;
  engine::OrderedMap<BoardPosition, MapDataGeneratorSpecialDrop> dicGeneratorSpecialDropBlock;
  engine::OrderedMap<BoardPosition, BoardPosition> dicRailNextPosition;
  std::array<std::int32_t, 6> dropBlockProb = DEFAULT_DROP_BLOCK_PROB;
  BoardGrid<DropDirection> dropDirection = MakeBoardGrid(DropDirection::Down);
  BoardGrid<bool> dropLock = MakeBoardGrid(false);
  RandomBag dropRandomChipColor;
  BoardGrid<bool> dropWallsH = MakeBoardGrid(false);
  BoardGrid<bool> dropWallsV = MakeBoardGrid(false);
  std::int32_t gateEnterX = -1;
  std::int32_t gateEnterY = -1;
  std::int32_t gateExitX = -1;
  std::int32_t gateExitY = -1;
  std::int32_t height = BOARD_HEIGHT;
  BoardGrid<std::int32_t> inOrder = MakeBoardGrid(0);
  bool isNewMap = false;
  BoardGrid<bool> jellyTile = MakeBoardGrid(false);
  BoardGrid<std::int32_t> knot = MakeBoardGrid(0);
  std::vector<MapDataMovingSlot> listMovingSlot;
  std::vector<MapDataRotationSlot> listRotationSlot;
  BoardGrid<bool> milkTile = MakeBoardGrid(false);
  // Copies kept for other owners (the editor); the sub-board neither creates nor fills them.
  std::optional<BoardGrid<IBlockType>> orgBlocks;
  std::optional<BoardGrid<std::int32_t>> orgChips;
  std::optional<BoardGrid<RescueGingerManSize>> orgRescueGingerManSize;
  std::optional<BoardGrid<bool>> orgSlots;
  std::optional<BoardGrid<std::int32_t>> orgTunnel;
  BoardGrid<std::int32_t> param1 = MakeBoardGrid(0);
  BoardGrid<std::int32_t> param2 = MakeBoardGrid(0);
  BoardGrid<std::int32_t> powerUps = MakeBoardGrid(0);
  BoardGrid<bool> rail = MakeBoardGrid(false);
  BoardGrid<std::int32_t> railImage = MakeBoardGrid(0);
  BoardGrid<RescueGingerManSize> rescueGinerManSize = MakeBoardGrid(RescueGingerManSize::Null);
  BoardGrid<std::int32_t> rescueGingerManSubPosX = MakeBoardGrid(0);
  BoardGrid<std::int32_t> rescueGingerManSubPosY = MakeBoardGrid(0);
  BoardGrid<std::int32_t> rescueMouseRoadType = MakeBoardGrid(0);
  BoardGrid<std::int32_t> ribbon = MakeBoardGrid(0);
  BoardGrid<std::int32_t> rockCandyTile = MakeBoardGrid(0);
  BoardGrid<bool> safeObsSlot = MakeBoardGrid(false);
  BoardGrid<bool> slots = MakeBoardGrid(true);
  BoardGrid<std::int32_t> teleport = MakeBoardGrid(0);
  BoardGrid<std::int32_t> tunnel = MakeBoardGrid(0);
  std::int32_t tutorial1X = -1;
  std::int32_t tutorial1Y = -1;
  std::int32_t tutorial2X = -1;
  std::int32_t tutorial2Y = -1;
  BoardGrid<bool> wallsH = MakeBoardGrid(false);
  BoardGrid<bool> wallsV = MakeBoardGrid(false);
  std::int32_t width = BOARD_WIDTH;
  BoardGrid<bool> yarn = MakeBoardGrid(false);

  // An empty sub-board: every cell a slot with a random chip falling down.
  MapBoardData() = default;

  // The reader of the sub-board texts, in the order road, board_data, moving, rotation,
  // drop_block_prob, drop, map_param (cells before drop lists, so generators exist when their
  // lists are read). A fault that the format calls fatal is an error naming the level, the
  // board, the field and the token; everything else is read tolerantly.
  static engine::Result<MapBoardData> Read(const PacketGameMapData& record);

  bool InGrid(std::int32_t x, std::int32_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  bool GetSlot(std::int32_t x, std::int32_t y) const { return InGrid(x, y) && slots[x][y]; }
  std::int32_t GetChip(std::int32_t x, std::int32_t y) const;
  // The chip value of the current level's digging grid; 0 outside it.
  std::int32_t GetChipDig(std::int32_t x, std::int32_t y) const;
  bool IsExitPosition(std::int32_t x, std::int32_t y) const { return x == gateExitX && y == gateExitY; }

  // Run by the board build before anything is placed: colour count and bags, regions reset, and
  // on a digging level the digging grids of `level` (MapData::main when none is given).
  void InitForGamePlay();
  void InitForGamePlay(MapData* level);

  // Editor operations on single cells.
  void SetChip(std::int32_t x, std::int32_t y, ChipType type, std::int32_t colour);
  void SetBlock(std::int32_t x, std::int32_t y, IBlockType type);
  void SetRescueBear(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  void RemoveRescueBear(std::int32_t x, std::int32_t y);
  void SetRailNextPosition(std::int32_t x, std::int32_t y, std::int32_t nx, std::int32_t ny);
  void RemoveRail(std::int32_t x, std::int32_t y);

  // Generator drop lists and weighted tables.
  void AddGeneratorDropList(BoardPosition p);
  void RemoveGeneratorDropList(BoardPosition p);
  void SetGeneratorDropBlock(BoardPosition p, std::int32_t index, std::string_view code);
  void AddGeneratorSpecialDropList(BoardPosition p);
  void RemoveGeneratorSpecialDropList(BoardPosition p);
  void SetGeneratorSpecialDropBlock(BoardPosition p, std::int32_t index, std::string_view code, std::int32_t weight);

  // Random chips and the first fill.
  static RandomBag GenerateRandomList(std::span<const std::int32_t> weights);
  std::int32_t GetChipCount() const;
  // The weights the colour bag is built from: the text's, or the default weights when the text
  // gives no colour a weight above 0 (an empty bag could draw no colour at all).
  std::array<std::int32_t, 6> EffectiveDropBlockProb() const;
  std::int32_t GetRandomChip(engine::Random& random = engine::Random::Engine()) const;
  std::int32_t GetRandomChipExceptOneColor(std::int32_t colour, engine::Random& random = engine::Random::Engine()) const;
  // A bring-down look 0 to 2 from the current level's bag (MapData::main).
  std::int32_t GetRandomBringDown(engine::Random& random = engine::Random::Engine()) const;
  void FirstChipGeneration(engine::Random& random = engine::Random::Engine());
  void NewRandomChipFirstGeneration(std::int32_t x, std::int32_t y, bool avoidMatch,
                                    engine::Random& random = engine::Random::Engine());
  // Adds a colour to the running board's bag and, when the live board has weighted tables,
  // a colour that none of them uses yet to each of them.
  void AddChipTypeInRandomList(const std::vector<MapDataGeneratorSpecialDrop*>& liveTables,
                               engine::Random& random = engine::Random::Engine());

  // Editor operations on regions.
  void AddMovingSlot(std::int32_t sx, std::int32_t sy, std::int32_t direction, std::int32_t w, std::int32_t h,
                     std::int32_t distance);
  bool RemoveMovingSlot(std::int32_t sx, std::int32_t sy);
  void AddRotationSlot(bool isGrid, std::int32_t cx, std::int32_t cy, std::int32_t size, bool isClockwork);
  bool RemoveRotationSlot(std::int32_t cx, std::int32_t cy);

  // The writers, the inverse of Read.
  std::string GetBoardJsonFormat(GoalTarget goal) const;
  std::string GetSlotInfoJsonFormat(std::int32_t x, std::int32_t y, GoalTarget goal) const;
  std::string GetRoadJsonFormat() const;
  std::string GetGeneratorDropJsonFormat() const;
  std::string GetGeneratorSpecialDropJsonFormat() const;
  // The record's `drop`: the fixed lists, then "," and the weighted tables when there are fixed
  // lists, else the weighted tables alone.
  std::string GetDropJsonFormat() const;
  std::string GetDropBlockProbJsonFormat() const;
  std::string GetMovingJsonFormat() const;
  std::string GetRotaitonJsonFormat() const;
  std::string GetMapParamJsonFormat() const;
  // The map record of this sub-board as level `gid`, sub-board `mid` of a level of goal `goal`.
  PacketGameMapData ToMapRecord(std::int32_t gid, std::int32_t mid, GoalTarget goal) const;

  // The name of the first field (with the cell for grids) in which two sub-boards differ; ""
  // when they hold the same data. Bags, colour counts and region effects are play state and
  // are not compared.
  std::string FirstDifference(const MapBoardData& other) const;
  bool operator==(const MapBoardData& other) const { return FirstDifference(other).empty(); }
};

}  // namespace game
