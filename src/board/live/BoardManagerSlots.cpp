/*
 * Keeps the live slots of the board in step with the map data. One pass links each slot to its
 * neighbours and then reapplies tunnel walls, wall objects and gravity shading, in that order. The
 * other passes lay jelly, empty tiles and milk on the slots, and a fill effect can be hung on a
 * gate. Cells without a live slot are skipped, and the passes that read the map return early while
 * no board data is set.
 */
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/live/SlotGravity.h"
#include "board/live/Wall.h"
#include "board/model/MapBoardData.h"
#include "data/util/Utils.h"
#include "engine/render/Camera.h"
#include "pieces/blocks/BlockInterface.h"

namespace game {

Slot* BoardManager::GetNearSlot(int x, int y, Side side) const {
  return GetSlot(x + Utils::SideOffsetX(side), y + Utils::SideOffsetY(side));
}

// Matches on the x and y stored in the slot, not on its key, so it scans the grid column by column
// and returns the first hit, or null when none matches.
Slot* BoardManager::GetSlotFromSlotPosition(int x, int y) const {
  if (!boardData) return nullptr;
  for (int gx = 0; gx < width; ++gx) {
    for (int gy = 0; gy < height; ++gy) {
      Slot* s = SlotAtKey(SlotKey(gx, gy));
      if (s && s->x == x && s->y == y) return s;
    }
  }
  return nullptr;
}

void BoardManager::RefreshNearSlots() {
  if (!boardData) return;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      Slot* s = GetSlot(x, y);
      if (!s) continue;
      for (Side side : Utils::allSides) s->nearSlot[side] = GetNearSlot(x, y, side);
    }
  }
  // The whole grid is linked before this point, so the wall and gravity steps below never run on
  // half-updated neighbours.
  Slot::NoteLinksChanged();
  RefreshTunnelWall();
  RefreshWall();
  SlotGravity::Reshading();
}

void BoardManager::RefreshWall() {
  for (const engine::Ref<Wall>& ref : listWall) {
    if (Wall* w = ref.Get()) w->Initialize();
  }
}

void BoardManager::RefreshTunnelWall() {
  if (!boardData) return;
  const MapBoardData& data = *boardData;
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      if (data.tunnel[x][y] == 0) continue;
      Slot* s = GetSlot(x, y);
      if (!s) continue;
      // Every nonzero tunnel code closes all four diagonals; the code then picks which two
      // straight sides close too. Code 1 closes top and bottom, leaving a left-right passage,
      // while code 3 closes top and right, leaving a bend between left and bottom.
      for (Side side : {Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight}) s->SetWall(side);
      switch (data.tunnel[x][y]) {
        case 1:
          s->SetWall(Side::Top);
          s->SetWall(Side::Bottom);
          break;
        case 2:
          s->SetWall(Side::Left);
          s->SetWall(Side::Right);
          break;
        case 3:
          s->SetWall(Side::Top);
          s->SetWall(Side::Right);
          break;
        case 4:
          s->SetWall(Side::Top);
          s->SetWall(Side::Left);
          break;
        case 5:
          s->SetWall(Side::Left);
          s->SetWall(Side::Bottom);
          break;
        case 6:
          s->SetWall(Side::Right);
          s->SetWall(Side::Bottom);
          break;
        default:
          break;
      }
    }
  }
}

void BoardManager::GenerateJellyFirst() {
  // The level's camera (the first camera made is the popup layer's).
  if (auto* cam = engine::Camera::Main()) cam->depth = 1;
  if (!boardData) return;
  for (auto& [key, ref] : slots) {
    Slot* s = ref.Get();
    // The map lookup comes before the jellyTile index, so a position the map has no slot for is
    // never used as an index.
    if (!s || !boardData->GetSlot(s->x, s->y) || !boardData->jellyTile[s->x][s->y]) continue;
    s->PaintJellyFirst();
  }
}

void BoardManager::GenerateEmptyTile() {
  if (Slot::jellyModeTileTestLogicIndex == 0) return;
  for (auto& [key, ref] : slots) {
    Slot* s = ref.Get();
    if (!s) continue;
    s->GenerateEmptyLayer();
    const BlockInterface* b = s->GetBlock();
    // A slot without a block counts as type 0, outside 3 to 8, so that range does not enable its
    // layer.
    const int type = b ? static_cast<int>(b->blockType) : 0;
    if ((type >= 3 && type <= 8) || type == static_cast<int>(IBlockType::PastryBag)) s->EnableEmptyLayer();
  }
}

void BoardManager::GenerateMilkTileRow(int row) {
  // The row is checked against the width, as the milk carton's callers expect on square boards.
  if (!boardData || row < 0 || row >= boardData->width) return;
  for (int x = 0; x < boardData->width; ++x) {
    if (!boardData->GetSlot(x, row)) continue;
    if (Slot* s = GetSlot(x, row)) s->FillMilkTile();
  }
}

void BoardManager::StartEffectLurivanGateFillMilk(bool isEnterGate) {
  if (!isEnterGate) {
    if (engine::Entity* arrow = objLurivanGateExitArrow.Get()) engine::Object::Destroy(arrow);
    objLurivanGateExitArrow = nullptr;
  }
  engine::Entity* gate = isEnterGate ? objLurivanGateEnter.Get() : objLurivanGateExit.Get();
  // Checked before the effect is built, so a missing gate leaves no stray copy at the origin. The
  // exit arrow is already gone by then.
  if (!gate) return;
  engine::Entity* e = ContentAssistant::GetItem("Eff_QZmode_fillmilk");
  if (!e) return;
  e->GetTransform().SetParent(&gate->GetTransform(), false);
  e->GetTransform().SetLocalPosition({0, 0, 0});
  e->GetTransform().SetLocalScale({1, 1, 1});
  e->GetTransform().SetLocalEuler({0, 0, isEnterGate ? 0.0f : 180.0f});
}

}  // namespace game
