#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/live/SlotGravity.h"

namespace game {
namespace {

// Columns drawn as text, top row first: 'o' an ordinary falling cell, 'T' a teleport exit, 'K' a
// teleport exit under a block, 'w' a cell without gravity, 'p' a paused cell, '#' no cell. The
// top row of a column has no upstream neighbour.
bool Shadow(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  return ComputeShadow(width, height, [&](int x, int y) {
    ShadingCell cell;
    const char ch = rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)];
    if (ch == '#') return cell;
    cell.exists = true;
    cell.gravity = ch != 'w';
    cell.pausing = ch == 'p';
    cell.teleportTarget = ch == 'T' || ch == 'K';
    cell.hasBlock = ch == 'K';
    cell.hasUpstream = y < height - 1;
    return cell;
  });
}

TEST(SlotShading, TheShadowIsOffOnlyWhenEveryColumnReachesATeleportExitFirst) {
  struct Row {
    const char* what;
    std::vector<std::string> rows;
    bool shadow;
  };
  const Row rows[] = {
      {"a board without teleport exits", {"ooo", "ooo", "ooo"}, true},
      {"every column starts at an exit", {"ooo", "ooo", "TTT"}, false},
      {"exits part way up, after ordinary cells", {"ooo", "TTT", "ooo"}, false},
      {"one column without an exit", {"ooo", "ooo", "TTo"}, true},
      {"an exit under a block does not count", {"ooo", "ooo", "TKT"}, true},
      {"a missing cell below the exit", {"ooo", "TTT", "#oo"}, true},
      {"a cell without gravity below the exit", {"ooo", "TTT", "owo"}, true},
      {"a paused cell below the exit", {"ooo", "TTT", "oop"}, true},
      {"an exit in the top row ends its column", {"TTT"}, false},
  };
  for (const Row& r : rows) EXPECT_EQ(Shadow(r.rows), r.shadow) << r.what;
}

TEST(SlotShading, AnEmptyBoardCastsNoShadow) {
  EXPECT_FALSE(ComputeShadow(0, 0, [](int, int) { return ShadingCell{}; }));
}

}  // namespace
}  // namespace game
