/*
 * Takes the editor's manager from parsing a cell name through loading and editing to test plays
 * and back. A board exists twice: as the arrays of MapBoardData inside MapData::main and as a grid
 * of MapToolSlot cells that show them. Edits must change both, and ResetCurrentBoardData rebuilds
 * the cells from the arrays; ExpectCellsMirrorTheBoard compares the two cell by cell. Apart from
 * the name parser, the tests need OpenEditor first, since it brings up the manager and level 1.
 * Test plays are bracketed by InitTestGamePlay and a restore, so that damage done during play
 * never stays in the level.
 */
#include "editor/MapToolManager.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/EditorFixture.h"
#include "editor/MapToolTopMenu.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "play/GameMain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

using MenuType = MapToolMainMenu::MenuType;

// The coordinates are read only for accepted names; refused ones carry zeros as filler.
struct NameCase {
  const char* name;
  bool accepted;
  int x;
  int y;
};

// The name puts the row first, so its second number becomes x: "3x5" is x 5, y 3. Both numbers
// must lie in 0 to 8 and consist of plain digits, without sign, blank or capital X. The
// eleven-digit number does not fit a 32-bit int and must be refused, not wrapped into range.
TEST(MapToolSlotNames, ARowAndAColumnNameOneCellAndAnythingElseIsIgnored) {
  const NameCase cases[] = {
      {"0x8", true, 8, 0}, {"8x0", true, 0, 8}, {"3x5", true, 5, 3}, {"8x8", true, 8, 8}, {"0x0", true, 0, 0},
      {"9x0", false, 0, 0}, {"0x9", false, 0, 0}, {"-1x2", false, 0, 0}, {"2x-1", false, 0, 0}, {"1x", false, 0, 0},
      {"x1", false, 0, 0}, {"1x2x3", false, 0, 0}, {"ax1", false, 0, 0}, {" 1x1", false, 0, 0}, {"1x1 ", false, 0, 0},
      {"", false, 0, 0}, {"99999999999x1", false, 0, 0}, {"1X1", false, 0, 0}, {"+1x1", false, 0, 0},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No valid coordinate is -7, so a parser that reports success without writing its results is
    // caught.
    int x = -7;
    int y = -7;
    EXPECT_EQ(MapToolManager::ParseSlotName(c.name, x, y), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
  }
}

using MapToolEditorTest = test::EditorFixture;

TEST_F(MapToolEditorTest, TheLoadBuildsTheEpisodeListFromTheServersTablesAndOpensLevelOne) {
  ASSERT_TRUE(OpenEditor());
  MapToolTopMenu* top = Manager().topMenu.Get();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(static_cast<int>(top->DropDownEpisode->options.size()), MapData::MaxEpisode);
  EXPECT_GE(MapData::MaxEpisode, 1);
  EXPECT_EQ(top->DropDownLevel->options.front(), "LEVEL 1");
  EXPECT_EQ(MapData::main->gid, 1);
  // Nine columns of nine cells, including those that have no slot.
  EXPECT_EQ(Manager().SlotsInfo.size(), 81u);
  // Level 1 holds a red chip at (3, 3) and generators along its top row.
  EXPECT_EQ(Manager().SlotAt(3, 3)->chipType, ChipType::SimpleChip);
  EXPECT_EQ(Manager().SlotAt(3, 3)->chipID, 1);
  // Row y 8 is the top one, since y grows upwards. With nine generators in the list, each column
  // of level 1 has its own.
  EXPECT_TRUE(Manager().SlotAt(0, 8)->isGenerator);
  EXPECT_EQ(Manager().listGeneratorSlot.size(), 9u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using MenuType = MapToolMainMenu::MenuType;

// Gives the point in screen coordinates, which is what a simulated tap needs to hit the entity.
engine::Vec2 CentreOf(engine::Entity& e) {
  const engine::Rect r = engine::Canvas::ScreenRect(*e.GetRectTransform());
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Every cell shows what the current sub-board holds.
void ExpectCellsMirrorTheBoard(const std::string& where) {
  // Both sides are fetched on each call, so the caller must have chosen the level and sub-board
  // and brought the cells up to date beforehand.
  MapToolManager& m = MapToolManager::Instance();
  const MapBoardData& board = MapData::main->CurrentMapBoardData();
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      SCOPED_TRACE(where + " cell " + std::to_string(x) + "," + std::to_string(y));
      const MapToolSlot& cell = *m.SlotAt(x, y);
      // A mismatch ends this helper at once, because the later checks assume both sides agree on
      // the slot. It does not end the calling test, which goes on after the call.
      ASSERT_EQ(cell.IsNull, !board.slots[x][y]);
      // Stands before the skip below, so it also holds for cells without a slot.
      EXPECT_EQ(static_cast<bool>(cell.objRescueGingerMan), board.rescueGinerManSize[x][y] != RescueGingerManSize::Null);
      if (cell.IsNull) continue;
      const IBlockType block = board.blocks[x][y];
      // A block without a text name has no object in the cell, so it is treated like no block at
      // all.
      const bool drawn = block != IBlockType::None && !MapData::GetBlockJsonFormat(block).empty();
      EXPECT_EQ(static_cast<bool>(cell.objObstacle), drawn);
      if (drawn) {
        EXPECT_EQ(cell.objObstacle->Name(), MapData::GetBlockJsonFormat(block));
      }
      // An obstacle of layer 1 takes the place of the chip: the cell must show none, whatever the
      // board's chip arrays still hold. With an obstacle of another layer the chip rule applies as
      // usual.
      const bool layerOne = drawn && MapData::GetBlockLayerNo(block) == 1;
      if (!layerOne) {
        const ChipType kind = MapData::GetChipTypeFromPower(static_cast<Powerup>(board.powerUps[x][y]));
        // Chip value 0 hides only a simple chip. A power-up is shown even when its chip value is
        // 0.
        const bool chipShown = !(kind == ChipType::None || (kind == ChipType::SimpleChip && board.chips[x][y] == 0));
        EXPECT_EQ(static_cast<bool>(cell.objChip), chipShown);
      } else {
        EXPECT_FALSE(cell.objChip);
      }
      EXPECT_EQ(cell.dropDirection, board.dropDirection[x][y]);
      EXPECT_EQ(cell.isDropLock, board.dropLock[x][y]);
      EXPECT_EQ(cell.isGenerator, board.dicGeneratorDropBlock.Contains(BoardPosition(x, y)));
      EXPECT_EQ(static_cast<bool>(cell.objBackTile), board.rockCandyTile[x][y] >= 1);
      EXPECT_EQ(static_cast<bool>(cell.objJellyTile), board.jellyTile[x][y]);
      EXPECT_EQ(static_cast<bool>(cell.objMilkTile), board.milkTile[x][y]);
      EXPECT_EQ(cell.isBringDownStart, board.bringDownGenerator[x][y]);
      EXPECT_EQ(cell.isRail, board.rail[x][y]);
      EXPECT_EQ(static_cast<bool>(cell.objTunnel), board.tunnel[x][y] > 0);
      EXPECT_EQ(static_cast<bool>(cell.objRibbon), board.ribbon[x][y] > 0);
      EXPECT_EQ(static_cast<bool>(cell.objYarn), board.yarn[x][y]);
      EXPECT_EQ(static_cast<bool>(cell.objSafeObs), board.safeObsSlot[x][y]);
      EXPECT_EQ(static_cast<bool>(cell.objWallH), board.wallsH[x][y]);
      EXPECT_EQ(static_cast<bool>(cell.objWallV), board.wallsV[x][y]);
      // The order number is compared for number chocolate alone, as other blocks do not show one.
      if (MapData::IsNumberChocolate(block)) {
        EXPECT_EQ(cell.NumberChocolateIndex(), board.inOrder[x][y]);
      }
    }
  }
}

TEST_F(MapToolEditorTest, ARebuildOfEveryShippedLevelReproducesEveryCell) {
  ASSERT_TRUE(OpenEditor());
  // Without rows the loop below would run zero times and the test would pass having checked
  // nothing.
  ASSERT_FALSE(MapData::dicServerGameData.empty());
  for (const auto& [gid, record] : MapData::dicServerGameData) {
    MapData::main = std::make_shared<MapData>(gid);
    for (int sub = 0; sub < MapData::main->SubMapCount(); ++sub) {
      // The index has to change before the rebuild, because the rebuild and the comparison both
      // use the current sub-board.
      MapData::main->currentBoardDataIndex = sub;
      Manager().ResetCurrentBoardData();
      ExpectCellsMirrorTheBoard("level " + std::to_string(gid) + " board " + std::to_string(sub));
    }
  }
}

// Edits one board with many tools in a row, then checks it three ways: the arrays, the text
// written from them and the cells after a rebuild. Later steps build on earlier ones, so their
// order matters.
TEST_F(MapToolEditorTest, AScriptedEditingSessionYieldsTheExpectedSubBoardAndBoardText) {
  ASSERT_TRUE(OpenEditor());
  MapToolManager& m = Manager();
  // A real click through the pointer path places a chip.
  m.OnSelectItem(MenuType::Block, "N3");
  app.RunFrames(30);
  app.Input()->Tap(CentreOf(*m.SlotAt(0, 0)->objParent));
  // The tap is taken up by the frames that follow it, so the board may only be read after these.
  app.RunFrames(3);
  EXPECT_EQ(Board().chips[0][0], 3);
  EXPECT_TRUE(m.SlotAt(0, 0)->objChip);

  // Level 1 carries its two tutorial marks at (3, 3) and (5, 4): a third cell is refused until
  // one of them is taken away.
  ASSERT_TRUE(Edit(MenuType::Direction, "Tutorial", 5, 7));
  // Edit returned true although no mark was set, so its result does not tell whether a tool was
  // refused; only the cell does.
  EXPECT_FALSE(m.SlotAt(5, 7)->objTutorial);
  // Pressing a marked cell takes its mark away. With both gone, the next two presses fill the
  // first and second mark in that order.
  ASSERT_TRUE(Edit(MenuType::Direction, "Tutorial", 3, 3));
  ASSERT_TRUE(Edit(MenuType::Direction, "Tutorial", 5, 4));
  ASSERT_TRUE(Edit(MenuType::Direction, "Tutorial", 5, 5));
  ASSERT_TRUE(Edit(MenuType::Direction, "Tutorial", 5, 6));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "O2.2", 1, 1));
  ASSERT_TRUE(Edit(MenuType::Direction, "RBN01", 2, 2));
  ASSERT_TRUE(Edit(MenuType::Direction, "KNOT.2", 2, 2));
  // A rail link takes two presses: the first picks the start and the second its next cell.
  // Afterwards isReadyNextRail is false again, so a further press would begin a new link.
  ASSERT_TRUE(Edit(MenuType::Direction, "Rail", 3, 3));
  ASSERT_TRUE(Edit(MenuType::Direction, "Rail", 3, 4));
  ASSERT_TRUE(Edit(MenuType::Direction, "GateEnter", 4, 4));
  ASSERT_TRUE(Edit(MenuType::Direction, "GateExit", 4, 5));
  // Level 1 already has nine generators along the top, so the new one is appended as number 10.
  ASSERT_TRUE(Edit(MenuType::Direction, "G", 6, 6));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "O13.1", 7, 7));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "O13.2", 7, 6));
  ASSERT_TRUE(Edit(MenuType::Direction, "DRL", 8, 0));
  ASSERT_TRUE(Edit(MenuType::Slot, "SLOT", 8, 1));

  const MapBoardData& b = Board();
  EXPECT_EQ(b.blocks[1][1], IBlockType::Crunky_HP2);
  EXPECT_EQ(b.ribbon[2][2], 1);
  EXPECT_EQ(b.knot[2][2], 2);
  // Find returns a pointer that is null when the start has no link, hence the ASSERT before it is
  // dereferenced.
  const BoardPosition* next = b.dicRailNextPosition.Find(BoardPosition(3, 3));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(*next, BoardPosition(3, 4));
  EXPECT_FALSE(m.isReadyNextRail);
  EXPECT_EQ(std::pair(b.gateEnterX, b.gateEnterY), std::pair(4, 4));
  EXPECT_EQ(std::pair(b.gateExitX, b.gateExitY), std::pair(4, 5));
  EXPECT_EQ(std::pair(b.tutorial1X, b.tutorial1Y), std::pair(5, 5));
  EXPECT_EQ(std::pair(b.tutorial2X, b.tutorial2Y), std::pair(5, 6));
  EXPECT_FALSE(m.SlotAt(5, 7)->objTutorial);
  EXPECT_TRUE(b.dicGeneratorDropBlock.Contains(BoardPosition(6, 6)));
  // Generator numbers start at 1, so the last one equals the size of the list.
  EXPECT_EQ(m.SlotAt(6, 6)->GeneratorIndex(), static_cast<int>(m.listGeneratorSlot.size()));
  // Order numbers follow the sequence of placing: (7, 7) came first and (7, 6) second.
  EXPECT_EQ(b.inOrder[7][7], 1);
  EXPECT_EQ(b.inOrder[7][6], 2);
  EXPECT_EQ(b.dropDirection[8][0], DropDirection::Right);
  EXPECT_TRUE(b.dropLock[8][0]);
  EXPECT_FALSE(b.slots[8][1]);

  // Through the level's own writers: the tokens of the edited cells, and a text that reads back
  // as the same sub-board.
  const GoalTarget goal = MapData::main->target;
  // A token joins what the cell holds: ribbon 1 with knot 2 ends in RBN01.2, the chip at (3, 3)
  // adds RAIL34 for its next cell (3, 4), and number chocolate adds its order after the colon. A
  // cell without a slot is just 0.
  EXPECT_EQ(b.GetSlotInfoJsonFormat(0, 0, goal), "N3");
  EXPECT_EQ(b.GetSlotInfoJsonFormat(1, 1, goal), "O2.2");
  EXPECT_EQ(b.GetSlotInfoJsonFormat(2, 2, goal), "R:RBN01.2");
  EXPECT_EQ(b.GetSlotInfoJsonFormat(3, 3, goal), "N1:RAIL34");
  EXPECT_EQ(b.GetSlotInfoJsonFormat(7, 7, goal), "O13.1:1");
  EXPECT_EQ(b.GetSlotInfoJsonFormat(8, 1, goal), "0");
  // Entrance first, then exit, each as its x and y digits.
  EXPECT_EQ(b.GetRoadJsonFormat(), "44:45");
  auto reread = MapBoardData::Read(b.ToMapRecord(MapData::main->gid, 1, goal));
  ASSERT_TRUE(reread.Ok()) << reread.ErrorText();
  // FirstDifference returns an empty text for equal boards, so a failure prints what differs.
  EXPECT_EQ(reread->FirstDifference(b), "");

  // The cells still mirror the board after a rebuild from it.
  m.ResetCurrentBoardData();
  ExpectCellsMirrorTheBoard("after the session");
}

TEST_F(MapToolEditorTest, ACellIsEditedOncePerPressAndTheRightButtonErasesIt) {
  ASSERT_TRUE(OpenEditor());
  MapToolManager& m = Manager();
  MapToolSlot& cell = *m.SlotAt(2, 3);
  m.OnSelectItem(MenuType::Slot, "B1");
  // Forgets the last pressed cell, so the next call counts as a new press and is not taken for one
  // held down.
  m.prevInputDownSlot = nullptr;
  EXPECT_TRUE(m.EditSlotObject(cell.objParent.Get(), 0));
  EXPECT_FALSE(m.EditSlotObject(cell.objParent.Get(), 0)) << "held on the same cell";
  // Still 1 after two calls, so the refused one did not touch the board.
  EXPECT_EQ(Board().rockCandyTile[2][3], 1);

  // Stacks several kinds of content on one cell, so the erase has something to remove in each.
  // Each Edit counts as a press of its own; otherwise all but the first would be refused like the
  // held one above.
  ASSERT_TRUE(Edit(MenuType::Obstacle, "O1", 2, 3));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "WH", 2, 3));
  ASSERT_TRUE(Edit(MenuType::Direction, "DDL", 2, 3));
  ASSERT_TRUE(Edit(MenuType::Direction, "Safe", 2, 3));
  ASSERT_TRUE(Edit(MenuType::Direction, "TN1", 2, 3));
  ASSERT_TRUE(Edit(MenuType::Collect, "RB12", 2, 3));
  m.OnSelectItem(MenuType::Block, "");  // nothing selected: the right button erases anyway
  // The last argument is the mouse button, 1 being the right one.
  ASSERT_TRUE(Edit(MenuType::Block, "", 2, 3, 1));
  const MapBoardData& b = Board();
  EXPECT_EQ(b.blocks[2][3], IBlockType::None);
  EXPECT_EQ(b.rockCandyTile[2][3], 0);
  EXPECT_FALSE(b.wallsH[2][3]);
  EXPECT_EQ(b.tunnel[2][3], 0);
  EXPECT_EQ(b.rescueGinerManSize[2][3], RescueGingerManSize::Null);
  EXPECT_EQ(b.chips[2][3], 0);
  // What the erase leaves alone.
  EXPECT_TRUE(b.slots[2][3]);
  EXPECT_TRUE(b.dropLock[2][3]);
  EXPECT_TRUE(b.safeObsSlot[2][3]);
  EXPECT_FALSE(cell.objObstacle);
  EXPECT_FALSE(cell.objRescueGingerMan);
  EXPECT_FALSE(cell.objBackTile);
}

TEST_F(MapToolEditorTest, AfterATestPlayEverySubBoardHoldsItsValuesFromBefore) {
  ASSERT_TRUE(OpenEditor());
  MapData& level = *MapData::main;
  // The new sub-board makes index 1 exist, so the restore is proved for more than the first board.
  level.AddNewSubMap();
  level.listBoardData[1].tunnel[4][4] = 2;
  level.listBoardData[1].rescueGinerManSize[1][1] = RescueGingerManSize::Size2x1;
  level.listBoardData[0].blocks[3][3] = IBlockType::Crunky_HP1;
  // A copy, since the loop below overwrites the boards in place. It is taken after the edits,
  // because those have to survive the play as well.
  const std::vector<MapBoardData> before = level.listBoardData;
  const int moves = level.moveCount;
  Manager().InitTestGamePlay();
  // The level start adds its move balance to the level record.
  level.moveCount += 3;
  // Spoils five arrays in every cell of every sub-board, so a restore that skips one of them, or a
  // board other than the current one, shows up as a difference.
  for (MapBoardData& board : level.listBoardData) {
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) {
        board.chips[x][y] = -1;
        board.blocks[x][y] = IBlockType::None;
        board.tunnel[x][y] = 0;
        board.rescueGinerManSize[x][y] = RescueGingerManSize::Null;
        board.slots[x][y] = false;
      }
    }
  }
  Manager().EndTestGamePlay();
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(level.listBoardData[i].FirstDifference(before[i]), "") << "sub-board " << i;
  }
  EXPECT_EQ(level.moveCount, moves);
}

TEST_F(MapToolEditorTest, GeneratorNumbersAndNumberChocolateOrdersCloseUpWhenOneGoes) {
  ASSERT_TRUE(OpenEditor());
  MapToolManager& m = Manager();
  MapData::main = std::make_shared<MapData>();
  m.MapDataReset();
  // Only the top row's nine generators of the empty level; take four of them away.
  for (int x = 4; x < 9; ++x) ASSERT_TRUE(Edit(MenuType::Direction, "G", x, 8));
  // The presses at x 4 to 8 removed five of nine generators. Those at x 0 to 3 remain, numbered 1
  // to 4.
  ASSERT_EQ(m.listGeneratorSlot.size(), 4u);
  // Number 3 is the generator at x 2. When number 2 at x 1 goes, it moves up to 2, and the
  // highlight has to stay with the cell and not with the old number.
  m.OnSelectGeneratorDropListToHighlight(3);
  ASSERT_TRUE(Edit(MenuType::Direction, "G", 1, 8));  // generator 2 of 4
  EXPECT_EQ(m.selectedDropListGeneratorNo, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.listGeneratorSlot[static_cast<std::size_t>(i)]->GeneratorIndex(), i + 1);
  EXPECT_EQ(m.SlotAt(2, 8)->TextGeneratorIndex->color, (engine::Color{1, 0, 0, 1}));
  ASSERT_TRUE(Edit(MenuType::Direction, "G", 2, 8));  // the highlighted one
  // 0 means that no generator is highlighted, which works because the numbers start at 1.
  EXPECT_EQ(m.selectedDropListGeneratorNo, 0);

  // The five pieces get orders 1 to 5 from left to right. Erasing order 2 moves 3, 4 and 5 down by
  // one, so x 2 has 2 and x 4 has 4. The piece put back at x 1 goes to the end as 5 and does not
  // regain its old place.
  for (int x = 0; x < 5; ++x) ASSERT_TRUE(Edit(MenuType::Obstacle, "O13.0", x, 2));
  ASSERT_TRUE(Edit(MenuType::Obstacle, "Eraser", 1, 2));  // order 2 of 5
  EXPECT_EQ(Board().inOrder[0][2], 1);
  EXPECT_EQ(Board().inOrder[2][2], 2);
  EXPECT_EQ(Board().inOrder[4][2], 4);
  EXPECT_EQ(m.SlotAt(4, 2)->NumberChocolateIndex(), 4);
  ASSERT_TRUE(Edit(MenuType::Obstacle, "O13.0", 1, 2));
  EXPECT_EQ(Board().inOrder[1][2], 5);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The same promise as for the direct calls to InitTestGamePlay and EndTestGamePlay, but through
// real scene changes. Nothing here calls EndTestGamePlay, so coming back to the editor scene has
// to restore the level.
TEST_F(MapToolEditorTest, ATestPlayInTheGameSceneReturnsToTheEditorWithTheLevelAsItWas) {
  ASSERT_TRUE(OpenEditor());
  ASSERT_TRUE(Edit(MapToolMainMenu::MenuType::Obstacle, "O2.1", 4, 4));
  // Copied by value, after the edit and before the play, so it keeps the obstacle at (4, 4) that
  // the play removes.
  const MapBoardData before = Board();
  Manager().InitTestGamePlay();
  SceneControlManager& scenes = SceneControlManager::Instance();
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  // The scene type alone is not enough: the wait also lasts until the change has finished, so the
  // next LoadScene does not fall into one still running.
  ASSERT_TRUE(StepUntil([&] { return scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene(); }));
  app.RunFrames(60);
  // What the play does to the record: pieces taken away.
  Board().blocks[4][4] = IBlockType::None;
  Board().chips[3][3] = -1;
  scenes.LoadScene(SceneType::MapTool, SceneChangeEffect::Color);
  ASSERT_TRUE(StepUntil([&] { return scenes.CurrentSceneType == SceneType::MapTool && !scenes.IsChangingScene(); }));
  EXPECT_EQ(Board().FirstDifference(before), "");
  // The cells must show the restored board too, not only the record: the obstacle is back and (3,
  // 3) has its red chip again.
  EXPECT_TRUE(Manager().SlotAt(4, 4)->objObstacle);
  EXPECT_EQ(Manager().SlotAt(3, 3)->chipID, 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(MapToolEditorTest, ATestPlayRunsInAPortraitWindowAndTheWayBackRestoresTheEditorsWindow) {
  ASSERT_TRUE(OpenEditor());
  engine::App::SetCurrentWindowSize(1280, 720, true);
  MapToolTopMenu* top = Manager().topMenu.Get();
  ASSERT_NE(top, nullptr);
  // Goes through the menu's own button, which has to change both the window and the scene.
  top->OnPressButtonGamePlay();
  SceneControlManager& scenes = SceneControlManager::Instance();
  ASSERT_TRUE(StepUntil([&] { return scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene(); }));
  EXPECT_EQ(engine::Screen::Width(), 640);
  EXPECT_EQ(engine::Screen::Height(), 960);
  EXPECT_FALSE(engine::Screen::Fullscreen());
  // The scene can be current before play has begun, so the exit waits for isPlaying. The null
  // check comes first because the game object may not exist yet.
  ASSERT_TRUE(StepUntil([] { return GameMain::main.Get() != nullptr && GameMain::main.Get()->isPlaying; }));
  GameMain::main.Get()->OnEventExit();
  ASSERT_TRUE(StepUntil([&] { return scenes.CurrentSceneType == SceneType::MapTool && !scenes.IsChangingScene(); }));
  // The size set at the start has to return, not some default, so the editor must have kept it
  // before the play changed the window.
  EXPECT_EQ(engine::Screen::Width(), 1280);
  EXPECT_EQ(engine::Screen::Height(), 720);
  EXPECT_FALSE(engine::Screen::Fullscreen());
}

}  // namespace
}  // namespace game
