/*
 * Fills the editor's menus with sample data, lays them out on one canvas and saves the result as a
 * picture. A level is put on the test server and opened first, because the collect goals and drop
 * chances are then written into the level held by MapData::main. Sprites are registered with the
 * manager before the generator lists look them up by key. After the refreshes and some frames the
 * picture is judged by its number of distinct colours, so no reference image is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorMenuFixture.h"
#include "editor/MapToolMainMenu.h"
#include "engine/art/ArtCatalog.h"
#include "editor/MapToolSelectObject.h"
#include "support/Screenshots.h"

namespace game {
namespace {

class MapToolScreenshotTest : public test_support::EditorFixture {
 protected:
  static void Place(engine::Entity& e, engine::Vec2 at) { e.GetRectTransform()->SetAnchoredPosition(at); }
};

TEST_F(MapToolScreenshotTest, TheMenusAreDrawnSideBySide) {
  // The level has to be on the server before the stores are loaded, or ChangeLevel would have no
  // stored level to open.
  server.AddLevel(1, static_cast<int>(GoalTarget::Jelly), {MapBoardData().GetBoardJsonFormat(GoalTarget::Jelly)});
  LoadStores();
  top->ChangeLevel(1);
  MapData::main->collectBlocks[0] = MapDataCollectBlock("J", 40);
  MapData::main->collectBlocks[1] = MapDataCollectBlock("N3", 25);
  // The editor's sprite table, as its start-up fills it, for the keys shown here.
  const std::pair<const char*, const char*> sprites[] = {{"N1", "chip_red"},  {"N2", "chip_orange"}, {"N3", "chip_yellow"},
                                                         {"N4", "chip_green"}, {"N5", "chip_blue"},  {"N6", "chip_purple"},
                                                         {"N1H", "chip_line_h"}, {"N1V", "chip_line_v"},
                                                         {"N1B", "chip_bomb"}, {"N0R", "chip_rainbow"}, {"J", "Jelly"}};
  for (const auto& [key, art] : sprites) manager->dicSpriteBlockList[key] = engine::ArtCatalog::Get().Sprite(art);

  auto& palette = MapToolUi::Panel("PaletteBlock", *canvas, {-470, -40}, {330, 300}).GetEntity();
  auto& blocks = palette.AddComponent<MapToolSelectObject>();
  blocks.menuType = MapToolMainMenu::MenuType::Block;
  // The keys and ART run in parallel, twelve entries each: the eighth key, N2V, gets chip_line_v,
  // and Eraser gets no art. The static counter outlives the loop, and the modulo brings it back to
  // the first entry if the test is repeated in one process.
  for (const char* key : {"N1", "N2", "N3", "N4", "N5", "N6", "N1H", "N2V", "N3B", "N0R", "N0W", "Eraser"}) {
    static constexpr const char* ART[] = {"chip_red", "chip_orange", "chip_yellow", "chip_green", "chip_blue",
                                          "chip_purple", "chip_line_h", "chip_line_v", "chip_bomb", "chip_rainbow",
                                          "chip_2x2", ""};
    static int n = 0;
    blocks.AddItem(key, ART[n++ % 12]);
  }
  MapToolMainMenuDrop& drop = MapToolMainMenuDrop::Create(*canvas);
  Place(drop.GetEntity(), {-100, -100});
  // The six chances add up to 100.
  MapData::main->CurrentMapBoardData().dropBlockProb = {30, 20, 20, 20, 10, 0};
  MapToolGeneratorMenu& generators = MapToolGeneratorMenu::Create(*canvas);
  Place(generators.GetEntity(), {300, -100});
  generators.AddGenerator();
  generators.AddGenerator();
  generators.listGeneratorDropList[0]->SetBlock(0, manager->GetBlockSprite("N2"), "N2");
  generators.listGeneratorDropList[0]->SetBlock(1, manager->GetBlockSprite("N5"), "N5");
  generators.listGeneratorDropList[1]->SetBlock(3, manager->GetBlockSprite("N0R"), "N0R");
  MapToolMainMenu& tabs = MapToolUi::Node("MainMenu", *canvas, {0, 250}, {1280, 40}).AddComponent<MapToolMainMenu>();
  tabs.AddTab("Block", palette, MapToolMainMenu::MenuType::Block);
  tabs.AddTab("Drop", drop.GetEntity(), MapToolMainMenu::MenuType::Drop);
  tabs.AddTab("Generator", generators.GetEntity(), MapToolMainMenu::MenuType::Direction);
  // The three panels are switched on together so that all of them appear in the one picture,
  // whichever tab is current.
  palette.SetActive(true);
  drop.GetEntity().SetActive(true);
  generators.GetEntity().SetActive(true);
  app.RunFrames(3);
  top->RefreshCollect();
  drop.Refresh();
  // The refreshed values need further frames to reach the screen before the screenshot is taken.
  app.RunFrames(2);

  std::filesystem::create_directories(test::ScreenshotDir());
  const std::filesystem::path file = test::ScreenshotDir() / "editor_menus.png";
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  const auto colours = test::DistinctColours(file, 4);
  ASSERT_TRUE(colours.has_value());
  // A blank or mostly empty picture would stay below this number of colours.
  EXPECT_GT(*colours, 30u) << "bar, lists, chips, graph and labels";
}

}  // namespace
}  // namespace game
