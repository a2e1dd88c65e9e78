/*
 * Drives the milk-path goal, frees ginger-man figures and lists bomb chips. A per-frame routine
 * floods milk depth-first from the board's entry gate, using the shared isChecked grid so that one
 * pass never walks a cell twice. When the flood meets the exit with no friend left to rescue, it
 * sets isConnectedLurivan, which stops further searching until the turn has ended and the wait
 * routine has moved the board on and cleared the flag. Ginger men are handled apart from this:
 * once no cell of a figure is covered, it is dropped from the board's map and flown to the goal.
 */
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/blocks/ConnectionObj.h"
#include "pieces/blocks/GreenSlimeChild.h"
#include "pieces/blocks/RescueFriend.h"
#include "pieces/blocks/SpriteDrink.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float PATH_START_DELAY = 0.6f;
constexpr float RESCUE_SHOW_TIME = 1.0f;
constexpr float RESCUE_FLIGHT_DELAY = 0.1f;

// A slot the milk may pass: it exists, has no rock candy and is not a rail cell.
bool MilkCanPass(const Slot* s) { return s != nullptr && !s->IsExistRockCandy() && !s->isRailRoad; }

// A diagonal neighbour is reached only past milk on one of the straight sides beside it.
bool DiagonalOpen(const Slot& s, Side diagonal) {
  Side first = Side::Null;
  Side second = Side::Null;
  switch (diagonal) {
    case Side::TopRight:
      first = Side::Top;
      second = Side::Right;
      break;
    case Side::TopLeft:
      first = Side::Top;
      second = Side::Left;
      break;
    case Side::BottomRight:
      first = Side::Bottom;
      second = Side::Right;
      break;
    case Side::BottomLeft:
      first = Side::Bottom;
      second = Side::Left;
      break;
    default:
      return true;
  }
  // The vertical side decides alone whenever it has a slot, and the horizontal side counts only
  // when it has none. For TopRight, an unfilled slot above closes the diagonal even if the one on
  // the right is filled.
  const Slot* a = s.Item(first);
  if (a != nullptr) return a->isFillSweet;
  const Slot* b = s.Item(second);
  return b != nullptr && b->isFillSweet;
}

}  // namespace

engine::Routine GameMain::LurivanRoutine() {
  co_await engine::Seconds{PATH_START_DELAY};
  for (;;) {
    // Marks last for one pass only, so cells that were blocked a frame ago are tried again.
    for (auto& column : isChecked) column.fill(false);
    const BoardManager* board = BoardManager::main.Get();
    // Once the last sub-board is finished there is no path left to connect.
    if (board != nullptr && MapData::main && board->CurrentMapIndex >= MapData::main->SubMapCount()) co_return;
    // A connection made in mid-turn stays pending here, and no new search starts while it does.
    if (isConnectedLurivan && isTurnResultEnd) co_await waitConnectedLurivan();
    // The wait above can span many frames and a move to another sub-board, so the board is fetched
    // again before its gate is read.
    board = BoardManager::main.Get();
    if (!isConnectedLurivan && board != nullptr && board->boardData != nullptr) {
      // The gate search must run first: the second search skips whatever it marked and starts only
      // if it failed.
      if (CheckLurivan(board->boardData->gateEnterX, board->boardData->gateEnterY) || RemainCheckLurivan()) {
        isConnectedLurivan = true;
      }
    }
    CheckRemainSlotHaveToFillMilk();
    co_await engine::NextFrame{};
  }
}

// Returns true only when the walk reaches an exit with no friend left to rescue, and that true
// unwinds the whole recursion at once. False therefore does not mean that nothing happened: the
// cells walked have still had milk poured and their friends and connectors rescued.
bool GameMain::CheckLurivan(int x, int y) {
  if (!isPlaying) return false;
  if (x < 0 || y < 0 || x >= BOARD_WIDTH || y >= BOARD_HEIGHT) return false;
  // Marked before the slot is tested, so a blocked cell is also visited just once per pass and the
  // recursion must end.
  isChecked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
  BoardManager* board = BoardManager::main.Get();
  Slot* s = board != nullptr ? board->GetSlot(x, y) : nullptr;
  if (!MilkCanPass(s) || board->boardData == nullptr) return false;
  s->FillMilk();
  if (BlockInterface* block = s->GetBlock()) {
    if (auto* friendBlock = dynamic_cast<RescueFriend*>(block)) friendBlock->Rescue();
    if (auto* connector = dynamic_cast<ConnectionObj*>(block)) connector->Rescue();
  }
  for (Side side : Utils::allSides) {
    const int nx = x + Utils::SideOffsetX(side);
    const int ny = y + Utils::SideOffsetY(side);
    if (s->Item(side) == nullptr || board->GetSlot(nx, ny) == nullptr) continue;
    if (isChecked[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)]) continue;
    if (Utils::IsDiagonalSide(side) && !DiagonalOpen(*s, side)) continue;
    if (s->IsEnableContinuousDiagonalFill() && CheckLurivan(nx, ny)) return true;
  }
  // Tested after the neighbours, so the milk spreads onward from an exit cell as well. With
  // friends remaining, only isConnectedOnlyLurivan is set and the search carries on elsewhere.
  if (board->boardData->IsExitPosition(x, y)) {
    isConnectedOnlyLurivan = true;
    return board->remainRescueFriendInBoard == 0;
  }
  return false;
}

// Restarts the search from filled cells that the gate search did not reach, for example milk cut
// off from the gate by a cell that cannot be passed.
bool GameMain::RemainCheckLurivan() {
  const BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return false;
  for (int i = 0; i < MapData::MaxWidth * MapData::MaxHeight; ++i) {
    const int x = i / MapData::MaxWidth;
    const int y = i % MapData::MaxWidth;
    if (isChecked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) continue;
    const Slot* s = board->GetSlot(x, y);
    if (s != nullptr && s->IsFilledSweet && CheckLurivan(x, y)) return true;
  }
  return false;
}

// Pours milk into each passable slot beside a filled one, then reports whether the spreading has
// settled. The per-frame routine calls it for the pouring alone, while waitConnectedLurivan uses
// the answer to hold back the board change. With no board it counts as settled.
bool GameMain::CheckRemainSlotHaveToFillMilk() {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr) return true;
  for (int x = 0; x < MapData::MaxWidth; ++x) {
    for (int y = 0; y < MapData::MaxHeight; ++y) {
      Slot* s = board->GetSlot(x, y);
      if (!MilkCanPass(s) || s->IsFilledSweet) continue;
      for (Side side : Utils::allSides) {
        const Slot* n = s->Item(side);
        if (n == nullptr || (Utils::IsDiagonalSide(side) && !DiagonalOpen(*s, side))) continue;
        if (n->IsFilledSweet) {
          s->FillMilk();
          break;
        }
      }
    }
  }
  for (int x = 0; x < MapData::MaxWidth; ++x) {
    for (int y = 0; y < MapData::MaxHeight; ++y) {
      const Slot* s = board->GetSlot(x, y);
      if (!MilkCanPass(s) || s->IsFilledSweet) continue;
      // Only straight neighbours keep the answer at false; an empty slot that touches milk just at
      // a corner does not hold up the board change.
      for (Side side : Utils::straightSides) {
        const Slot* n = s->Item(side);
        if (n != nullptr && n->IsFilledSweet) return false;
      }
    }
  }
  return true;
}

engine::Routine GameMain::waitConnectedLurivan() {
  if (!MapData::main || MapData::main->target != GoalTarget::Lurivan) co_return;
  co_await Utils::WaitFor([this]() { return CanIWait(); }, 0.1f);
  for (;;) {
    // All three must hold in the same frame, as milk may still be spreading or collected items
    // still flying after the first wait ends.
    if (CheckRemainSlotHaveToFillMilk() && IsCompletedThrowCollectItem() && completeBombCandyFactory) {
      if (!isConnectedLurivan) co_return;
      if (BoardManager* board = BoardManager::main.Get()) co_await board->GoNextMapOrClear();
      // Cleared only after the move to the next board has finished. LurivanRoutine awaits this
      // routine, so its next search starts on the board current by then.
      isConnectedOnlyLurivan = false;
      isConnectedLurivan = false;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void GameMain::CheckRescueGingerMan(int x, int y) {
  BoardManager* board = BoardManager::main.Get();
  if (board == nullptr || board->boardData == nullptr || !board->boardData->InGrid(x, y)) return;
  const MapBoardData& data = *board->boardData;
  const RescueGingerManSize size = data.rescueGinerManSize[x][y];
  if (size == RescueGingerManSize::Null) return;
  // The sub-position leads from any cell of the figure back to its anchor, from which the figure
  // extends towards higher x and lower y. Cell (4,2) with sub-position (1,1) gives anchor (3,3),
  // and a two-by-two figure then covers x 3 to 4 and y 2 to 3.
  const int ax = x - data.rescueGingerManSubPosX[x][y];
  const int ay = y + data.rescueGingerManSubPosY[x][y];
  const int w = Utils::GetRescueGingerManSizeWidth(size);
  const int h = Utils::GetRescueGingerManSizeHeight(size);
  for (int i = 0; i < w; ++i) {
    for (int k = 0; k < h; ++k) {
      const Slot* s = board->GetSlotFromSlotPosition(ax + i, ay - k);
      if (s == nullptr) continue;
      const BlockInterface* block = s->GetBlock();
      // One covered cell anywhere under the figure is enough to keep it in place; a later call has
      // to check again.
      if (s->IsExistRockCandy() || dynamic_cast<const ChocolateJail*>(block) != nullptr ||
          dynamic_cast<const GreenSlimeChild*>(block) != nullptr || dynamic_cast<const SpriteDrink*>(block) != nullptr) {
        return;
      }
    }
  }
  const Slot* anchor = board->GetSlotFromSlotPosition(ax, ay);
  if (anchor == nullptr) return;
  // Figures are keyed by their anchor slot, such as "3x3" for x 3 and y 3.
  const std::string key = std::to_string(anchor->x) + "x" + std::to_string(anchor->y);
  const auto found = board->ObjRescueGingerMan.find(key);
  if (found == board->ObjRescueGingerMan.end()) return;
  // The routine takes its own copy of the reference, so the entry can be erased straight after.
  // Erasing it keeps a second call for the same figure from starting another rescue.
  StartRoutine(AnimateRescueGingerManObject(found->second, size));
  board->ObjRescueGingerMan.erase(found);
}

engine::Routine GameMain::AnimateRescueGingerManObject(engine::Ref<engine::Entity> objBear, RescueGingerManSize size) {
  engine::Entity* figure = objBear.Get();
  if (figure == nullptr) co_return;
  // Reserved before the one-second show, so the item is already accounted for while the figure has
  // yet to take off.
  PrevThrowCollectItem(CollectBlockType::RescueGingerMan);
  // A two-by-one figure is wide and turns; a square or tall one does not.
  const bool wide = Utils::GetRescueGingerManSizeHeight(size) < Utils::GetRescueGingerManSizeWidth(size);
  std::vector<engine::Animator*> animators;
  figure->CollectInChildren(animators, true);
  if (!animators.empty()) animators.front()->SetTrigger(wide ? "Rotation" : "NoRotation");
  std::vector<engine::SpriteRenderer*> sprites;
  figure->CollectInChildren(sprites, true);
  for (engine::SpriteRenderer* sprite : sprites) sprite->SetSortingLayerName("GameEffect");
  if (auto& play = PlayHooks::Get().playCap) play(SFXIndex::GingerManRemove);
  co_await engine::Seconds{RESCUE_SHOW_TIME};
  // Read from the reference again, because the figure may have been destroyed during the wait and
  // the earlier pointer would then dangle.
  ThrowCollectItem(objBear.Get(), CollectBlockType::RescueGingerMan, RESCUE_FLIGHT_DELAY, nullptr);
}

std::vector<Chip*> GameMain::FindPowerups() const {
  std::vector<Chip*> found;
  const BoardManager* board = BoardManager::main.Get();
  const engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  if (group == nullptr) return found;
  std::vector<Chip*> chips;
  group->CollectInChildren(chips);
  // One pass per kind puts every rainbow bomb ahead of the simple bombs, whatever their order on
  // the board. Other special chips are left out.
  for (ChipType kind : {ChipType::RainbowBomb, ChipType::SimpleBomb}) {
    for (Chip* c : chips) {
      if (c->chipType == kind) found.push_back(c);
    }
  }
  return found;
}

}  // namespace game
