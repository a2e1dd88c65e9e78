/*
 * Calls the handlers of the editor's drop and collect tabs directly and checks both what they
 * write into the level and what their widgets show. The tabs are built on the fixture's canvas and
 * work on the level in MapData::main, so a test prepares that level, calls a handler and reads the
 * same record back. Data changed without a handler reaches the widgets through Refresh. Button
 * names join an index with L for down or R for up, and malformed names must change nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EditorMenuFixture.h"
#include "editor/MapToolMainMenuCollect.h"
#include "editor/MapToolMainMenuDrop.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"

namespace game {
namespace {

class MapToolTabsTest : public test_support::EditorFixture {
 protected:
  // Builds the tab on first use, so a test can fill the board beforehand. Each test gets a new
  // fixture object, hence the pointer starts out null every time.
  MapToolMainMenuDrop& Drop() {
    if (drop == nullptr) drop = &MapToolMainMenuDrop::Create(*canvas);
    return *drop;
  }
  MapToolMainMenuDrop* drop = nullptr;
};

// The fills are running sums, not single weights: 25, 25, 25, 25 gives 0.25, 0.5, 0.75 and 1.0. A
// zero weight disables its own segment, so 0, 10, 0, 0, 0, 90 shows only the second at 0.1 and the
// last at 1.0.
struct GraphCase {
  std::array<std::int32_t, 6> weights;
  std::string total;
  bool valid;
  std::array<float, 6> fills;  // -1: the segment is disabled
};

TEST_F(MapToolTabsTest, TheStackedDropGraphIsDrawnOnlyAtOneHundredPercent) {
  const std::vector<GraphCase> cases = {
      {{50, 50, 0, 0, 0, 0}, "100%", true, {0.5f, 1.0f, -1, -1, -1, -1}},
      {{25, 25, 25, 25, 0, 0}, "100%", true, {0.25f, 0.5f, 0.75f, 1.0f, -1, -1}},
      {{0, 10, 0, 0, 0, 90}, "100%", true, {-1, 0.1f, -1, -1, -1, 1.0f}},
      {{50, 49, 0, 0, 0, 0}, "99%", false, {}},
      {{60, 60, 0, 0, 0, 0}, "120%", false, {}},
  };
  MapToolMainMenuDrop& tab = Drop();
  for (const GraphCase& c : cases) {
    SCOPED_TRACE(c.total);
    MapData::main->CurrentMapBoardData().dropBlockProb = c.weights;
    // The weights were written past the tab, so its text and bars still show the previous case
    // until this call.
    tab.Refresh();
    EXPECT_EQ(tab.graph.TextTotalProb->text, c.total);
    // Green alone tells the two colours apart, since it is 1 in white and 0 in red.
    EXPECT_EQ(tab.graph.TextTotalProb->color.g, c.valid ? 1.0f : 0.0f) << "white at 100, red otherwise";
    EXPECT_FLOAT_EQ(tab.graph.groupGraph->alpha, c.valid ? 1.0f : 0.2f);
    // Cases with a wrong total leave their fills empty, so there is nothing to compare the bars
    // with.
    if (!c.valid) continue;
    for (std::size_t i = 0; i < 6; ++i) {
      const engine::UiImage& bar = *tab.graph.ImageGraphs[i];
      EXPECT_EQ(bar.IsEnabled(), c.fills[i] >= 0) << i;
      if (c.fills[i] >= 0) {
        EXPECT_FLOAT_EQ(bar.fillAmount, c.fills[i]) << i;
      }
    }
  }
}

// The limits hold for each weight, not for the total, which ends at 131 here. The first two
// presses push against 0 and 100 and change nothing; the third weight goes 30, 29, 30, 31.
TEST_F(MapToolTabsTest, WeightButtonsStayWithinZeroAndOneHundredAndBadNamesEditNothing) {
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  board.dropBlockProb = {0, 100, 30, 0, 0, 0};
  MapToolMainMenuDrop& tab = Drop();
  tab.OnPressControlProbButton("0L");
  tab.OnPressControlProbButton("1R");
  tab.OnPressControlProbButton("2L");
  tab.OnPressControlProbButton("2R");
  tab.OnPressControlProbButton("2R");
  // 9 and 6 lie outside the six weights, x is no index, and the empty name has neither index nor
  // side.
  for (const char* bad : {"9R", "xR", "", "6L"}) tab.OnPressControlProbButton(bad);
  EXPECT_EQ(board.dropBlockProb, (std::array<std::int32_t, 6>{0, 100, 31, 0, 0, 0}));
}

TEST_F(MapToolTabsTest, AWeightFieldWithoutANumberKeepsTheStoredWeightAndShowsItAgain) {
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  board.dropBlockProb = {40, 60, 0, 0, 0, 0};
  MapToolMainMenuDrop& tab = Drop();
  // The lone minus sign is what a field holds while a negative number is still being typed.
  for (const char* text : {"", "abc", "-"}) {
    tab.graph.InputBlockProb[0]->SetText(text);
    tab.OnChangedInputText(0);
    EXPECT_EQ(board.dropBlockProb[0], 40) << text;
    EXPECT_EQ(tab.graph.InputBlockProb[0]->GetText(), "40");
  }
  tab.graph.InputBlockProb[0]->SetText("35");
  tab.OnChangedInputText(0);
  EXPECT_EQ(board.dropBlockProb[0], 35);
  // 35 and the untouched 60 make 95, so an accepted number also refreshes the total.
  EXPECT_EQ(tab.graph.TextTotalProb->text, "95%");
}

struct CountCase {
  const char* goal;
  int expected;
};

TEST_F(MapToolTabsTest, TheAutoCountCountsTheCellsOfEachGoalKind) {
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  board.slots[0][0] = false;  // a cell without a slot counts for nothing
  // Without jelly and without a slot, the corner would raise the J count to 72 if slots were not
  // checked.
  board.jellyTile[0][0] = false;
  for (int x = 0; x < 9; ++x) board.jellyTile[x][1] = true;  // 9 covered, 71 slots uncovered
  board.blocks[2][2] = IBlockType::ChocolateJail;
  board.blocks[3][3] = IBlockType::Crunky_HP1;
  board.blocks[4][3] = IBlockType::Crunky_HP3;
  board.blocks[5][5] = IBlockType::Digging_HP2_Collect;
  board.rockCandyTile[6][6] = 1;
  board.rockCandyTile[6][7] = 2;
  // Lies on the cell without a slot; if it counted, B1 would give 3.
  board.rockCandyTile[0][0] = 2;
  board.rescueGinerManSize[1][1] = RescueGingerManSize::Size1x2;
  // O2.1 counts both Crunky cells although their hit points differ, and B1 counts both rock candy
  // cells once each, whatever their level. J counts slots still without jelly: 81 cells less the
  // missing one less 9 covered is 71.
  const std::vector<CountCase> cases = {{"O1", 1}, {"O2.1", 2}, {"O8", 1}, {"J", 71}, {"RB", 1}, {"B1", 2}, {"N1", 0}};
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.goal);
    EXPECT_EQ(MapToolMainMenuCollect::CountOnBoard(board, c.goal), c.expected);
  }
}

TEST_F(MapToolTabsTest, AGoalTakesTheCountFromTheBoardOnlyWhenThereIsOne) {
  MapToolMainMenuCollect& tab = MapToolMainMenuCollect::Create(*canvas);
  MapData& level = *MapData::main;
  MapBoardData& board = level.CurrentMapBoardData();
  for (int x = 0; x < 9; ++x) {
    // Columns 0 to 5 are full, which makes 54, and column 6 adds its lowest six cells, for 60
    // slots.
    for (int y = 0; y < 9; ++y) board.slots[x][y] = x * 9 + y < 60;
  }
  int jellied = 0;
  // Both loops test the counter, so exactly 20 cells are covered and 60 - 20 = 40 is left for the
  // J goal.
  for (int x = 0; x < 9 && jellied < 20; ++x) {
    for (int y = 0; y < 9 && jellied < 20; ++y) {
      if (board.slots[x][y]) {
        board.jellyTile[x][y] = true;
        ++jellied;
      }
    }
  }
  level.collectBlocks[0] = MapDataCollectBlock("J", 5);
  level.collectBlocks[1] = MapDataCollectBlock("O1", 7);
  tab.OnPressCollectAutoSet(0);
  tab.OnPressCollectAutoSet(1);
  tab.OnPressCollectAutoSet(7);
  EXPECT_EQ(level.collectBlocks[0].count, 40);
  EXPECT_EQ(level.collectBlocks[1].count, 7) << "no jail on the board leaves the goal as it was";
}

TEST_F(MapToolTabsTest, GoalCountsFollowTheirButtonsAndTheClearEntryEmptiesAGoal) {
  MapToolMainMenuCollect& tab = MapToolMainMenuCollect::Create(*canvas);
  MapData& level = *MapData::main;
  level.collectBlocks[0] = MapDataCollectBlock("N1", 1);
  level.collectBlocks[1] = MapDataCollectBlock("", 0);
  // The count starts at 1, so the first press brings it to 0 and the second has to stop there.
  tab.OnPressControlCountButton("0L");
  tab.OnPressControlCountButton("0L");
  EXPECT_EQ(level.collectBlocks[0].count, 0) << "never below 0";
  tab.OnPressControlCountButton("1R");
  EXPECT_EQ(level.collectBlocks[1].count, 0) << "a goal without a block has no count";
  for (const char* bad : {"7R", "R", "aL"}) tab.OnPressControlCountButton(bad);

  level.collectBlocks[0].count = 12;
  tab.ToggleCollectBlocks[0]->SetIsOn(true);
  // SelectBlock works on the selected goal, so the clear below means something only once goal 0 is
  // the selected one.
  ASSERT_EQ(tab.selectedBlockIndex, 0);
  engine::Entity& clear = engine::Entity::Create("X", &canvas->GetTransform(), true);
  tab.SelectBlock(clear, false);
  EXPECT_EQ(level.collectBlocks[0].blockType, "");
  EXPECT_EQ(level.collectBlocks[0].count, 0);
  // Passes when the goal's info object is gone as well as when it is merely inactive.
  EXPECT_FALSE(top->ObjCollectInfos[0].Get() != nullptr && top->ObjCollectInfos[0]->IsActive());
}

}  // namespace
}  // namespace game
