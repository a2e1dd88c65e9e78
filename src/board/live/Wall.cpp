/*
 * Resolves the wall to its edge and cuts up to four slot links there, skipping missing slots.
 */
#include "board/live/Wall.h"

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"

namespace game {

namespace {

void Cut(const BoardManager& bm, int x, int y, Side side) {
  if (Slot* s = bm.GetSlot(x, y)) s->SetWall(side);
}

}  // namespace

void Wall::Initialize() {
  BoardManager* bm = BoardManager::main.Get();
  const MapBoardData* data = bm ? bm->boardData : nullptr;
  const int ox = h ? x : x + 1;
  const int oy = h ? y + 1 : y;
  // A missing board manager leaves data null, so this test also guards the uses of *bm below.
  if (!data || !data->GetSlot(x, y) || !data->GetSlot(ox, oy)) {
    engine::Object::Destroy(&GetEntity());
    return;
  }
  if (h) {
    Cut(*bm, x, y + 1, Side::Bottom);
    Cut(*bm, x, y, Side::Top);
    // Both diagonals lead into (x, y): for (4, 3) they start at (3, 4) and (5, 4).
    Cut(*bm, x - 1, y + 1, Side::BottomRight);
    Cut(*bm, x + 1, y + 1, Side::BottomLeft);
  } else {
    Cut(*bm, x + 1, y, Side::Left);
    Cut(*bm, x, y, Side::Right);
    Cut(*bm, x, y + 1, Side::BottomRight);
    Cut(*bm, x, y - 1, Side::TopRight);
  }
}

}  // namespace game
