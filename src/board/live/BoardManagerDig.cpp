/*
 * Scrolls a digging board through its window one line at a time. ProcessDigMoveNextLine advances
 * the level's line index and runs ProcessDigBoard, which visits each cell of the window: a slot at
 * the leaving edge slides out and is destroyed, the others shift by one cell, and the entering
 * line is built anew. The new slot, block, chip and powerup are read from the level's dig grids at
 * a position derived from the line index, so the index has to move before the pass and stay put
 * during it. The slot comes first, because the steps after it check the board data it fills in.
 */
#include <algorithm>
#include <cstdlib>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGenerator.h"
#include "board/live/SlotGravity.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "engine/tween/Targets.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr int DIGGING_MASK = 1;

// Bounds are tested against the declared dig size and the real extent of blocksDig. The other dig
// grids are indexed on the strength of this test, so they need the same shape.
bool InDigGrid(const MapData& level, BoardPosition p) {
  return p.x >= 0 && p.y >= 0 && p.x < level.widthDig && p.y < level.heightDig &&
         static_cast<std::size_t>(p.x) < level.blocksDig.size() &&
         static_cast<std::size_t>(p.y) < level.blocksDig[static_cast<std::size_t>(p.x)].size();
}

// Does no bounds check, so call InDigGrid first. decltype(auto) passes on the reference that
// indexing yields, which lets DigCreateChip write back into the level's chips.
template <class Grid>
decltype(auto) DigCell(Grid& grid, BoardPosition p) {
  return grid[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)];
}

float MovingSlotTime() {
  GameMain* gm = GameMain::main.Get();
  return gm ? gm->movingSlotTime : BoardManager::MOVING_SLOT_TIME;
}

engine::Ease MovingSlotEase() {
  GameMain* gm = GameMain::main.Get();
  return gm ? gm->movingSlotEase : engine::Ease::Linear;
}

void ShowDiggingMask(bool show) {
  LevelLink& link = LevelLink::Get();
  if (show && link.enableGameCameraMasking) link.enableGameCameraMasking(DIGGING_MASK);
  if (!show && link.disableGameCameraMasking) link.disableGameCameraMasking();
}

}  // namespace

// Depends on the numeric values of IBlockType: 35 and 42 count, 36 to 41 do not, so renumbering
// the enum changes the result.
bool BoardManager::IsDigBlock(int x, int y) const {
  if (!boardData || !boardData->GetSlot(x, y)) return false;
  const int t = static_cast<int>(boardData->blocks[x][y]);
  return (t >= 21 && t <= 35) || (t >= 42 && t <= 50);
}

// Measures how far dig blocks reach into the window, counted from the edge where new lines enter.
// With a height of 9, direction 2 and the lowest dig block at y = 3, the result is 9 - 1 - 3 = 5.
int BoardManager::SearchHighestDigBlock() const {
  const MapData* level = level_.get();
  if (!level) return 0;
  int lowY = height, highY = -1, lowX = width, highX = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (!IsDigBlock(x, y)) continue;
      lowY = std::min(lowY, y);
      highY = std::max(highY, y);
      lowX = std::min(lowX, x);
      highX = std::max(highX, x);
    }
  }
  // With no dig block the answer is 0, the same as when they all lie on the entering line.
  if (highY < 0) return 0;
  switch (level->diggingScrollDirection) {
    case 1:
      return highY;
    case 2:
      return height - 1 - lowY;
    case 3:
      return highX;
    case 4:
      return width - 1 - lowX;
    default:
      return 0;
  }
}

// An index equal to the dig size still counts as inside: with heightDig 12, index 12 scrolls and
// 13 ends. The limit is the height for vertical scrolls and the width for sideways ones.
bool BoardManager::DigCheckLineDataIndexEnd() const {
  const MapData* level = level_.get();
  if (!level) return false;
  switch (level->diggingScrollDirection) {
    case 1:
    case 2:
      return level->currentLineDataIndex > level->heightDig;
    case 3:
    case 4:
      return level->currentLineDataIndex > level->widthDig;
    default:
      return false;
  }
}

void BoardManager::DigAddUpLineDataIndex() {
  if (level_) level_->currentLineDataIndex += 1;
}

// Calls itself while GameMain reports that the digging condition holds. That works because
// ProcessDigBoard clears isProcessDigBoard before it finishes; otherwise the guard at the top
// would end the nested call at once.
engine::Routine BoardManager::ProcessDigMoveNextLine() {
  if (isProcessDigBoard) co_return;
  co_await engine::NextFrame{};
  DigAddUpLineDataIndex();
  if (DigCheckLineDataIndexEnd()) co_return;
  ShowDiggingMask(true);
  co_await ProcessDigBoard();
  GameMain* gm = GameMain::main.Get();
  if (gm && gm->CheckDiggingCondition()) co_await ProcessDigMoveNextLine();
}

engine::Routine BoardManager::ProcessDigBoard() {
  isProcessDigBoard = true;
  LevelLink::PlaySound(SFXIndex::DigLine);
  const int direction = level_ ? level_->diggingScrollDirection : 0;
  // Sideways, every slot of the generator row moves along the row, its generator with it, and
  // the new column comes without one: after a few lines the generators had crowded out of the
  // window and nothing refilled the later boards. So there the generators stay on their cells.
  const bool sideways = direction == 3 || direction == 4;
  std::map<int, int> generatorCells;  // slot key → next entry of its fixed drop list
  if (sideways) {
    // Recorded before any slot moves, while each generator still stands on its own cell.
    for (const auto& [key, ref] : slots) {
      if (const Slot* s = ref.Get()) {
        if (const SlotGenerator* g = s->GetComponent<SlotGenerator>()) generatorCells[key] = g->generatorDropIndex;
      }
    }
  }
  // Each cell is visited after the cell its slot moves into has been vacated.
  for (int i = 0; i < width; ++i) {
    for (int k = 0; k < height; ++k) {
      switch (direction) {
        case 1:
          DigExecuteForLoopContents(i, height - 1 - k);
          break;
        case 3:
          DigExecuteForLoopContents(width - 1 - i, k);
          break;
        // Directions 2 and 4 move slots toward lower indices, so plain ascending order empties
        // each target first.
        default:
          DigExecuteForLoopContents(i, k);
          break;
      }
    }
  }
  if (sideways) KeepGeneratorsOnTheirCells(generatorCells);
  // Lasts as long as the slot tweens, so the mask and the busy flag hold until the line has come
  // to rest.
  co_await engine::Seconds{MovingSlotTime()};
  ShowDiggingMask(false);
  isProcessDigBoard = false;
}

// Example with 9 cells per column: a generator at (0, 8), key 8, with drop index 4 is carried to
// (1, 8), key 17. The new slot on key 8 receives a generator with index 4, and the one on key 17
// is removed unless that cell had its own, in which case it takes that cell's index.
void BoardManager::KeepGeneratorsOnTheirCells(const std::map<int, int>& generatorCells) {
  for (const auto& [key, ref] : slots) {
    Slot* s = ref.Get();
    if (s == nullptr) continue;
    SlotGenerator* g = s->GetComponent<SlotGenerator>();
    const auto kept = generatorCells.find(key);
    if (kept == generatorCells.end()) {
      if (g != nullptr) {
        s->generator = false;
        engine::Object::Destroy(g);
      }
    } else if (g == nullptr || g->PendingDestroy()) {
      // A generator already marked for destruction counts as absent; otherwise the index would be
      // written to a component about to vanish.
      s->GetEntity().AddComponent<SlotGenerator>().generatorDropIndex = kept->second;
    } else {
      g->generatorDropIndex = kept->second;
    }
  }
}

// Handles one cell of the pass. With a delta of (0, 1), a slot in the top row has no target and
// leaves, while one in the row below moves up into the emptied cell.
void BoardManager::DigExecuteForLoopContents(int x, int y) {
  if (!level_) return;
  const IntVector2 d = level_->GetDiggingDirectionXYDelta();
  if (DigCheckRangeOut(x + d.x, y + d.y)) {
    StartRoutine(ProcessDigDestroySlot(BoardPosition(x, y)));
    return;
  }
  const float time = MovingSlotTime();
  const engine::Ease ease = MovingSlotEase();
  MoveSlot(x, y, x + d.x, y + d.y, time, ease);
  if (!level_->DigCheckLastLine(x, y)) return;
  // Must follow MoveSlot, since DigCreateSlot refuses a cell that the board data still marks as
  // having a slot.
  Slot* s = DigCreateSlot(x, y);
  DigCreateBlock(x, y);
  DigCreateChip(x, y);
  DigCreatePowerups(x, y);
  RefreshNearSlots();
  SlotGravity::Reshading();
  // The new slot was placed one cell upstream; sharing the time and ease of MoveSlot brings it in
  // level with the rest of its column or row.
  if (s) engine::tw::Move(s->GetTransform(), GetSlotPosition(x, y), time).SetEase(ease);
}

bool BoardManager::DigCheckRangeOut(int x, int y) { return x < 0 || y < 0 || x >= width || y >= height; }

engine::Routine BoardManager::ProcessDigDestroySlot(BoardPosition grid) {
  const IntVector2 d = level_ ? level_->GetDiggingDirectionXYDelta() : IntVector2{0, 0};
  // Both slots are looked up before the data is cleared and the neighbour moves in. With a delta
  // of (0, 1) and the cell (4, 8), `to` is the slot from (4, 7), which takes this cell over.
  engine::Ref<Slot> from = GetSlot(grid.x, grid.y);
  engine::Ref<Slot> to = GetSlot(grid.x - d.x, grid.y - d.y);
  // The cell is freed before the slide, so the next slot can be stored here while the old entity
  // is still moving out.
  DigDestroySlotData(grid.x, grid.y);
  const float time = MovingSlotTime();
  if (Slot* s = from.Get()) {
    engine::tw::Move(s->GetTransform(), GetSlotPosition(grid.x + d.x, grid.y + d.y), time).SetEase(MovingSlotEase());
  }
  co_await engine::Seconds{time};
  // The references are resolved again after the wait, as either slot may have been destroyed
  // meanwhile.
  DigDestroySlot(from.Get(), to.Get());
}

void BoardManager::DigDestroySlotData(int x, int y) {
  EraseSlot(SlotKey(x, y));
  if (!boardData || !boardData->InGrid(x, y)) return;
  boardData->slots[x][y] = false;
  MatchAnalysisChanges::Bump();
  boardData->chips[x][y] = 0;
  boardData->blocks[x][y] = IBlockType::None;
  boardData->tunnel[x][y] = 0;
}

void BoardManager::DigDestroySlot(Slot* fromSlot, Slot* toSlot) {
  if (!fromSlot || !toSlot) return;
  const BoardPosition at(fromSlot->x, fromSlot->y);
  // The generator row stays where it is: the slot taking the row over generates from now on.
  // Sideways the scroll itself keeps the generators on their cells.
  const int direction = level_ ? level_->diggingScrollDirection : 0;
  if (direction != 3 && direction != 4 && fromSlot->GetComponent<SlotGenerator>() && !toSlot->GetComponent<SlotGenerator>() &&
      (dicGeneratorDrop.Contains(at) || dicGeneratorSpecialDrop.Contains(at))) {
    toSlot->GetEntity().AddComponent<SlotGenerator>();
  }
  // Cuts the link between chip and slot in both directions, so a chip returned to its pool does
  // not keep pointing at a destroyed slot.
  if (SlotForChip* holder = fromSlot->slotForChip.Get()) {
    if (Chip* c = holder->GetChip()) c->parentSlot = nullptr;
    holder->chip = nullptr;
    MatchAnalysisChanges::Bump();
  }
  // Has to precede Destroy, while the pooled pieces still hang under this slot.
  ReturnPooledPieces(fromSlot->GetTransform());
  engine::Object::Destroy(&fromSlot->GetEntity());
}

Slot* BoardManager::DigCreateSlot(int x, int y) {
  if (!boardData || !level_ || !slotGroup || boardData->GetSlot(x, y) || !boardData->InGrid(x, y)) return nullptr;
  MapData& level = *level_;
  const BoardPosition dig = level.TransformXYConsiderCurrentLineDataIndex(x, y);
  const IntVector2 d = level.GetDiggingDirectionXYDelta();
  engine::Entity* e = ContentAssistant::GetItem("SlotEmpty");
  Slot* slot = e ? e->GetComponent<Slot>() : nullptr;
  if (!slot) {
    if (e) engine::Object::Destroy(e);
    return nullptr;
  }
  MapBoardData& data = *boardData;
  const float halfW = static_cast<float>(data.width - 1) / 2.0f;
  const float halfH = static_cast<float>(data.height - 1) / 2.0f;
  e->SetName("Slot_" + std::to_string(x) + "x" + std::to_string(y));
  e->GetTransform().SetParent(&slotGroup->GetTransform(), false);
  // Subtracting the delta starts the slot one cell outside its place. For a width of 9, x = 0 and
  // d.x = 1, halfW is 4 and X is -68 * (4 + 1) = -340, one cell left of the final -272.
  e->GetTransform().SetLocalPosition({-slotoffset * (halfW - static_cast<float>(x - d.x)),
                                      -slotoffset * (halfH - static_cast<float>(y - d.y)), 0});
  slot->x = x;
  slot->y = y;
  MatchAnalysisChanges::Bump();
  // Parity comes from the dig position, not the window cell, so the pattern follows the scrolled
  // content. abs is needed because a negative odd sum gives -1 under % 2.
  slot->SetSlotBackground(std::abs(dig.x + dig.y) % 2);
  // Outside the dig grid, the new slot uses the values the window already holds for this cell.
  if (InDigGrid(level, dig)) {
    data.rockCandyTile[x][y] = DigCell(level.rockCandyTileDig, dig);
    data.dropDirection[x][y] = DigCell(level.dropDirectionDig, dig);
    data.dropLock[x][y] = DigCell(level.dropLockDig, dig);
  }
  slot->GenerateRockCandy(data.rockCandyTile[x][y]);
  slot->SetDropDirection(data.dropDirection[x][y]);
  slot->SetDropLock(data.dropLock[x][y]);
  slot->Initialize();
  data.slots[x][y] = true;
  MatchAnalysisChanges::Bump();
  StoreSlot(SlotKey(x, y), slot);
  return slot;
}

void BoardManager::DigCreateBlock(int x, int y) {
  if (!boardData || !level_ || !boardData->GetSlot(x, y)) return;
  MapData& level = *level_;
  const BoardPosition dig = level.TransformXYConsiderCurrentLineDataIndex(x, y);
  if (!InDigGrid(level, dig)) return;
  const IBlockType kind = DigCell(level.blocksDig, dig);
  // The window's block grid is what the dig-block search reads, so a block brought in by the
  // scroll is written there too; without it the scroll would not see the blocks it brought.
  boardData->blocks[x][y] = kind;
  CompatibleCreateBlock(x, y, kind, DigCell(level.param1Dig, dig), DigCell(level.param2Dig, dig));
}

void BoardManager::DigCreateChip(int x, int y) {
  if (!boardData || !level_) return;
  MapData& level = *level_;
  const BoardPosition dig = level.TransformXYConsiderCurrentLineDataIndex(x, y);
  if (!InDigGrid(level, dig)) return;
  const IBlockType k = DigCell(level.blocksDig, dig);
  const bool holdsChip = MapData::IsBlockTypeIncludingChip(k);
  std::int32_t& chip = DigCell(level.chipsDig, dig);
  // These two lines write to the level's own grid. A block that holds no chip forces the entry to
  // -1, while a chip-holding block turns -1 into 0, so that it does not come in empty.
  if (!boardData->GetSlot(x, y) || (k != IBlockType::None && !holdsChip)) chip = -1;
  if (holdsChip && chip == -1) chip = 0;
  const int c = boardData->GetChipDig(dig.x, dig.y);
  // The value decides just whether a chip is made; no id is passed on to GetNewSimpleChip.
  if (c < 0 || c == 9 || c == 10 || (k != IBlockType::None && !holdsChip)) return;
  // GetSlotPosition gives the final cell, but the slot is still one cell upstream. Zeroing the
  // local position puts the chip on its slot, so both slide in together.
  if (Chip* made = GetNewSimpleChip(x, y, GetSlotPosition(x, y))) made->GetTransform().SetLocalPosition({0, 0, 0});
}

void BoardManager::DigCreatePowerups(int x, int y) {
  if (!boardData || !level_ || !boardData->GetSlot(x, y)) return;
  MapData& level = *level_;
  const BoardPosition dig = level.TransformXYConsiderCurrentLineDataIndex(x, y);
  if (!InDigGrid(level, dig)) return;
  const int power = DigCell(level.powerUpsDig, dig);
  // Zero or a negative entry means no powerup.
  if (power > 0) AddPowerup(x, y, static_cast<Powerup>(power), -1);
}

}  // namespace game
