#include "editor/MapToolManager.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/EditorFixture.h"
#include "editor/MapToolTopMenu.h"

namespace game {
namespace {

using MenuType = MapToolMainMenu::MenuType;

struct NameCase {
  const char* name;
  bool accepted;
  int x;
  int y;
};

TEST(MapToolSlotNames, ARowAndAColumnNameOneCellAndAnythingElseIsIgnored) {
  const NameCase cases[] = {
      {"0x8", true, 8, 0}, {"8x0", true, 0, 8}, {"3x5", true, 5, 3}, {"8x8", true, 8, 8}, {"0x0", true, 0, 0},
      {"9x0", false, 0, 0}, {"0x9", false, 0, 0}, {"-1x2", false, 0, 0}, {"2x-1", false, 0, 0}, {"1x", false, 0, 0},
      {"x1", false, 0, 0}, {"1x2x3", false, 0, 0}, {"ax1", false, 0, 0}, {" 1x1", false, 0, 0}, {"1x1 ", false, 0, 0},
      {"", false, 0, 0}, {"99999999999x1", false, 0, 0}, {"1X1", false, 0, 0}, {"+1x1", false, 0, 0},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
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
  EXPECT_EQ(Manager().SlotsInfo.size(), 81u);
  // Level 1 holds a red chip at (3, 3) and generators along its top row.
  EXPECT_EQ(Manager().SlotAt(3, 3)->chipType, ChipType::SimpleChip);
  EXPECT_EQ(Manager().SlotAt(3, 3)->chipID, 1);
  EXPECT_TRUE(Manager().SlotAt(0, 8)->isGenerator);
  EXPECT_EQ(Manager().listGeneratorSlot.size(), 9u);
}

}  // namespace
}  // namespace game
