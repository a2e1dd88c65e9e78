#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardGrid.h"
#include "board/model/BoardPosition.h"
#include "board/model/ChipType.h"
#include "board/model/DropDirection.h"
#include "board/model/GoalTarget.h"
#include "board/model/IBlockType.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapDataCollectBlock.h"
#include "board/model/PacketGameLevelData.h"
#include "board/model/PacketGameMapData.h"
#include "board/model/Powerup.h"
#include "board/model/RandomBag.h"
#include "data/util/IntVector2.h"
#include "engine/core/Result.h"

namespace game {

// The map records of one level by position (mid - 1). Held sparsely: `length` is the level's
// map_count, which comes from the server and must not decide how much memory is taken.
struct MapRecordArray {
  std::int32_t length = 0;
  std::map<std::int32_t, PacketGameMapData> records;

  const PacketGameMapData* At(std::int32_t index) const;
};

// One level: number, goal kind, move limit, star scores, collect goals, mode parameters and its
// sub-boards, built from the level and map records held in the static stores. MapData::main is
// the level being played or edited.
class MapData {
 public:
  static constexpr std::int32_t LEVEL_NORMAL_COUNT_PER_EPISODE = 45;
  static constexpr std::int32_t MaxBlockColor = 6;
  static constexpr std::int32_t MaxCollect = 4;
  static constexpr std::int32_t MaxWidth = BOARD_WIDTH;
  static constexpr std::int32_t MaxHeight = BOARD_HEIGHT;
  static constexpr std::int32_t MaxDropList = 7;
  static constexpr std::int32_t MaxDropProbList = 27;
  static constexpr std::int32_t MaxKindOfBringDown = 3;
  // The editor's number of boss-throw obstacle kinds, the size of bossThrowObsProbs.
  static constexpr std::int32_t MaxBossThrowBlockCount = 6;
  static constexpr std::array<std::int32_t, 3> DEFAULT_DROP_BRING_DOWN_PROB{33, 33, 34};
  static constexpr std::string_view MAP_DATA_LOST_TITLE = "Error";
  static constexpr std::string_view MAP_DATA_LOST_MESSAGE = "Sorry, Map board data is lost";

  std::array<IBlockType, 6> bossThrowObsLists{IBlockType::ChocolateJail, IBlockType::Crunky_HP1,
                                              IBlockType::Crunky_HP2,    IBlockType::Crunky_HP3,
                                              IBlockType::Crow,          IBlockType::MagicalCrow};
  DynamicGrid<IBlockType> blocksDig;
  std::int32_t bonusOpenConditionLevel = 0;
  std::int32_t bonusOpenConditionStarCount = 0;
  std::array<std::int32_t, MaxBossThrowBlockCount> bossThrowObsProbs{};
  DynamicGrid<std::int32_t> chipsDig;
  std::array<MapDataCollectBlock, MaxCollect> collectBlocks{};
  std::int32_t currentBoardDataIndex = 0;
  std::int32_t currentLineDataIndex = 0;
  std::int32_t diggingScrollDirection = 1;
  std::array<std::int32_t, 3> dropBringDownProb = DEFAULT_DROP_BRING_DOWN_PROB;
  DynamicGrid<DropDirection> dropDirectionDig;
  DynamicGrid<bool> dropLockDig;
  RandomBag dropRandomBringDown;
  std::int32_t gid = 1;
  std::int32_t heightDig = 0;
  bool isNewLevel = false;
  std::int32_t keepShowBringDownObjectCount = 3;
  std::int32_t levelMode = 0;
  std::vector<MapBoardData> listBoardData;
  std::int32_t moveCount = 30;
  std::int32_t orgMoveCount = 30;
  DynamicGrid<std::int32_t> param1Dig;
  DynamicGrid<std::int32_t> param2Dig;
  DynamicGrid<std::int32_t> powerUpsDig;
  std::int32_t receivedServerMapCount = 0;
  std::int32_t reducingMoveCount = 0;
  DynamicGrid<std::int32_t> rockCandyTileDig;
  std::array<std::int32_t, 3> scorePoint{1000, 3000, 5000};
  GoalTarget target = GoalTarget::Score;
  DynamicGrid<std::int32_t> tunnelDig;
  std::int32_t widthDig = 0;

  // The level being played or edited; every level start replaces it.
  static inline std::shared_ptr<MapData> main;
  // Level store: level number -> level record. Map store: level number -> its map records.
  static inline std::map<std::int32_t, PacketGameLevelData> dicServerGameData;
  static inline std::map<std::int32_t, MapRecordArray> dicArrayServerMapData;
  // The highest episode holding a regular level; 1 until the level table arrives.
  static inline std::int32_t MaxEpisode = 1;

  // Every field at its initial value: level 1, Score, 30 moves, one empty sub-board.
  MapData();
  // The level built from the stores, for the editor: a level number without a record keeps the
  // defaults, as the editor relies on. When a text of the level fails to read the level keeps
  // the defaults too, and LoadError() says why.
  explicit MapData(std::int32_t newGid);
  // The same build as a result: an error when a text fails, the defaults for a missing record.
  static engine::Result<MapData> Build(std::int32_t newGid);
  // The build for the play entries (level start, level checks): refuses a level without a
  // record, without a sub-board, or whose texts fail, instead of playing the defaults under
  // another number.
  static engine::Result<MapData> LoadForPlay(std::int32_t newGid);
  const std::string& LoadError() const { return loadError_; }

  void Reset();
  // The current sub-board; the first one when the index is out of range, after adding an empty
  // sub-board marked new when there is none.
  MapBoardData& CurrentMapBoardData();
  std::int32_t SubMapCount() const { return static_cast<std::int32_t>(listBoardData.size()); }
  static std::int32_t LevelCount() { return static_cast<std::int32_t>(dicServerGameData.size()); }

  // Queries on the level store; a level without a record gives the default.
  static GoalTarget GetGoalTarget(std::int32_t level);
  static bool IsHardLevel(std::int32_t level);
  static bool IsCollectMakeSpecial(std::int32_t level);
  static std::int32_t GetEpsidoeNoByLevel(std::int32_t level);

  std::int32_t GetRescueGingerManCount() const;
  std::int32_t GetBringDownCount() const;
  std::int32_t GetRescueBlockCount() const { return 0; }
  static std::string GetDefaultBoardData() { return "R/N1/N12/N12:42/P"; }

  // Store operations.
  static void ReceiveServerGameData(const std::vector<PacketGameLevelData>& lists);
  static void ReceiveServerMapData(const std::vector<PacketGameMapData>& lists);
  static void UpdateServerGameData(std::int32_t gid, const std::vector<PacketGameLevelData>& game);
  static void UpdateServerMapData(std::int32_t gid, const std::vector<PacketGameMapData>& map);
  static void AddNewServerData(std::int32_t newGid, const MapData& mapData);
  static void CopyAndPasteGameData(std::int32_t toGid, std::int32_t fromGid);
  // Empties both stores (tests, and a table reload from scratch).
  static void ClearStores();

  // Editor operations on one level.
  void SetCurrentOneMap();
  void AddNewSubMap();
  void RemoveSubMap(std::int32_t subMapIndex);
  void MapToolReset();

  // The level's texts: the readers used by the build and the writers that invert them.
  engine::Status ReadCollectData(std::string_view text);
  engine::Status ReadMapMode(std::string_view text);
  std::string GetCollectJsonFormat() const;
  std::string GetParamJsonFormat() const;
  // The level record written from this level (the editor's save and new-level paths).
  PacketGameLevelData ToLevelRecord() const;

  // Digging boards: the further sub-boards stacked into tall or wide grids.
  void SetWidthDigAndHeightDig();
  void InitForDiggingMode();
  bool DigCheckLastLine(std::int32_t x, std::int32_t y) const;
  IntVector2 GetDiggingDirectionXYDelta() const;
  BoardPosition TransformXYConsiderCurrentLineDataIndex(std::int32_t x, std::int32_t y) const;
  BoardPosition TransformXYToBoardDataXY(std::int32_t digX, std::int32_t digY) const;

  // The code tables of the level texts.
  static ChipType GetChipTypeFromString(std::string_view text);
  static std::int32_t GetChipColorFromString(std::string_view text);
  static std::string GetChipJsonFormat(ChipType kind, std::int32_t colour);
  static ChipType GetChipTypeFromPower(Powerup power);
  static Powerup ChipTypeToPowerup(ChipType kind);
  // The block of a code, None for a code of no family. The reader uses ReadBlockTypeFromString,
  // which also refuses a code whose variant numbers are missing, unreadable or out of range.
  static IBlockType GetBlockTypeFromString(std::string_view text);
  static engine::Result<IBlockType> ReadBlockTypeFromString(std::string_view text);
  static std::string GetBlockJsonFormat(IBlockType kind);
  static std::int32_t GetBlockLayerNo(IBlockType kind);
  static bool IsBlockTypeIncludingChip(IBlockType kind);
  static bool IsNumberChocolate(IBlockType kind);

 private:
  std::string loadError_;
};

}  // namespace game
