/*
 * Checks the conversion between teleport numbers and cells both ways, with numbers starting at 1.
 */
#include "board/live/SlotTeleport.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(SlotTeleport, ExitNumbersCountTwelveCellsToARow) {
  struct Row {
    int id;
    int x, y;
  };
  // Number 105 is 104 = 8 * 12 + 8 counted from zero, hence (8, 8).
  const Row rows[] = {{1, 0, 0}, {9, 8, 0}, {12, 11, 0}, {13, 0, 1}, {14, 1, 1}, {25, 0, 2}, {105, 8, 8}};
  for (const Row& r : rows) {
    EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(r.id), BoardPosition(r.x, r.y)) << r.id;
    EXPECT_EQ(SlotTeleport::ConvertPositionToID(BoardPosition(r.x, r.y)), r.id) << r.id;
  }
}

TEST(SlotTeleport, NumbersBelowOneLieBelowTheBoard) {
  // Division must floor: -1 gives row -1, column 11.
  EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(0), BoardPosition(11, -1));
  EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(-11), BoardPosition(0, -1));
}

}  // namespace
}  // namespace game
