#pragma once

#include <array>
#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/live/BoardOutlineType.h"
#include "board/live/Slot.h"
#include "board/model/BoardGrid.h"
#include "board/model/BoardPosition.h"
#include "board/model/IBlockType.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapDataDropBlock.h"
#include "board/model/Powerup.h"
#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "play/ScoreManager.h"

namespace game {

class BlockInterface;
class CandyFactory;
class Chip;
class Chip2x2;
class Crow;
class GreenSlimeParent;
class MapData;
class MapDataMovingSlot;
class MapDataRotationSlot;
class MilkCarton;
class NumberChocolateBlock;
class PastryBag;
class Ribbon;
class Wall;
class Yarn;

// The live board of the sub-board being played: builds one Slot per cell under the slot group
// ("Slots") and the pieces standing on them, answers cell queries, and makes every chip that
// comes onto the board. One lives in the game scene and is reached as `BoardManager::main`.
//
// Coordinates are cells (x, y), x to the right and y upward; slots are keyed y + x * 9.
class BoardManager : public engine::Component {
 public:
  static constexpr float MOVING_SLOT_TIME = 1.0f;
  static inline engine::Ref<BoardManager> main;
  static constexpr float slotoffset = 68.0f;
  // The largest board.
  static constexpr int width = BOARD_WIDTH;
  static constexpr int height = BOARD_HEIGHT;

  float outlineRectObjectOffset = 15;
  float outlineRoundObjectOffset = 20;
  float outlineStraightHOffsetX = 34;
  float outlineStraightHOffsetY = 34;
  float outlineStraightVOffsetX = 34;
  float outlineStraightVOffsetY = 34;
  float arrowOffset = 68;
  // The level's current sub-board, owned by the level (kept alive by the manager while built).
  MapBoardData* boardData = nullptr;
  engine::Ref<engine::Entity> BoardOutlineGroup;
  BoardGrid<bool> bringDownGenerator = MakeBoardGrid(false);
  const std::array<std::string, 6> chipTypes{"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
  const std::array<std::string, 6> chipTypesSimple{"R", "O", "Y", "G", "B", "P"};
  int CurrentMapIndex = 0;
  float defaultMutekiTime = 0.4f;
  // The sub-board's own drop lists (not copies), so draws advance the sub-board's state.
  engine::OrderedMap<BoardPosition, MapDataGeneratorDrop*> dicGeneratorDrop;
  engine::OrderedMap<BoardPosition, MapDataGeneratorSpecialDrop*> dicGeneratorSpecialDrop;
  engine::Vec3 dragLineRotationVector45_1{};
  engine::Vec3 dragLineRotationVector45_2{};
  engine::Vec3 dragLineRotationVectorM45_1{};
  engine::Vec3 dragLineRotationVectorM45_2{};
  bool enabledTutorialOutlineEffect = false;
  std::vector<engine::Ref<CandyFactory>> listCandyFactory;
  std::vector<engine::Ref<Crow>> listCrowBlock;
  std::vector<engine::Ref<PastryBag>> listPastryBag;
  std::vector<engine::Ref<Slot>> listRailStartSlot;
  std::vector<engine::Ref<GreenSlimeParent>> listSlime;
  std::vector<engine::Ref<MilkCarton>> listMilkCarton;
  std::vector<engine::Ref<engine::Entity>> listCowBell;
  std::vector<engine::Ref<NumberChocolateBlock>> listNumberChocolate;
  std::vector<engine::Ref<Wall>> listWall;
  // Keyed "{x}x{y}" by the anchor cell.
  std::map<std::string, engine::Ref<engine::Entity>> ObjRescueGingerMan;
  engine::Ref<engine::Entity> objLurivanGateEnter;
  engine::Ref<engine::Entity> objLurivanGateExit;
  engine::Ref<engine::Entity> objLurivanGateExitArrow;
  std::vector<engine::Ref<engine::Entity>> objTutorialEffects;
  engine::Ref<engine::Entity> objTutorialGuideCursor;
  engine::Ref<engine::Entity> oldSlotGroup;
  // Template names of the outline pieces by BoardOutlineType 0-17.
  std::array<std::string, 18> PrefabBoardOutlines{};
  int remainRescueFriendInBoard = 0;
  engine::Ref<engine::Entity> rescueGingerManGroup;
  engine::Vec3 retPosition{};
  engine::Ref<engine::Entity> slotGroup;
  // Written only through StoreSlot(), EraseSlot() and ClearSlots(), which keep the flat index in step.
  std::map<int, engine::Ref<Slot>> slots;
  // Background sprites; a slot takes entry (x + y) mod 2.
  std::vector<engine::SpriteRef> SpritesSlotBackground;
  bool isProcessDigBoard = false;

  BoardManager();

  // Building.
  void StartBoard();
  void CreateBoard();
  void RemoveBoard();
  // Returns the board's pooled pieces and destroys the slot group (the level's reset does this
  // too, without ending the game).
  void DestroySlotGroup();

  // Queries.
  Slot* GetSlot(int x, int y) const {
    if (!boardData || !boardData->GetSlot(x, y)) return nullptr;
    return SlotAtKey(SlotKey(x, y));
  }
  BlockInterface* GetBlock(int x, int y) const;
  // World position of cell (x, y), valid outside the board too.
  engine::Vec3 GetSlotPosition(int x, int y);
  // True for a cell inside the sub-board.
  bool IsInvalidCoordi(int x, int y) const;
  Side GetGateDirection(int gateX, int gateY) const;
  static int SlotKey(int x, int y) { return y + x * BOARD_HEIGHT; }
  // The slot stored under a key of `slots`, or nullptr; a flat index answers for the board's cells.
  Slot* SlotAtKey(int key) const {
    if (key >= 0 && static_cast<std::size_t>(key) < slotGrid_.size()) {
      Slot* s = slotGrid_[static_cast<std::size_t>(key)].Get();
#ifndef NDEBUG
      // A change to `slots` past StoreSlot()/EraseSlot()/ClearSlots() shows here in the debug and sanitizer builds.
      auto it = slots.find(key);
      assert(s == (it == slots.end() ? nullptr : it->second.Get()));
#endif
      return s;
    }
    auto it = slots.find(key);
    return it == slots.end() ? nullptr : it->second.Get();
  }
  // The only writers of `slots`: each updates the flat index for the key it changes.
  void StoreSlot(int key, Slot* slot);
  void EraseSlot(int key);
  void ClearSlots();

  // Blocks and yarn.
  void CompatibleCreateBlock(int x, int y, IBlockType type, int param1, int param2);
  void SetRibbonBlocks() {}
  int FindYarnPath(Side side, int x, int y, int distance) const;
  void CreateYarnAndClothButton(Side side, int x, int y, int distance);
  void LinkYarns(Yarn* curYarn, Side side, int x, int y);

  // Slot-level operations.
  Slot* GetNearSlot(int x, int y, Side side) const;
  Slot* GetSlotFromSlotPosition(int x, int y) const;
  void RefreshNearSlots();
  void RefreshWall();
  void RefreshTunnelWall();
  void GenerateJellyFirst();
  void GenerateEmptyTile();
  void GenerateMilkTileRow(int height);
  void StartEffectLurivanGateFillMilk(bool isEnterGate);
  bool IsInvalidChipID(int chipID) const { return chipID >= 0 && chipID <= 5; }

  // Chip factories.
  Chip* GetNewSimpleChip(int x, int y, engine::Vec3 position, int id);
  Chip* GetNewSimpleChip(int x, int y, engine::Vec3 position);
  Chip* GetBringDownChip(int x, int y, engine::Vec3 position);
  Chip* GetOreoCrackerChip(int x, int y, engine::Vec3 position);
  Chip* GetNewStone(int x, int y, engine::Vec3 position);
  Chip* GetNewPlusMoveChip(int x, int y, engine::Vec3 position, int id);
  Chip* GetNewBomb(int x, int y, engine::Vec3 position, int id, bool isCombination);
  Chip* GetNewRainbowBomb(int x, int y, engine::Vec3 position, bool isCombination);
  Chip* GetNewColorHBomb(int x, int y, engine::Vec3 position, int id, bool isCombination);
  Chip* GetNewColorVBomb(int x, int y, engine::Vec3 position, int id, bool isCombination);
  Chip2x2* GetNewChip2x2(int x, int y, engine::Vec3 position, int id, bool isCombination);
  Chip* AddPowerup(int x, int y, Powerup p, int setChipId);
  void AddPowerup(Powerup p);
  // Places a new chip at (x, y) one cell upstream of the chip still falling below it, at that
  // chip's speed, so that the two fall without a gap.
  void SetChipPositionNextDownChip(int x, int y);

  // Crushing and scoring: every hit on a cell comes through SlotCrush. It lets the moving and
  // rotating regions see the hit, hits the cell's layers, scores and crushes its chip, then hits
  // its block (or, with radius, the crushable blocks beside an empty cell). True when a block
  // stood on the cell and was not already on its way out.
  bool SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip, int addScoreBlockCount,
                 int fromCrushId, Side crushDir, bool doPaintJelly, int subId, bool isSpecialBlock);
  // The block part of SlotCrush, also called alone.
  bool BlockCrush(int x, int y, bool radius, int fromCrushId, int subId);
  // Adds the score of one crushed chip (times the combo outside the bonus) and floats it.
  void SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount);
  // SlotCrush after `delay` seconds (never as a special chip's hit); ends with the board.
  void DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                      int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId);

  // Outlines and the tutorial highlight.
  BoardOutlineType GetOutlineType(int x, int y) const;
  void DrawBoardOutline();
  void OffBoardOutline();
  // Stops a fade under way and starts ProcessFadeBoardOutline.
  void FadeBoardOutline(bool isFadeIn);
  engine::Routine ProcessFadeBoardOutline(bool isFadeIn);
  void DrawMovingSlotOutlineEffect(MapDataMovingSlot& movingSlot);
  void DrawRotationSlotOutlineEffect(MapDataRotationSlot& rotationSlot);
  static int GetOutlineSideType(const BoardGrid<bool>& baseSlots, int x, int y);
  void DrawOutlineEffect(std::vector<engine::Ref<engine::Entity>>* addLists, Slot* parentSlot, int sideData);
  engine::Entity* CreateMovableBoardEffect(engine::Transform& parent);
  void DrawTutorialOutlineEffect();
  void createTutorialOutlineEffect(int x, int y, Side side);
  engine::Routine doTutorialCursorAnimation(int startX, int startY, int endX, int endY);
  void RemoveTutorialOutlineEffect();

  // Digging boards in play: the window scrolls one line at a time toward the entering edge's
  // opposite side, bringing new lines in from the level's dig grids.
  bool IsDigBlock(int x, int y) const;
  int SearchHighestDigBlock() const;
  bool DigCheckLineDataIndexEnd() const;
  void DigAddUpLineDataIndex();
  engine::Routine ProcessDigMoveNextLine();
  engine::Routine ProcessDigBoard();
  // After a sideways line: the slot now on each generator cell generates (from the drop list
  // entry its cell had reached), and no other slot does. Keys are slot keys.
  void KeepGeneratorsOnTheirCells(const std::map<int, int>& generatorCells);
  void DigExecuteForLoopContents(int x, int y);
  static bool DigCheckRangeOut(int x, int y);
  engine::Routine ProcessDigDestroySlot(BoardPosition grid);
  Slot* DigCreateSlot(int x, int y);
  void DigCreateBlock(int x, int y);
  void DigCreateChip(int x, int y);
  void DigCreatePowerups(int x, int y);
  void DigDestroySlotData(int x, int y);
  void DigDestroySlot(Slot* fromSlot, Slot* toSlot);

  // Slot moves, ribbon links and drag lines.
  // Carries the slot of a cell, with its board data, to another cell and animates it there;
  // returns the time the move takes. Neighbour tables are left to the caller.
  float MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime, engine::Ease easeType);
  static engine::Routine TweenScaleSlot(engine::Ref<engine::Entity> obj, engine::Ease easeType);
  static bool CheckCanRemoveRibbonBlock(int sx, int sy, Ribbon* startRibbonData);
  static void ReplaceRibbonLink(int sx, int sy, Ribbon* startRibbonData);
  // One piece of the fruit box's drag line from `from` toward `to`; the caller owns it.
  engine::Entity* GetNewFruitBoxDragLine(engine::Vec3 from, engine::Vec3 to);

  // Multi-board levels: after a sub-board's path connects, the next one is built beside it on the
  // side of its exit gate and the camera pans over.
  engine::Routine GoNextMapOrClear();
  engine::Routine MoveNextMap();

  // The level whose sub-board is built (MapData::main at the last build).
  MapData* Level() const { return level_.get(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // The build steps, in CreateBoard's order.
  void GenerateSlots();
  void GenerateBlocks();
  void SetYarnBlocks();
  void GenerateWalls();
  void GenerateDropWalls();
  void GenerateChips();
  void GeneratePowerups();
  void SetRailSlot();
  void GenerateLurivanGate();
  void GenerateJelly();
  void GenerateMilkTileFirst();
  void GenerateRescueGingerMan();

  engine::Routine delayedSlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                                   int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                                   int subId);

  // Returns the pooled pieces under `t` to their pools; the rest stays.
  static void ReturnPooledPieces(engine::Transform& t);
  // The slot group's X after the column balance, from the anchor's X.
  float BalancedGroupX(float anchorX) const;
  // A chip template spawned at `position`, named, and set into slot (x, y) when it exists.
  Chip* PlaceChip(engine::Entity* e, int x, int y, engine::Vec3 position, const std::string& name);
  void Muteki(Chip* c, bool isCombination) const;

  std::shared_ptr<MapData> level_;
  engine::RoutineHandle fadeOutline_;
  // `slots` by key for the keys of a full-size board: cell look-ups run many times a frame.
  std::array<engine::Ref<Slot>, static_cast<std::size_t>(BOARD_WIDTH * BOARD_HEIGHT)> slotGrid_{};
};

}  // namespace game
