/*
 * Moves whole parts of the board between player moves: pieces one step along rail loops,
 * rectangular regions to another place, and squares by a quarter turn. Each top-level routine
 * waits until the game is idle, then changes the live slots and the model grids in `boardData`,
 * and animates the result. The slides and turns can instead run a scale pulse that points out the
 * moving parts without changing the board. The routines share `isPlaying`, the `animate` counter
 * and, for rails and slides, `isLockDrop`. Since they suspend across frames, objects are held
 * through `Ref`s or indices and looked up again after waits.
 */
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGenerator.h"
#include "board/live/SlotGravity.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "data/util/Utils.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

// The pulse of a turning square before and after its turn.
constexpr float ROTATION_SCALE = 1.2f;
// Used for the growth, for the shrink, and as the delay of the pieces' own rotation. With the
// pause below, the pulse adds 0.24 + 0.1 + 0.24 = 0.58 seconds to the turn itself.
constexpr float ROTATION_SCALE_TIME = 0.24f;
constexpr float ROTATION_SCALE_BACK_DELAY = 0.1f;
constexpr float ROTATION_SETTLE_TIME = 0.2f;
// Rail loops are closed, so a walk longer than the board has cells is a broken loop.
constexpr int MAX_RAIL_STEPS = BOARD_WIDTH * BOARD_HEIGHT;

// The hook is optional: with none set, the sound is skipped and the move goes on.
void PlayCap(SFXIndex index) {
  if (auto& play = PlayHooks::Get().playCap) play(index);
}

bool WonOrLost(const GameMain& gm) { return gm.isGameResult; }

engine::Routine WaitIdle(GameMain& gm) {
  co_await Utils::WaitFor([&gm]() { return gm.CanIWait(); }, 0.1f);
}

// A tween that is not valid ends the wait at once, so a caller cannot hang on a target that has
// gone.
engine::Routine WaitTween(engine::Tween tween) {
  while (tween.Valid() && !tween.IsDone()) co_await engine::NextFrame{};
}

bool GingerManGoalOpen(const GameMain& gm) {
  return gm.countOfEachTargetCount[static_cast<std::size_t>(CollectBlockType::RescueGingerMan)] > 0;
}

// A slide or a turn can bring a piece to a rescue cell without a player's move, so the whole board
// is checked afterwards. With no such goal left to collect, the scan is skipped.
void CheckEveryRescueCell(GameMain& gm) {
  if (!GingerManGoalOpen(gm)) return;
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) gm.CheckRescueGingerMan(x, y);
  }
}

// What a rail slot carries along its loop.
struct RailLoad {
  // Held as `Ref`s and resolved again where they are used; null stands for a slot without that
  // piece, which travels along the loop like a full one.
  engine::Ref<Chip> chip;
  engine::Ref<BlockInterface> block;
  bool gravity = false;
};

// Must be taken before the slot receives its new load, since it reads what the slot holds now.
RailLoad LoadOf(const Slot& s) { return {engine::Ref<Chip>(s.GetChip()), engine::Ref<BlockInterface>(s.GetBlock()), s.gravity}; }

// The sum of both distances is 1 for cells that share a side. A diagonal step gives 2 and so
// counts as a jump, just as a step from (0, 0) to (4, 0) does.
bool StraightNeighbours(const Slot& a, const Slot& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

// The sprites of a turning square drawn above the board while it turns, and back after.
void MoveSortingLayer(engine::Entity& root, int from, int to) {
  std::vector<engine::SpriteRenderer*> sprites;
  root.CollectInChildren(sprites, true);
  for (engine::SpriteRenderer* sprite : sprites) {
    if (sprite->sortingLayer == from) sprite->sortingLayer = to;
  }
}

// A region slides only into cells that are outside the board or hold no slot (or that it leaves
// itself): a slot it landed on would be lost under it, with the chip on it still standing there.
bool SlideFits(const BoardManager& board, const MapDataMovingSlot& region) {
  // For a region two cells wide at x = 0 and 1 that slides right by one, the destinations are 1
  // and 2. Cell 1 is occupied but is left by the region itself, so the answer depends on cell 2
  // alone.
  const std::vector<GameMain::FromToCoordinate> path = GameMain::GetMovingPathEachSlot(region);
  const auto leaves = [&path](int x, int y) {
    for (const GameMain::FromToCoordinate& step : path) {
      if (step.FromX == x && step.FromY == y) return true;
    }
    return false;
  };
  for (const GameMain::FromToCoordinate& step : path) {
    // One blocked cell refuses the whole region, so a region is not torn apart by a partial slide.
    if (board.GetSlot(step.ToX, step.ToY) != nullptr && !leaves(step.ToX, step.ToY)) return false;
  }
  return true;
}

// The scale pulse of a group of slots around `centre`, which is destroyed after it.
engine::Routine PulseSlots(engine::Entity& group, engine::Entity& centre, std::vector<engine::Ref<Slot>> slots) {
  // Hanging the slots under `centre` lets one scale tween resize them together around its
  // position.
  for (const engine::Ref<Slot>& ref : slots) {
    if (Slot* s = ref.Get()) s->GetTransform().SetParent(&centre.GetTransform(), true);
  }
  // The references taken as parameters may be stale once the tween has been awaited, so both
  // entities are looked up again through these.
  const engine::Ref<engine::Entity> groupRef(&group);
  const engine::Ref<engine::Entity> centreRef(&centre);
  co_await BoardManager::TweenScaleSlot(centreRef, engine::Ease::OutQuad);
  engine::Entity* g = groupRef.Get();
  for (const engine::Ref<Slot>& ref : slots) {
    // The slots go back to the group before the centre is destroyed, so that none is left under
    // it.
    if (Slot* s = ref.Get(); s != nullptr && g != nullptr) s->GetTransform().SetParent(&g->GetTransform(), true);
  }
  if (engine::Entity* c = centreRef.Get()) engine::Object::Destroy(c);
}

}  // namespace

// Gives the neighbouring cell from which a piece appears to enter. A picture of 3 on cell (4, 2)
// gives (0, 1), so the piece starts at (4, 3). An unlisted picture gives no offset, and the piece
// starts on its own cell.
BoardPosition GameMain::RailEntryOffset(int railImage) {
  switch (railImage) {
    case 1:
    case 6:
    case 11:
      return {-1, 0};
    case 2:
    case 8:
    case 9:
      return {1, 0};
    case 3:
    case 7:
    case 10:
      return {0, 1};
    case 4:
    case 5:
    case 12:
      return {0, -1};
    default:
      return {0, 0};
  }
}

// Walks each loop once with one load in hand. For A, B, C and back to A: B receives A's load while
// B's is held, C receives B's, and A receives C's, which ends the walk. The start slot is thus
// written last, after its own load has been passed on.
engine::Routine GameMain::DoMoveRailBoard() {
  co_await WaitIdle(*this);
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr) co_return;
  isPlaying = false;
  engine::BusyCounter::Token busy = animate.Hold();
  isLockDrop = true;
  const MapBoardData& data = *board->boardData;
  for (const engine::Ref<Slot>& startRef : board->listRailStartSlot) {
    Slot* start = startRef.Get();
    if (start == nullptr) continue;
    RailLoad carry = LoadOf(*start);
    Slot* before = start;
    for (int step = 0; step < MAX_RAIL_STEPS; ++step) {
      Slot* next = before->railNextSlot.Get();
      if (next == nullptr) break;
      // Read before `next` is overwritten below; otherwise its load would be lost and the same
      // piece would be handed round the loop.
      const RailLoad held = LoadOf(*next);
      Chip* chip = carry.chip.Get();
      BlockInterface* block = carry.block.Get();
      // The jump from a loop's end back to its start: the piece comes in from the side the
      // rail picture of the cell shows, not from the far end of the loop.
      if (!StraightNeighbours(*before, *next)) {
        // The bounds test guards the array index. Off the grid the picture counts as 0, which
        // means no entry offset.
        const int picture = data.InGrid(next->x, next->y) ? data.railImage[next->x][next->y] : 0;
        const BoardPosition entry = RailEntryOffset(picture);
        const engine::Vec3 from = board->GetSlotPosition(next->x + entry.x, next->y + entry.y);
        if (chip != nullptr) chip->GetTransform().SetPosition(from);
        if (block != nullptr) block->GetTransform().SetPosition(from);
      }
      // The block's own reference to its slot is set here along with the slot's reference to the
      // block, so the two agree.
      if (block != nullptr) block->slot = next;
      next->SetBlock(block);
      next->SetChip(chip);
      // The gravity flag belongs to the load and travels with it, which is why the shading is
      // redone after the walk.
      next->gravity = carry.gravity;
      MatchAnalysisChanges::BumpSlot(next);
      const engine::Vec3 target = next->GetTransform().Position();
      if (chip != nullptr) engine::tw::Move(chip->GetTransform(), target, MoveRailAnimationDuration);
      if (block != nullptr) engine::tw::Move(block->GetTransform(), target, MoveRailAnimationDuration);
      carry = held;
      before = next;
      if (next == start) break;
    }
  }
  // One wait covers all loops, since their tweens start in the same frame and share one duration.
  co_await engine::Seconds{MoveRailAnimationDuration};
  SlotGravity::Reshading();
  isPlaying = true;
  busy.Release();
  isLockDrop = false;
  co_await WaitIdle(*this);
}

// Lists the cells from the leading edge backwards, so a slot enters a cell that its predecessor in
// the region has already left. With start (2, 5), target (3, 5), width 2 and height 1, the steps
// are (3, 5) to (4, 5), then (2, 5) to (3, 5). In the opposite order the first slot would land on
// the second.
std::vector<GameMain::FromToCoordinate> GameMain::GetMovingPathEachSlot(const MapDataMovingSlot& region) {
  int fromX = region.startX;
  int fromY = region.startY;
  int toX = region.targetX;
  int toY = region.targetY;
  // A reversed region travels from its target back to its start, with the same size and the signs
  // of both distances turned.
  if (region.isMoveReverse()) {
    std::swap(fromX, toX);
    std::swap(fromY, toY);
  }
  const int dx = toX - fromX;
  const int dy = toY - fromY;
  std::vector<FromToCoordinate> path;
  for (int c = 0; c < region.width; ++c) {
    for (int r = 0; r < region.height; ++r) {
      const int x = dx > 0 ? fromX + region.width - 1 - c : fromX + c;
      // `fromY` is the highest row of the region. Moving down begins at the lowest row: with
      // `fromY` 5 and height 2, row 4 goes first and row 5 follows.
      const int y = dy < 0 ? fromY - region.height + 1 + r : fromY - r;
      path.push_back({x, y, x + dx, y + dy});
    }
  }
  return path;
}

// The first move slides all regions that fit; later calls slide just those whose trigger is due.
engine::Routine GameMain::DoMoveBoard(bool firstMove) {
  co_await WaitIdle(*this);
  if (WonOrLost(*this)) co_return;
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr) co_return;
  if (firstMove && onFirstAction) {
    // The pulses run one after another, and the routine ends without sliding anything or touching
    // the play flags.
    for (std::size_t i = 0; i < board->boardData->listMovingSlot.size(); ++i) co_await DoScaleMovingBoard(i);
    co_return;
  }
  isPlaying = false;
  engine::BusyCounter::Token busy = animate.Hold();
  isLockDrop = true;
  moveGeneratorPosition = {};
  // Indices rather than references, because the region list is looked up again after the wait.
  std::vector<std::size_t> moved;
  std::vector<MapDataMovingSlot>& regions = board->boardData->listMovingSlot;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    if (!firstMove && !regions[i].IsTriggerOnGamePlay()) continue;
    // Tested in turn, after the `MoveSlot` calls of the regions before it. A region that does not
    // fit is skipped whole and does not get `MoveEndGamePlay`.
    if (!SlideFits(*board, regions[i])) continue;
    PlayCap(SFXIndex::GameBoardMove);
    for (const FromToCoordinate& step : GetMovingPathEachSlot(regions[i])) {
      waitingTimeOfMoveBoard = board->MoveSlot(step.FromX, step.FromY, step.ToX, step.ToY,
                                               waitingTimeMovingBoardByOne, engine::Ease::OutQuad);
      moveGeneratorPosition.Set(BoardPosition(step.FromX, step.FromY), BoardPosition(step.ToX, step.ToY));
    }
    moved.push_back(i);
  }
  // If nothing fitted, the outline stays as it is and only the flags are restored.
  if (!moved.empty()) {
    board->OffBoardOutline();
    co_await engine::Seconds{waitingTimeOfMoveBoard};
    // The board may have been replaced or destroyed during the wait, so the earlier pointer is not
    // used again.
    board = BoardManager::main.Get();
    if (board == nullptr || board->boardData == nullptr) co_return;
    board->DrawBoardOutline();
    board->FadeBoardOutline(true);
    for (std::size_t i : moved) {
      if (i >= board->boardData->listMovingSlot.size()) continue;
      MapDataMovingSlot& region = board->boardData->listMovingSlot[i];
      region.MoveEndGamePlay();
      region.ClearEffects();
      board->DrawMovingSlotOutlineEffect(region);
    }
    // The generators' tables go with their slots; a table already at a destination stays.
    for (const auto& [from, to] : moveGeneratorPosition) {
      // A clear flag is not carried over, so a flag already set at the destination survives.
      if (board->bringDownGenerator[from.x][from.y]) {
        board->bringDownGenerator[to.x][to.y] = true;
        board->bringDownGenerator[from.x][from.y] = false;
      }
      if (MapDataGeneratorDrop** list = board->dicGeneratorDrop.Find(from); list && !board->dicGeneratorDrop.Contains(to)) {
        // Copied out before the erase, because `list` points into the dictionary's own storage.
        MapDataGeneratorDrop* moving = *list;
        board->dicGeneratorDrop.Erase(from);
        board->dicGeneratorDrop.Set(to, moving);
      }
      if (MapDataGeneratorSpecialDrop** table = board->dicGeneratorSpecialDrop.Find(from);
          table && !board->dicGeneratorSpecialDrop.Contains(to)) {
        MapDataGeneratorSpecialDrop* moving = *table;
        board->dicGeneratorSpecialDrop.Erase(from);
        board->dicGeneratorSpecialDrop.Set(to, moving);
      }
    }
    // Neighbours and rescue cells are worked out last, when slots and generator tables are at
    // their new places.
    board->RefreshNearSlots();
    CheckEveryRescueCell(*this);
  }
  isPlaying = true;
  busy.Release();
  isLockDrop = false;
  co_await WaitIdle(*this);
}

// Starts one routine per square so that they run side by side, then waits for each in turn. The
// order of waiting does not matter: the total is that of the longest one.
engine::Routine GameMain::DoRotationBoard(bool firstMove) {
  co_await WaitIdle(*this);
  BoardManager* board = BoardManager::main.Get();
  if (WonOrLost(*this) || board == nullptr || board->boardData == nullptr) co_return;
  std::vector<engine::RoutineHandle> turns;
  for (std::size_t i = 0; i < board->boardData->listRotationSlot.size(); ++i) {
    turns.push_back(StartRoutine(firstMove && onFirstAction ? DoScaleRotationBoard(i) : DoRotationBoardEachBoard(i, firstMove)));
  }
  for (const engine::RoutineHandle& turn : turns) {
    while (turn.IsRunning()) co_await engine::NextFrame{};
  }
  co_await WaitIdle(*this);
}

engine::Routine GameMain::DoRotationBoardEachBoard(std::size_t index, bool firstMove) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr || index >= board->boardData->listRotationSlot.size()) co_return;
  MapBoardData* data = board->boardData;
  MapDataRotationSlot& square = data->listRotationSlot[index];
  if (!square.IsTriggerOnGamePlay() && !firstMove) co_return;
  engine::Entity* group = board->slotGroup.Get();
  if (group == nullptr) co_return;
  // Squares turn at the same time and each holds its own token, so one that ends early does not
  // free the counter for the others.
  engine::BusyCounter::Token busy = animate.Hold();
  isPlaying = false;

  engine::Entity& centre = engine::Entity::Create("rotation_center", &group->GetTransform());
  const engine::Ref<engine::Entity> centreRef(&centre);
  engine::Vec3 pivot = board->GetSlotPosition(square.centerX, square.centerY);
  // On a grid pivot the centre lies on a corner between cells, as in a square of two by two. With
  // centre (4, 4) the pivot moves half a cell back on both axes, to the middle between (3, 3) and
  // (4, 4).
  if (square.isGrid) pivot = pivot - (board->GetSlotPosition(1, 1) - board->GetSlotPosition(0, 0)) * 0.5f;
  centre.GetTransform().SetPosition(pivot);

  const int n = square.size;
  const int x0 = square.Left();
  // The lowest row of the square: with top 5 and size 3 it is 3, so the rows are 3 to 5.
  const int yb = square.Top() - n + 1;
  PlayCap(SFXIndex::GameBoardRotate);
  // 270 degrees about z is the same end position as a quarter turn clockwise.
  const engine::Vec3 turn{0, 0, square.isClockwork ? 270.0f : 90.0f};

  // Everything is read from the source cells before any destination is written.
  struct Carried {
    int toX;
    int toY;
    std::int32_t chipCode;
    IBlockType blockKind;
  };
  std::vector<Carried> carried;
  // Keyed by destination. `Ref`s are kept because a slot may be destroyed while the square is
  // turning.
  std::map<int, engine::Ref<Slot>> replaced;
  std::vector<std::pair<int, bool>> cellHasSlot;
  for (int u = 0; u < n; ++u) {
    for (int v = 0; v < n; ++v) {
      const int sx = x0 + u;
      const int sy = yb + v;
      // Offsets count from the lower left cell. In a square of three, clockwise takes (0, 0) to
      // (0, 2), the upper left, and the other way takes it to (2, 0), the lower right; the middle
      // (1, 1) stays in both.
      const int du = square.isClockwork ? v : n - 1 - v;
      const int dv = square.isClockwork ? n - 1 - u : u;
      const int tx = x0 + du;
      const int ty = yb + dv;
      if (!data->InGrid(sx, sy) || !data->InGrid(tx, ty)) continue;
      Slot* s = board->SlotAtKey(BoardManager::SlotKey(sx, sy));
      if (s == nullptr) {
        // Holes turn with the square: the destination of an empty cell is recorded as having no
        // slot.
        cellHasSlot.emplace_back(BoardManager::SlotKey(tx, ty), false);
        continue;
      }
      // The slot takes its new coordinates at once, while the chip and block grids keep the old
      // layout until the square has landed.
      s->x = tx;
      s->y = ty;
      MatchAnalysisChanges::Bump();
      replaced[BoardManager::SlotKey(tx, ty)] = s;
      s->GetTransform().SetParent(&centre.GetTransform(), true);
      if (Chip* c = s->GetChip()) {
        // Steers the piece to zero rotation over the same time as the square's turn, so its
        // picture stays upright. The delay lets the growth finish first, as the turn does.
        engine::tw::Rotate(c->GetTransform(), {0, 0, 0}, RoationBoardAnimationDuration).SetDelay(ROTATION_SCALE_TIME);
      }
      if (BlockInterface* b = s->GetBlock()) {
        engine::tw::Rotate(b->GetTransform(), {0, 0, 0}, RoationBoardAnimationDuration).SetDelay(ROTATION_SCALE_TIME);
      }
      cellHasSlot.emplace_back(BoardManager::SlotKey(tx, ty), true);
      carried.push_back({tx, ty, data->chips[sx][sy], data->blocks[sx][sy]});
      // Stored under its new key only after the animation. Storing it here could overwrite a slot
      // of the square that the loop has yet to read.
      board->EraseSlot(BoardManager::SlotKey(sx, sy));
    }
  }
  // Splits the key back into column and row: were the board 9 high, key 23 would be x = 2 and y =
  // 5.
  for (const auto& [key, has] : cellHasSlot) data->slots[key / BOARD_HEIGHT][key % BOARD_HEIGHT] = has;

  board->FadeBoardOutline(false);
  // The square's own outline goes with the board's: at rest its pieces lie under the chips, but
  // on the lifted layer they would draw over the chips around and inside the turning square.
  // They are drawn anew once the square has landed.
  for (const engine::Ref<engine::Entity>& effect : square.listEffects) {
    if (engine::Entity* e = effect.Get()) e->SetActive(false);
  }
  MoveSortingLayer(centre, DefaultSortingLayerID, GameEffectSortingLayerID);
  co_await WaitTween(
      engine::tw::Scale(centre.GetTransform(), ROTATION_SCALE, ROTATION_SCALE_TIME).SetEase(engine::Ease::OutBack));
  if (centreRef.Get() == nullptr) co_return;
  co_await WaitTween(engine::tw::Rotate(centre.GetTransform(), turn, RoationBoardAnimationDuration));
  if (centreRef.Get() == nullptr) co_return;
  co_await WaitTween(
      engine::tw::Scale(centre.GetTransform(), 1.0f, ROTATION_SCALE_TIME).SetDelay(ROTATION_SCALE_BACK_DELAY));
  // `board`, `data`, `square` and `group` are used directly below, so the routine stops if the
  // board or its data changed during the animation.
  if (centreRef.Get() == nullptr || BoardManager::main.Get() != board || board->boardData != data) co_return;
  MoveSortingLayer(centre, GameEffectSortingLayerID, DefaultSortingLayerID);

  for (const Carried& c : carried) {
    data->chips[c.toX][c.toY] = c.chipCode;
    data->blocks[c.toX][c.toY] = c.blockKind;
  }
  for (const auto& [key, ref] : replaced) {
    Slot* s = ref.Get();
    if (s == nullptr) continue;
    board->StoreSlot(key, s);
    const BoardPosition at(s->x, s->y);
    SlotGenerator* generator = s->GetComponent<SlotGenerator>();
    // Generators stay with the cell here, unlike in a slide, where their tables move along with
    // the slots. A slot that lands on a generator cell gets the component or has its old one
    // switched on again; one that left such a cell keeps it disabled.
    if (board->dicGeneratorDrop.Contains(at) || board->dicGeneratorSpecialDrop.Contains(at)) {
      if (generator == nullptr) generator = &s->GetEntity().AddComponent<SlotGenerator>();
      generator->SetEnabled(true);
      generator->slot = s;
      generator->slotForChip = s->slotForChip;
      generator->vCreateOffset = SlotGenerator::CreateOffsetFor(s->dropDirection);
      s->generator = true;
    } else if (generator != nullptr) {
      s->generator = false;
      generator->SetEnabled(false);
    }
    engine::Transform& t = s->GetTransform();
    t.SetParent(&group->GetTransform(), true);
    const engine::Vec3 local = t.LocalPosition();
    // Turning and scaling leave small float errors, which would add up over repeated turns.
    // Rounding puts the slot back on whole units, for example 139.9999 to 140.
    t.SetLocalPosition({std::nearbyint(local.x), std::nearbyint(local.y), local.z});
    t.SetLocalEuler({0, 0, 0});
    if (Chip* c = s->GetChip()) {
      // The tween is ended first, or one still running could write over the zero rotation in a
      // later frame.
      engine::tw::KillAll(c->GetTransform());
      c->GetTransform().SetLocalEuler({0, 0, 0});
    }
    if (BlockInterface* b = s->GetBlock()) {
      engine::tw::KillAll(b->GetTransform());
      b->GetTransform().SetLocalEuler({0, 0, 0});
    }
  }
  board->DrawBoardOutline();
  board->FadeBoardOutline(true);
  square.ClearEffects();
  board->DrawRotationSlotOutlineEffect(square);
  board->RefreshNearSlots();
  engine::Object::Destroy(&centre);
  CheckEveryRescueCell(*this);

  co_await engine::Seconds{ROTATION_SETTLE_TIME};
  // Looked up again by index, since the settle time is another wait in which the list may have
  // changed.
  if (BoardManager* b = BoardManager::main.Get(); b != nullptr && b->boardData == data &&
                                                  index < data->listRotationSlot.size()) {
    data->listRotationSlot[index].MoveEndGamePlay();
  }
  busy.Release();
  isPlaying = true;
}

// Uses just the source cells of the path, so it pulses the slots that would move, around the
// region's start cell.
engine::Routine GameMain::DoScaleMovingBoard(std::size_t index) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr || index >= board->boardData->listMovingSlot.size()) co_return;
  engine::Entity* group = board->slotGroup.Get();
  if (group == nullptr) co_return;
  const MapDataMovingSlot& region = board->boardData->listMovingSlot[index];
  engine::Entity& centre = engine::Entity::Create("scale_center", &group->GetTransform());
  centre.GetTransform().SetPosition(board->GetSlotPosition(region.startX, region.startY));
  std::vector<engine::Ref<Slot>> pulsed;
  for (const FromToCoordinate& step : GetMovingPathEachSlot(region)) {
    if (Slot* s = board->GetSlot(step.FromX, step.FromY)) pulsed.emplace_back(s);
  }
  // `PulseSlots` takes the list by value, so its copy lives in that routine across the waits.
  co_await PulseSlots(*group, centre, pulsed);
}

engine::Routine GameMain::DoScaleRotationBoard(std::size_t index) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr || index >= board->boardData->listRotationSlot.size()) co_return;
  engine::Entity* group = board->slotGroup.Get();
  if (group == nullptr) co_return;
  const MapDataRotationSlot& square = board->boardData->listRotationSlot[index];
  engine::Entity& centre = engine::Entity::Create("scale_center", &group->GetTransform());
  centre.GetTransform().SetPosition(board->GetSlotPosition(square.centerX, square.centerY));
  std::vector<engine::Ref<Slot>> pulsed;
  // With left 2, top 5 and size 2 this visits columns 2 and 3 and rows 5 and 4. Cells without a
  // slot are left out, and the order has no effect on the pulse.
  for (int u = 0; u < square.size; ++u) {
    for (int v = 0; v < square.size; ++v) {
      if (Slot* s = board->GetSlot(square.Left() + u, square.Top() - v)) pulsed.emplace_back(s);
    }
  }
  co_await PulseSlots(*group, centre, pulsed);
}

}  // namespace game
