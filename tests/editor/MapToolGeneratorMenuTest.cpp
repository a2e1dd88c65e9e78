/*
 * Tests the two generator menus of the level editor, one that fixes the drops entry by entry and
 * one that gives each special drop a chance. PlaceGenerators puts generators on the board and adds
 * their menu rows; the tests then press keys or edit fields and look for the result in the map
 * data. A generator is addressed by its number, which starts at 1 and follows the placing order,
 * so the board, the manager's list and the menu rows have to be filled in step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorMenuFixture.h"
#include "editor/MapToolGeneratorMenu.h"
#include "editor/MapToolGeneratorWeightedMenu.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Adds both menus to the base fixture's editor. They are created by member initialisers, which run
// after the base constructor, so the canvas they need already exists.
class MapToolGeneratorMenuTest : public test_support::EditorFixture {
 protected:
  // Generators on the top row's cells 0, 1, ... in placing order, as the editor's lists hold them.
  void PlaceGenerators(int count, bool special) {
    MapBoardData& board = MapData::main->CurrentMapBoardData();
    for (int i = 0; i < count; ++i) {
      // A row has nine cells and the top row is row 8, so generators start at slot 72 and at most
      // nine fit.
      MapToolSlot* cell = manager->SlotsInfo[static_cast<std::size_t>(i + 9 * 8)].get();
      if (special) {
        // The board entry comes first, then the manager's slot, then the menu row, so the data and
        // the slot are in place when the row is made.
        board.AddGeneratorSpecialDropList(cell->boardPosition);
        manager->listGeneratorSpecialSlot.push_back(cell);
        specialMenu->AddGenerator();
      } else {
        board.AddGeneratorDropList(cell->boardPosition);
        manager->listGeneratorSlot.push_back(cell);
        menu->AddGenerator();
      }
    }
  }
  MapToolGeneratorMenu* menu = &MapToolGeneratorMenu::Create(*canvas);
  MapToolGeneratorSpecialMenu* specialMenu = &MapToolGeneratorSpecialMenu::Create(*canvas);
};

TEST_F(MapToolGeneratorMenuTest, ANumberKeyPutsThatColourIntoTheChosenEntryOfTheChosenGenerator) {
  PlaceGenerators(2, false);
  ASSERT_EQ(menu->listGeneratorDropList.size(), 2u);
  // Row index 1 is generator number 2 and belongs to slot index 1 of the manager's list.
  GeneratorDropList& second = *menu->listGeneratorDropList[1];
  EXPECT_EQ(second.GeneratorNo(), 2);
  second.OnPressSelectDropBlockButton(5);
  EXPECT_EQ(manager->selectedDropListGeneratorNo, 2) << "the row's generator is highlighted";
  // The key is held for one frame, in which the menu reads it, and released in the next so that it
  // does not act again.
  app.Input()->KeyDown(engine::Key::Num3);
  app.Step();
  app.Input()->KeyUp(engine::Key::Num3);
  app.Step();
  const MapDataGeneratorDrop* drops =
      MapData::main->CurrentMapBoardData().dicGeneratorDropBlock.Find(manager->listGeneratorSlot[1]->boardPosition);
  ASSERT_NE(drops, nullptr);
  EXPECT_EQ(drops->dropBlocks[5], MapDataDropBlock(ChipType::SimpleChip, 3));
  EXPECT_EQ(second.Codes()[5], "N3");
  const MapDataGeneratorDrop* first =
      MapData::main->CurrentMapBoardData().dicGeneratorDropBlock.Find(manager->listGeneratorSlot[0]->boardPosition);
  EXPECT_TRUE(first->IsAllRandomValue());
}

TEST_F(MapToolGeneratorMenuTest, TheLowestNumberKeyOfAFrameWinsAndTheRandomEntryHidesItsPicture) {
  PlaceGenerators(1, false);
  GeneratorDropList& row = *menu->listGeneratorDropList[0];
  row.OnPressSelectDropBlockButton(0);
  // With 1 and 4 down together the answer is 1, whatever the order of the keys. Key 7 stands for
  // no colour here and gives 0, the value for no key.
  EXPECT_EQ(MapToolGeneratorMenu::PressedColourKey(
                [](engine::Key k) { return k == engine::Key::Num4 || k == engine::Key::Num1; }),
            1);
  EXPECT_EQ(MapToolGeneratorMenu::PressedColourKey([](engine::Key k) { return k == engine::Key::Num7; }), 0);
  menu->OnKeyPressSelectBlock(1);
  EXPECT_EQ(row.Codes()[0], "N1");
  // The block code is taken from the name of the pressed entity, so an entity called RA is enough
  // to stand in for the palette button.
  engine::Entity& random = engine::Entity::Create("RA", &canvas->GetTransform(), true);
  menu->OnPressSelectBlock(random);
  EXPECT_EQ(row.Codes()[0], "RA");
  EXPECT_FALSE(row.ImageDropBlocks[0]->IsEnabled());
}

TEST_F(MapToolGeneratorMenuTest, RemovingARowRenumbersTheRest) {
  PlaceGenerators(3, false);
  menu->RemoveGenerator(1);
  app.Step();
  ASSERT_EQ(menu->listGeneratorDropList.size(), 2u);
  // The numbers must close up after a removal, because they are what links a row to its generator.
  menu->RefreshGenerator();
  EXPECT_EQ(menu->listGeneratorDropList[0]->GeneratorNo(), 1);
  EXPECT_EQ(menu->listGeneratorDropList[1]->GeneratorNo(), 2);
  EXPECT_EQ(menu->listGeneratorDropList[1]->TextGeneratorIndex->text, "2");
}

TEST_F(MapToolGeneratorMenuTest, TheSpecialSumLabelIsWhiteOnlyAtOneHundred) {
  PlaceGenerators(1, true);
  GeneratorSpecialDropList& row = *specialMenu->listGeneratorSpecialDropList[0];
  ASSERT_EQ(row.dicItems.size(), 27u);
  // The field's text and the change handler are both driven, since the label is summed from the
  // fields while the handler carries the chance to the map data.
  auto edit = [&](const char* code, const char* text) {
    row.dicItems.at(code)->SetText(text);
    row.OnChangeItemsProb(code, text);
  };
  edit("N1", "40");
  edit("N2H", "40");
  edit("N0R", "10");
  EXPECT_EQ(row.TextTotalProb->text, "90");
  EXPECT_EQ(row.TextTotalProb->color.g, 0.0f) << "red";
  // The new 20 replaces the earlier 10, so the sum is 40 + 40 + 20 = 100. Green separates the
  // colours: 0 in red, 1 in white.
  edit("N0R", "20");
  EXPECT_EQ(row.RefreshTotalProb(), 100);
  EXPECT_EQ(row.TextTotalProb->color.g, 1.0f) << "white";
  edit("N0W", "x");
  EXPECT_EQ(row.RefreshTotalProb(), 100) << "a chance that is not a number counts 0";

  const MapDataGeneratorSpecialDrop* table = MapData::main->CurrentMapBoardData().dicGeneratorSpecialDropBlock.Find(
      manager->listGeneratorSpecialSlot[0]->boardPosition);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->dropBlocks[0].prob, 40);
  // N2H is the second colour of the second group of six, so its index is 6 + 1 = 7.
  EXPECT_EQ(table->dropBlocks[7].prob, 40);
  EXPECT_EQ(table->dropBlocks[26].prob, 20);
  EXPECT_EQ(table->dropBlocks[24].prob, 0);
}

TEST(MapToolGeneratorSpecialCodes, TheTwentySevenCodesAreTheSpecialDropIndexTable) {
  // The order is fixed because the index is the position in the map's drop table. The plain, H, V
  // and B groups of six start at 0, 6, 12 and 18, so N5B is 18 + 4 = 22, and the three colourless
  // codes take 24 to 26.
  const std::vector<std::string> codes = {"N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N1H", "N2H", "N3H",
                                          "N4H", "N5H", "N6H", "N1V", "N2V", "N3V", "N4V", "N5V", "N6V",
                                          "N1B", "N2B", "N3B", "N4B", "N5B", "N6B", "N0W", "N0L", "N0R"};
  ASSERT_EQ(MapToolGeneratorSpecialMenu::blockListNames.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(MapToolGeneratorSpecialMenu::blockListNames[i], codes[i]);
    EXPECT_EQ(MapToolGeneratorSpecialMenu::GetGeneratorSpecialBlockIndex(codes[i]), static_cast<int>(i));
  }
  // Codes are matched exactly, including case, and an unknown one gives -1.
  for (const char* absent : {"", "N7", "N1C", "n1", "N0D"}) {
    EXPECT_EQ(MapToolGeneratorSpecialMenu::GetGeneratorSpecialBlockIndex(absent), -1) << absent;
  }
}

TEST_F(MapToolGeneratorMenuTest, AChanceForACodeOutsideTheTableChangesNothing) {
  PlaceGenerators(1, true);
  // N7 has the index -1, so the call must stop before it reaches the drop table.
  specialMenu->SetProb(1, "N7", 50);
  specialMenu->SetProb(2, "N1", 50);  // a number with no generator
  const MapDataGeneratorSpecialDrop* table = MapData::main->CurrentMapBoardData().dicGeneratorSpecialDropBlock.Find(
      manager->listGeneratorSpecialSlot[0]->boardPosition);
  ASSERT_NE(table, nullptr);
  for (const auto& entry : table->dropBlocks) EXPECT_EQ(entry.prob, 0);
}

}  // namespace
}  // namespace game
