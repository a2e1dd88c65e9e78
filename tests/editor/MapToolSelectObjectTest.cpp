/*
 * Checks what clicking an item in the editor's selection panels does: open a search page, show or
 * hide a sub-list, or switch a sub menu. The search address is built from a static host and passed
 * to a static browser object, whose opener the fixture replaces with one that records addresses.
 * Both are shared by the whole process, so the tests put them back when done. The panel tests
 * assign the child entities first and then drive the panel through ClickItem.
 */
#include "editor/MapToolSelectObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorMenuFixture.h"
#include "engine/platform/Platform.h"

namespace game {
namespace {

class MapToolSelectObjectTest : public test_support::EditorFixture {
 protected:
  MapToolSelectObjectTest() {
    // Addresses land in the list and success is reported, so no real browser starts during a test.
    MapToolSelectObject::Browser().SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return engine::Status::Success();
    });
  }
  ~MapToolSelectObjectTest() override {
    // The opener captures this fixture and the browser outlives it, so it must be removed before
    // the fixture goes away.
    MapToolSelectObject::Browser().SetUrlOpener(nullptr);
    MapToolSelectObject::BlockTypeSearchHost.clear();
  }
  engine::Entity& Hidden(const char* name, engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create(name, &parent.GetTransform(), true);
    e.SetActive(false);
    return e;
  }
  std::vector<std::string> opened;
};

TEST(MapToolSearchPage, EachSearchKindHasItsAddressWithTheBlockTypeEncoded) {
  // The host ends in a slash here and in the next test it does not; the address joins it to the
  // path with a single slash.
  MapToolSelectObject::BlockTypeSearchHost = "https://tools.example/";
  const std::string base = "https://tools.example/Publish/Lurivan/MapToolSearcher/blockTypeSearch.php";
  using T = MapToolSelectObject::SearchType;
  // The block type is cut at its first dot, so O11.2.H3 is searched as O11.
  EXPECT_EQ(MapToolSelectObject::BlockTypeSearchUrl(T::Obs, "O11.2.H3"),
            base + "?searchType=obs&blockType=O11&isMobile=1");
  EXPECT_EQ(MapToolSelectObject::BlockTypeSearchUrl(T::Drop, "N1H"), base + "?searchType=drop&blockType=N1H&isMobile=1");
  EXPECT_EQ(MapToolSelectObject::BlockTypeSearchUrl(T::Collect, "O2.1"),
            base + "?searchType=collect&blockType=O2&isMobile=1");
  // Without the encoding, the & in the block type would start a new query parameter and cut the
  // value short.
  EXPECT_EQ(MapToolSelectObject::BlockTypeSearchUrl(T::Obs, "a b&c'\");x"),
            base + "?searchType=obs&blockType=a%20b%26c%27%22%29%3Bx&isMobile=1");
  MapToolSelectObject::BlockTypeSearchHost.clear();
  EXPECT_EQ(MapToolSelectObject::BlockTypeSearchUrl(T::Obs, "O1"), "") << "no page without a configured host";
}

TEST_F(MapToolSelectObjectTest, AModifierClickOpensTheSearchPageAndKeepsTheSelection) {
  MapToolSelectObject::BlockTypeSearchHost = "https://tools.example";
  auto& panel = engine::Entity::Create("Obstacle", &canvas->GetTransform(), true).AddComponent<MapToolSelectObjectObstacle>();
  engine::Entity& item = panel.AddItem("O11.2.H3", "");
  manager->SelectedSpriteKey = "O1";
  // The first flag opens the obstacle search and the second the drop search. Neither click selects
  // the item, so the key set above must survive both.
  panel.ClickItem(item, true, false);
  panel.ClickItem(item, false, true);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("searchType=obs&blockType=O11&"), std::string::npos);
  EXPECT_NE(opened[1].find("searchType=drop&blockType=O11&"), std::string::npos);
  EXPECT_EQ(manager->SelectedSpriteKey, "O1");
}

TEST_F(MapToolSelectObjectTest, AnAddressThePolicyRefusesIsNeverOpened) {
  // The hosts stand for three refusals: plain http, a scheme that is no web address, and https
  // with a user name and password inside.
  for (const char* host : {"http://tools.example", "javascript:alert(1)//", "https://user:pw@tools.example"}) {
    MapToolSelectObject::BlockTypeSearchHost = host;
    EXPECT_FALSE(MapToolSelectObject::OpenBlockTypeSearch(MapToolSelectObject::SearchType::Obs, "O1")) << host;
  }
  MapToolSelectObject::BlockTypeSearchHost.clear();
  // An empty host gives an empty address, which is reported as not opened.
  EXPECT_FALSE(MapToolSelectObject::OpenBlockTypeSearch(MapToolSelectObject::SearchType::Obs, "O1"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(MapToolSelectObjectTest, ObstacleSubListsOpenAndCloseWithTheirItems) {
  engine::Entity& root = engine::Entity::Create("Obstacle", &canvas->GetTransform(), true);
  auto& panel = root.AddComponent<MapToolSelectObjectObstacle>();
  panel.ListCement = &Hidden("ListCement", root);
  panel.ListNumberChocolate = &Hidden("ListNumberChocolate", root);
  panel.ListSpriteDrink = &Hidden("ListSpriteDrink", root);
  panel.MapToolSubParamList = &Hidden("Params", root);
  engine::Entity& cement = panel.AddItem("O8", "");
  engine::Entity& jail = panel.AddItem("O1", "");
  engine::Entity& bag = panel.AddItem("O6", "");
  panel.ClickItem(cement, false, false);
  EXPECT_TRUE(panel.ListCement->IsActive());
  panel.ClickItem(cement, false, false);
  EXPECT_FALSE(panel.ListCement->IsActive()) << "the same item again closes its list";
  panel.ClickItem(cement, false, false);
  // Picking an item without a list of its own closes the list another item had opened.
  panel.ClickItem(jail, false, false);
  EXPECT_FALSE(panel.ListCement->IsActive());
  panel.ClickItem(bag, false, false);
  EXPECT_TRUE(panel.MapToolSubParamList->IsActive());
  EXPECT_FALSE(panel.ListCement->IsActive());
}

TEST_F(MapToolSelectObjectTest, TheSlotPanelShowsOneRegionSubMenuAtATime) {
  engine::Entity& root = engine::Entity::Create("Slot", &canvas->GetTransform(), true);
  // The root stays inactive while the panel is put together, so its activation below finds the sub
  // menus already assigned and hides both.
  root.SetActive(false);
  auto& panel = root.AddComponent<MapToolSelectObjectTabSlot>();
  panel.ObjSubMenuPanelMoving = &engine::Entity::Create("Moving", &root.GetTransform(), true);
  panel.ObjSubMenuPanelRotation = &engine::Entity::Create("Rotation", &root.GetTransform(), true);
  engine::Entity& moving = panel.AddItem("Moving", "");
  engine::Entity& rotation = panel.AddItem("Rotation", "");
  engine::Entity& slot = panel.AddItem("SLOT", "");
  panel.ObjSubMenuItemMoving = &moving;
  panel.ObjSubMenuItemRotation = &rotation;
  root.SetActive(true);
  EXPECT_FALSE(panel.ObjSubMenuPanelMoving->IsActive());
  EXPECT_FALSE(panel.ObjSubMenuPanelRotation->IsActive());
  panel.ClickItem(moving, false, false);
  // A second click does not toggle here, unlike in the obstacle lists.
  panel.ClickItem(moving, false, false);
  EXPECT_TRUE(panel.ObjSubMenuPanelMoving->IsActive()) << "selecting it again leaves it shown";
  EXPECT_FALSE(panel.ObjSubMenuPanelRotation->IsActive());
  panel.ClickItem(rotation, false, false);
  EXPECT_FALSE(panel.ObjSubMenuPanelMoving->IsActive());
  EXPECT_TRUE(panel.ObjSubMenuPanelRotation->IsActive());
  panel.ClickItem(slot, false, false);
  // An item that belongs to neither region kind resets the sub menu type, and the open panel
  // closes with it.
  EXPECT_EQ(panel.CurrentSubMenuType, MapToolSelectObjectTabSlot::SubMenuType::None);
  EXPECT_FALSE(panel.ObjSubMenuPanelRotation->IsActive());
}

}  // namespace
}  // namespace game
