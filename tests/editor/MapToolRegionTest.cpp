// Which region buttons may be clicked, and what a click does to the sub-board.
#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "editor/MapToolMainMenuSlotSubMenuMoving.h"
#include "editor/MapToolMainMenuSlotSubMenuRotation.h"
#include "editor/MapToolMovingButton.h"
#include "editor/MapToolRotationButton.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

using MovingDirection = MapToolMainMenuSlotSubMenuMoving::MovingDirection;

// The helpers work on the editor's shared manager. Rotation and Moving write a brush setting
// straight into a sub menu and then have the manager recompute its buttons, so a later Clickable
// answers for the setting applied last.
class MapToolRegionTest : public test::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    ASSERT_TRUE(OpenEditor());
    // A fresh MapData replaces the one in place after opening, and MapDataReset has to follow so
    // that the manager works on the new one. The size checks below count on a sub-board that
    // starts without regions.
    MapData::main = std::make_shared<MapData>();
    Manager().MapDataReset();
  }
  // A missing button counts as not clickable, so EXPECT_FALSE on this also passes for a position
  // that has no button.
  static bool Clickable(const engine::Component* button) {
    return button != nullptr && button->GetEntity().GetComponent<engine::Button>()->Interactable();
  }
  static MapToolRotationButton* CellButton(int x, int y) {
    auto& map = Manager().dicCellRotationButton;
    auto it = map.find(BoardPosition(x, y));
    return it != map.end() ? it->second.Get() : nullptr;
  }
  static MapToolRotationButton* GridButton(int x, int y) {
    auto& map = Manager().dicGridRotationButton;
    auto it = map.find(BoardPosition(x, y));
    return it != map.end() ? it->second.Get() : nullptr;
  }
  // Unlike the two lookups above, at() throws for a position without a button, which fails the
  // test instead of giving nullptr.
  static MapToolMovingButton* MovingButton(int x, int y) { return Manager().dicCellMovingButton.at(BoardPosition(x, y)).Get(); }
  static void Rotation(int size) {
    Manager().slotRotationMenu->size = size;
    Manager().ShowEnableRotationButton();
  }
  static void Moving(MovingDirection direction, int w, int h, int count) {
    MapToolMainMenuSlotSubMenuMoving& menu = *Manager().slotMovingMenu;
    menu.direction = direction;
    menu.sizeWidth = w;
    menu.sizeHeight = h;
    menu.movingCount = count;
    Manager().ShowEnableMovingButton();
  }
};

TEST_F(MapToolRegionTest, TheButtonMapsCoverTheCellsInnerCellsAndInnerCorners) {
  // The board is 9 by 9 cells. Inner cells run from 1 to 7 on both axes, giving 7 * 7 = 49, and
  // inner corners from 1 to 8, giving 8 * 8 = 64.
  EXPECT_EQ(Manager().dicCellMovingButton.size(), 81u);
  EXPECT_EQ(Manager().dicCellRotationButton.size(), 49u);
  EXPECT_EQ(Manager().dicGridRotationButton.size(), 64u);
  EXPECT_NE(CellButton(1, 1), nullptr);
  EXPECT_NE(CellButton(7, 7), nullptr);
  EXPECT_EQ(CellButton(0, 0), nullptr);
  EXPECT_NE(GridButton(8, 8), nullptr);
  EXPECT_EQ(GridButton(0, 4), nullptr);
  for (auto& [pos, button] : Manager().dicCellMovingButton) EXPECT_FALSE(Clickable(button.Get()));
}

TEST_F(MapToolRegionTest, RotationSizesDecideWhichButtonsMayBeClicked) {
  Rotation(3);
  // A size-3 square fits around every inner cell and no grid button takes an odd size.
  for (auto& [pos, button] : Manager().dicCellRotationButton) EXPECT_TRUE(Clickable(button.Get())) << pos.x << "," << pos.y;
  for (auto& [pos, button] : Manager().dicGridRotationButton) EXPECT_FALSE(Clickable(button.Get()));
  // Size 5 reaches two cells to each side: around column 1 it would need column -1, around column
  // 2 it covers columns 0 to 4.
  Rotation(5);
  EXPECT_FALSE(Clickable(CellButton(1, 4)));
  EXPECT_TRUE(Clickable(CellButton(2, 4)));
  // An even size is centred on a corner. Corner 1 lies between cells 0 and 1 and corner 8 between
  // cells 7 and 8, so size 2 fits even at the outermost corners.
  Rotation(2);
  for (auto& [pos, button] : Manager().dicCellRotationButton) EXPECT_FALSE(Clickable(button.Get()));
  EXPECT_TRUE(Clickable(GridButton(1, 1)));
  EXPECT_TRUE(Clickable(GridButton(8, 8)));
}

TEST_F(MapToolRegionTest, RotatingRegionsMayTouchButNeverOverlap) {
  Rotation(3);
  Manager().OnSelectRotationSlot(*CellButton(2, 2));
  ASSERT_EQ(Board().listRotationSlot.size(), 1u);
  EXPECT_TRUE(CellButton(2, 2)->IsSelected());
  // The region on (2, 2) covers columns 1 to 3. Around column 5 a new one covers 4 to 6 and only
  // touches it; around column 4 it covers 3 to 5 and shares column 3.
  EXPECT_TRUE(Clickable(CellButton(5, 2)));
  EXPECT_FALSE(Clickable(CellButton(4, 2)));
  EXPECT_TRUE(Clickable(CellButton(2, 2))) << "a selected button stays clickable so it can be removed";

  // Next to a size-3 region on cell (1, 1), a size-2 grid region fits at (4, 2) but not (3, 2).
  Manager().OnSelectRotationSlot(*CellButton(2, 2));
  // Selecting an already selected button removes its region, so the same call serves for adding
  // and removing.
  EXPECT_TRUE(Board().listRotationSlot.empty());
  Manager().OnSelectRotationSlot(*CellButton(1, 1));
  Rotation(2);
  // The cell region covers columns 0 to 2. Corner 4 takes columns 3 and 4, while corner 3 takes 2
  // and 3 and collides on column 2.
  EXPECT_TRUE(Clickable(GridButton(4, 2)));
  EXPECT_FALSE(Clickable(GridButton(3, 2)));
  Manager().OnSelectRotationSlot(*GridButton(4, 2));
  ASSERT_EQ(Board().listRotationSlot.size(), 2u);
  EXPECT_TRUE(Board().listRotationSlot[1].isGrid);
}

TEST_F(MapToolRegionTest, MovingRegionsIgnoreCellsOffTheBoardAndMustLandOnIt) {
  // Width 3 at column 8: its columns 9 and 10 are off the board and not examined.
  Moving(MovingDirection::Down, 3, 1, 2);
  EXPECT_TRUE(Clickable(MovingButton(8, 5)));
  // Moved two rows down from row 1, a cell would leave the board.
  EXPECT_FALSE(Clickable(MovingButton(4, 1)));
  EXPECT_TRUE(Clickable(MovingButton(4, 2)));
  // Height 2 at row 0 covers rows 0 and -1; only row 0 counts.
  Moving(MovingDirection::Right, 1, 2, 1);
  EXPECT_TRUE(Clickable(MovingButton(3, 0)));
  // One step right from column 8 would land on column 9, outside the board.
  EXPECT_FALSE(Clickable(MovingButton(8, 0)));

  Moving(MovingDirection::Right, 2, 2, 1);
  Manager().OnSelectMovingSlot(*MovingButton(2, 5));
  ASSERT_EQ(Board().listMovingSlot.size(), 1u);
  const MapDataMovingSlot& region = Board().listMovingSlot[0];
  // The target is the anchor moved by the count: column 2 + 1 = 3, row unchanged.
  EXPECT_EQ(std::pair(region.targetX, region.targetY), std::pair(3, 5));
  EXPECT_FALSE(Clickable(MovingButton(3, 4))) << "inside the region";
  EXPECT_FALSE(Clickable(MovingButton(1, 5))) << "would overlap it";
  // Height extends downwards from the anchor, so the region holds columns 2 to 3 and rows 4 to 5.
  // A region at (4, 5) starts beyond it and stays allowed although the first region lands on
  // columns 3 to 4: landing cells do not block.
  EXPECT_TRUE(Clickable(MovingButton(4, 5)));

  // Removing the anchor cell's slot takes the region away and deselects its button.
  ASSERT_TRUE(Edit(MapToolMainMenu::MenuType::Slot, "SLOT", 2, 5));
  EXPECT_TRUE(Board().listMovingSlot.empty());
  EXPECT_FALSE(MovingButton(2, 5)->IsSelected());
}

TEST_F(MapToolRegionTest, ARebuildSelectsTheButtonsOfTheSubBoardsRegionsAndSkipsOnesThatDoNotMove) {
  Board().AddMovingSlot(1, 7, 0, 2, 2, 3);
  // The last argument is the moving count; with 0 the region stays in the data but its button is
  // not selected.
  Board().AddMovingSlot(5, 5, 0, 1, 1, 0);
  Board().AddRotationSlot(false, 4, 4, 3, true);
  Board().AddRotationSlot(true, 7, 2, 2, false);
  // The regions were added to the board data behind the buttons' backs, so this rebuild is what
  // brings selection and size over to them.
  Manager().ResetCurrentBoardData();
  EXPECT_TRUE(MovingButton(1, 7)->IsSelected());
  EXPECT_EQ(MovingButton(1, 7)->SizeWidth, 2);
  EXPECT_FALSE(MovingButton(5, 5)->IsSelected());
  EXPECT_TRUE(CellButton(4, 4)->IsSelected());
  EXPECT_TRUE(GridButton(7, 2)->IsSelected());
  EXPECT_EQ(GridButton(7, 2)->SizeWidth, 2);
}

}  // namespace
}  // namespace game
