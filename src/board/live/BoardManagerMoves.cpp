/*
 * Moves parts of the board: single slots, ribbon links, drag lines and, at the largest scale, the
 * whole playfield. MoveSlot changes the slot map and board data at once and leaves only the
 * visible travel to a tween, so game logic sees the target cell before the animation ends. The
 * ribbon methods walk a chain both ways from one ribbon and stop at knots. GoNextMapOrClear raises
 * the map index and, if a board is left, runs MoveNextMap, which builds the next board, slides the
 * camera across and then takes the old one down.
 */
#include <cmath>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "engine/render/Camera.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/Ribbon.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr int PATH_MASK = 0;
// A ribbon chain longer than the board has cells is broken; its walk stops there.
constexpr int MAX_RIBBON_STEPS = BOARD_WIDTH * BOARD_HEIGHT;

engine::Vec3 Sub(engine::Vec3 a, engine::Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Length(engine::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
engine::Vec3 Unit(engine::Vec3 v) {
  const float n = Length(v);
  return n > 0 ? engine::Vec3{v.x / n, v.y / n, v.z / n} : engine::Vec3{};
}

// True when a walk from `start` away through `first` meets a knot before the chain ends or comes
// back to `start`.
bool KnotAlong(const Ribbon* start, Ribbon* first) {
  const Ribbon* from = start;
  Ribbon* cur = first;
  for (int step = 0; cur && cur != start && step < MAX_RIBBON_STEPS; ++step) {
    if (cur->knotLevel > 0) return true;
    Ribbon* next = cur->GetOtherRibbon(from);
    from = cur;
    cur = next;
  }
  return false;
}

engine::Vec3 MoveDirection(Side side) {
  switch (side) {
    case Side::Top:
      return {0, 1, 0};
    case Side::Bottom:
      return {0, -1, 0};
    case Side::Right:
      return {1, 0, 0};
    case Side::Left:
      return {-1, 0, 0};
    default:
      return {0, 0, 0};
  }
}

}  // namespace

// Returns the tween's duration, or movingTime unchanged when the slot is missing or the target is
// off the grid; in those cases nothing moves.
float BoardManager::MoveSlot(int fromX, int fromY, int targetX, int targetY, float movingTime,
                             engine::Ease easeType) {
  Slot* s = GetSlot(fromX, fromY);
  if (!s || !boardData || !boardData->InGrid(targetX, targetY)) return movingTime;
  StoreSlot(SlotKey(targetX, targetY), s);
  EraseSlot(SlotKey(fromX, fromY));
  MapBoardData& data = *boardData;
  data.slots[targetX][targetY] = true;
  data.slots[fromX][fromY] = false;
  data.chips[targetX][targetY] = data.chips[fromX][fromY];
  data.blocks[targetX][targetY] = data.blocks[fromX][fromY];
  data.tunnel[targetX][targetY] = data.tunnel[fromX][fromY];
  data.chips[fromX][fromY] = 0;
  data.blocks[fromX][fromY] = IBlockType::None;
  data.tunnel[fromX][fromY] = 0;
  data.safeObsSlot[targetX][targetY] = data.safeObsSlot[fromX][fromY];
  s->x = targetX;
  s->y = targetY;
  MatchAnalysisChanges::Bump();
  const engine::Vec3 target = GetSlotPosition(targetX, targetY);
  // Longer moves take longer, but less than in proportion, so two cells do not look sluggish.
  const float d = Length(Sub(target, s->GetTransform().Position()));
  // One cell gives cbrt(1), so movingTime itself; two cells give about 1.26 times movingTime and
  // eight cells give twice as much.
  const float time = movingTime * std::cbrt(d / slotoffset);
  engine::tw::Move(s->GetTransform(), target, time).SetEase(easeType);
  return time;
}

// Grows to 1.2, holds for half a second and shrinks back, 0.98 seconds in all. The Ref is read
// again after the waits because the entity may be gone by then.
engine::Routine BoardManager::TweenScaleSlot(engine::Ref<engine::Entity> obj, engine::Ease easeType) {
  if (engine::Entity* e = obj.Get()) engine::tw::Scale(e->GetTransform(), 1.2f, 0.24f).SetEase(easeType);
  co_await engine::Seconds{0.24f};
  co_await engine::Seconds{0.5f};
  if (engine::Entity* e = obj.Get()) engine::tw::Scale(e->GetTransform(), 1.0f, 0.24f).SetEase(easeType);
  co_await engine::Seconds{0.24f};
}

// True only when neither direction leads to a knot. The start ribbon's own knotLevel is not looked
// at.
bool BoardManager::CheckCanRemoveRibbonBlock(int /*sx*/, int /*sy*/, Ribbon* startRibbonData) {
  if (!startRibbonData) return false;
  return !KnotAlong(startRibbonData, startRibbonData->prevRibbon.Get()) &&
         !KnotAlong(startRibbonData, startRibbonData->nextRibbon.Get());
}

// Re-points the chain so that nextRibbon leads toward the start on the prev side and away from it
// on the next side, giving one direction throughout. Both sides advance one ribbon per step, and a
// knot on either side ends the whole walk.
void BoardManager::ReplaceRibbonLink(int /*sx*/, int /*sy*/, Ribbon* startRibbonData) {
  if (!startRibbonData) return;
  Ribbon* a = startRibbonData->prevRibbon.Get();
  Ribbon* b = startRibbonData->nextRibbon.Get();
  Ribbon* fromA = startRibbonData;
  Ribbon* fromB = startRibbonData;
  for (int step = 0; step < MAX_RIBBON_STEPS; ++step) {
    if (!a && !b) return;
    if ((a && a->knotLevel > 0) || (b && b->knotLevel > 0)) return;
    // Both walks reached the same ribbon, so the chain is a closed loop. Clearing its links opens
    // the loop there: with S, A, M, B in a ring and S as start, the first step relinks A and B and
    // the second clears M.
    if (a && a == b) {
      a->prevRibbon = nullptr;
      a->nextRibbon = nullptr;
      return;
    }
    if (a) {
      // Fetched before the links change, since the next two lines may overwrite the pointer that
      // led to it.
      Ribbon* o = a->GetOtherRibbon(fromA);
      a->nextRibbon = fromA;
      a->prevRibbon = o;
      fromA = a;
      a = o;
    }
    if (b) {
      Ribbon* o = b->GetOtherRibbon(fromB);
      b->prevRibbon = fromB;
      b->nextRibbon = o;
      fromB = b;
      b = o;
    }
  }
}

// Only the direction toward the second point counts: the line is placed half a slot from the
// first, however far apart they are. Horizontal gives 90 degrees, a match with a diagonal
// reference 45 either way, the rest 0.
engine::Entity* BoardManager::GetNewFruitBoxDragLine(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 dir = Unit(Sub(to, from));
  const auto near = [&dir](engine::Vec3 reference) { return Length(Sub(dir, Unit(reference))) < 0.1f; };
  float angle = 0;
  if ((dir.x == 1 || dir.x == -1) && dir.y == 0) {
    angle = 90;
  } else if (near(dragLineRotationVector45_1) || near(dragLineRotationVector45_2)) {
    angle = -45;
  } else if (near(dragLineRotationVectorM45_1) || near(dragLineRotationVectorM45_2)) {
    angle = 45;
  }
  engine::Entity* line = engine::Templates::Get().Build("DragLine");
  if (!line) return nullptr;
  const float half = slotoffset * 0.5f;
  line->GetTransform().SetPosition({from.x + dir.x * half, from.y + dir.y * half, from.z + dir.z * half});
  line->GetTransform().SetEuler({0, 0, angle});
  return line;
}

// With three sub maps, going from index 1 to 2 starts the next board; going from 2 to 3 reaches
// the count, so the routine ends without a move.
engine::Routine BoardManager::GoNextMapOrClear() {
  CurrentMapIndex += 1;
  MapData* level = MapData::main.get();
  if (level && CurrentMapIndex != level->SubMapCount()) co_await MoveNextMap();
}

engine::Routine BoardManager::MoveNextMap() {
  co_await Utils::WaitFor([] {
    GameMain* gm = GameMain::main.Get();
    return gm && gm->CanIWait();
  }, 0.1f);
  if (GameMain* gm = GameMain::main.Get()) gm->IsMovingNextMap = true;
  co_await engine::Seconds{0.75f};

  LevelLink& link = LevelLink::Get();
  if (link.enableGameCameraMasking) link.enableGameCameraMasking(PATH_MASK);
  if (engine::Entity* group = slotGroup.Get()) {
    // Nothing on the old board falls or refills any more.
    std::vector<SlotGravity*> gravities;
    group->CollectInChildren(gravities, true);
    for (SlotGravity* g : gravities) engine::Object::Destroy(g);
  }
  oldSlotGroup = slotGroup;
  slotGroup = nullptr;
  co_await engine::NextFrame{};

  if (GameMain* gm = GameMain::main.Get()) gm->SetBestMovesNull();
  // An exit on no edge of the board (or none at all) leaves the next board where the old one is.
  engine::Vec3 direction{};
  if (const MapBoardData* old = boardData) {
    const int gx = old->gateExitX;
    const int gy = old->gateExitY;
    const bool onEdge = old->InGrid(gx, gy) && (gx == 0 || gy == 0 || gx == old->width - 1 || gy == old->height - 1);
    if (onEdge) direction = MoveDirection(GetGateDirection(gx, gy));
  }
  if (MapData* level = MapData::main.get()) {
    level->currentBoardDataIndex += 1;
    level->currentLineDataIndex = 0;
  }
  // DrawBoardOutline destroys whatever BoardOutlineGroup refers to, so clearing the field lets the
  // old frame stay on screen until the camera has moved.
  engine::Ref<engine::Entity> oldOutline = BoardOutlineGroup;
  BoardOutlineGroup = nullptr;
  // The old board's rescue figures leave with the old group at the end, not with the build.
  rescueGingerManGroup = nullptr;
  CreateBoard();

  // One slot more than the maximum extent along the exit direction, which leaves room between two
  // full-size boards. With no direction the shift is zero whatever the distance.
  const float distance = slotoffset * static_cast<float>(direction.y != 0 ? MapData::MaxHeight : MapData::MaxWidth) +
                         slotoffset;
  const engine::Vec3 shift{direction.x * distance, direction.y * distance, 0};
  if (engine::Entity* group = slotGroup.Get()) {
    engine::Vec3 at = group->GetTransform().Position();
    if (engine::Entity* old = oldSlotGroup.Get()) at = old->GetTransform().Position();
    group->GetTransform().SetPosition({at.x + shift.x, at.y + shift.y, at.z + shift.z});
  }
  if (engine::Camera* camera = engine::Camera::Main()) {
    engine::Transform& t = camera->GetTransform();
    const engine::Vec3 from = t.Position();
    engine::tw::Move(t, {from.x + shift.x, from.y + shift.y, from.z + shift.z}, 1.0f);
  }
  co_await engine::Seconds{1.0f};

  if (engine::Entity* outline = oldOutline.Get()) engine::Object::Destroy(outline);
  if (engine::Entity* old = oldSlotGroup.Get()) {
    std::vector<Slot*> oldCells;
    old->CollectInChildren(oldCells, true);
    // Chips and holders are unlinked first, so pieces going back to their pools keep no parentSlot
    // to a cell about to be destroyed.
    for (Slot* s : oldCells) {
      SlotForChip* holder = s->slotForChip.Get();
      if (!holder) continue;
      if (Chip* c = holder->GetChip()) c->parentSlot = nullptr;
      holder->chip = nullptr;
      MatchAnalysisChanges::Bump();
    }
    // Has to come before Destroy, which would take any piece still under the group with it.
    ReturnPooledPieces(old->GetTransform());
    old->SetActive(false);
    engine::Object::Destroy(old);
  }
  oldSlotGroup = nullptr;
  if (link.disableGameCameraMasking) link.disableGameCameraMasking();
  if (GameMain* gm = GameMain::main.Get()) gm->IsMovingNextMap = false;
}

}  // namespace game
