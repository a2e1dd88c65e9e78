#include "board/model/BoardReach.h"

#include <algorithm>
#include <deque>

namespace game {

namespace {

struct Step {
  int dx;
  int dy;
};

// Where a chip leaves a cell, by its drop direction: straight on, then the two diagonals ahead.
// y grows upward, so a fall down is dy −1.
struct Ways {
  Step down;
  Step downLeft;
  Step downRight;
};

Ways WaysOf(DropDirection d) {
  switch (d) {
    case DropDirection::Right:
      return {{1, 0}, {1, -1}, {1, 1}};
    case DropDirection::Left:
      return {{-1, 0}, {-1, 1}, {-1, -1}};
    case DropDirection::Up:
      return {{0, 1}, {1, 1}, {-1, 1}};
    case DropDirection::Down:
    default:
      return {{0, -1}, {-1, -1}, {1, -1}};
  }
}

// A drop wall on the edge between two straight neighbours stops the fall across it.
bool DropWallBetween(const MapBoardData& b, int x, int y, int nx, int ny) {
  if (nx == x) {
    const int low = std::min(y, ny);
    return b.InGrid(x, low) && b.dropWallsH[x][low];
  }
  const int left = std::min(x, nx);
  return b.InGrid(left, y) && b.dropWallsV[left][y];
}

// The teleport's exit, as the live teleport reads its number: twelve to a row, from 1.
constexpr int TELEPORT_ROW_LENGTH = 12;

}  // namespace

std::vector<BoardPosition> CellsNoChipReaches(const MapBoardData& b) {
  std::vector<BoardPosition> out;
  bool moves = !b.listMovingSlot.empty() || !b.listRotationSlot.empty() || !b.dicRailNextPosition.Empty();
  for (int x = 0; x < b.width && !moves; ++x) {
    for (int y = 0; y < b.height; ++y) moves = moves || (b.GetSlot(x, y) && b.rail[x][y]);
  }
  if (moves) return out;
  const auto open = [&](int x, int y) { return b.InGrid(x, y) && b.GetSlot(x, y) && b.blocks[x][y] == IBlockType::None; };
  BoardGrid<bool> reached = MakeBoardGrid(false);
  std::deque<BoardPosition> todo;
  const auto reach = [&](int x, int y) {
    if (!open(x, y) || reached[x][y]) return;
    reached[x][y] = true;
    todo.emplace_back(x, y);
  };
  for (const auto& [p, drops] : b.dicGeneratorDropBlock) reach(p.x, p.y);
  for (const auto& [p, drops] : b.dicGeneratorSpecialDropBlock) reach(p.x, p.y);
  while (!todo.empty()) {
    const BoardPosition p = todo.front();
    todo.pop_front();
    const Ways w = WaysOf(b.dropDirection[p.x][p.y]);
    const int fx = p.x + w.down.dx;
    const int fy = p.y + w.down.dy;
    if (!DropWallBetween(b, p.x, p.y, fx, fy)) reach(fx, fy);
    if (!b.dropLock[p.x][p.y]) {
      reach(p.x + w.downLeft.dx, p.y + w.downLeft.dy);
      reach(p.x + w.downRight.dx, p.y + w.downRight.dy);
    }
    if (const int id = b.teleport[p.x][p.y]; id > 0) {
      reach((id - 1) % TELEPORT_ROW_LENGTH, (id - 1) / TELEPORT_ROW_LENGTH);
    }
  }
  for (int x = 0; x < b.width; ++x) {
    for (int y = 0; y < b.height; ++y) {
      if (open(x, y) && !reached[x][y]) out.emplace_back(x, y);
    }
  }
  return out;
}

}  // namespace game
