/*
 * Checks the lobby's pager and the scrolling helpers on bare rectangles built in code. The pager
 * tests share a fixture that wires panels, separators and markers and then runs one step, while
 * the list and constraint tests each build their own runtime. Movement is produced by calling the
 * pager or by setting the content's position directly, and the resulting positions are compared as
 * numbers once the runtime has been stepped where needed.
 */
#include "ui/lobby/ScrollManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/player/PlayerStores.h"
#include "engine/core/Runtime.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/ScrollRect.h"
#include "ui/Recorders.h"
#include "ui/framework/DynamicScrollRect.h"
#include "ui/framework/ScrollHelpers.h"

namespace game::test {
namespace {

engine::Entity& RectEntity(const char* name, engine::Transform* parent, engine::Vec2 size) {
  engine::Entity& e = engine::Entity::Create(name, parent, true);
  e.GetRectTransform()->SetSizeDelta(size);
  return e;
}

// A pager of three panels over a 720-wide lobby, with three separators and three markers.
class Pager : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerStores::Install(&stores);
    engine::Entity& lobby = RectEntity("Lobby", nullptr, {720, 1280});
    engine::Entity& strip = RectEntity("Strip", &lobby.GetTransform(), {720, 1280});
    pager = &lobby.AddComponent<ScrollManager>();
    // The references are filled in before the first step, because the pager needs them to lay out
    // its panels and choose the starting one. A test body therefore begins with the map already
    // selected.
    pager->_uiLobby = lobby.GetRectTransform();
    pager->_scrollPanel = strip.GetRectTransform();
    for (int i = 0; i < 3; ++i) {
      engine::Entity& panel = RectEntity("Panel", &strip.GetTransform(), {720, 1280});
      panel.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
      pager->_panelList.emplace_back(&panel);
      pager->_lineList.emplace_back(RectEntity("Line", &lobby.GetTransform(), {4, 40}).GetRectTransform());
      pager->_bottomBtn.emplace_back(&RectEntity("Marker", &lobby.GetTransform(), {10, 10}));
    }
    rt.Step();
  }
  // The installed stores are a member of the fixture, so the global pointer is cleared before that
  // member is destroyed.
  void TearDown() override { PlayerStores::Install(nullptr); }

  std::vector<float> Lines() const {
    std::vector<float> xs;
    for (const auto& line : pager->_lineList) xs.push_back(line->AnchoredPosition().x);
    return xs;
  }
  std::vector<bool> Markers() const {
    std::vector<bool> shown;
    for (const auto& marker : pager->_bottomBtn) shown.push_back(marker->IsActive());
    return shown;
  }

  engine::Runtime rt;
  engine::MemorySettings plain;
  MemorySecureStore secure;
  // Built from the two members above, which therefore have to be declared first.
  FixedPlayerStores stores{plain, secure};
  ScrollManager* pager = nullptr;
};

TEST_F(Pager, StartsOnTheMapWithItsPanelsSideBySide) {
  EXPECT_EQ(pager->_minPanelNum, ScrollManager::PANEL_MAP);
  // The strip shifts left by one lobby width per panel, so panel 1 gives -1 * 720 = -720. Within
  // the strip, panel 2 begins at 2 * 720 = 1440.
  EXPECT_FLOAT_EQ(pager->_scrollPanel->AnchoredPosition().x, -720);
  EXPECT_FLOAT_EQ(pager->_panelList[2]->GetRectTransform()->OffsetMin().x, 1440);
  EXPECT_EQ(Markers(), (std::vector<bool>{false, true, false}));
}

TEST_F(Pager, SeparatorsLeanAwayFromTheSelectedPanel) {
  struct Case {
    int panel;
    std::vector<float> lines;
  };
  for (const Case& c : {Case{0, {-155, 25, 205}}, Case{1, {-205, 25, 205}}, Case{2, {-205, -25, 205}}}) {
    pager->MoveScroll(c.panel);
    EXPECT_EQ(Lines(), c.lines) << "panel " << c.panel;
    EXPECT_EQ(Markers(), (std::vector<bool>{false, true, false})) << "the markers stay";
  }
}

TEST_F(Pager, TheBottomButtonOfTheShownPanelChangesNothing) {
  auto sink = std::make_shared<RecordingAnalyticsSink>();
  StartAnalytics(rt, sink);
  pager->OnCliCkChangePanel(ScrollManager::PANEL_MAP);
  EXPECT_TRUE(sink->events.empty());
  // Unlike MoveScroll, the button also moves the marker. The panel number and marker change at
  // once, while the strip needs the steps below to arrive at -2 * 720 = -1440.
  pager->OnCliCkChangePanel(2);
  EXPECT_EQ(pager->_minPanelNum, 2);
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(sink->Names().size(), 2u) << "the shop visit's enter and click events";
  for (int i = 0; i < 120; ++i) rt.Step();
  EXPECT_NEAR(pager->_scrollPanel->AnchoredPosition().x, -1440, 1) << "the strip glides to the panel";
}

TEST(PlayScrollSound, OneTickPerHundredUnitsOfTravel) {
  // The interval is the distance divided by the speed without its sign: 100 / 1000 = 0.1 and 100 /
  // 500 = 0.2. A speed of zero yields 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(PlayScrollSound::TickInterval(100, 1000), 0.1f);
  EXPECT_FLOAT_EQ(PlayScrollSound::TickInterval(100, -500), 0.2f);
  EXPECT_FLOAT_EQ(PlayScrollSound::TickInterval(100, 0), 0);
}

TEST(ScrollRectConstraint, PinsTheContentToTheTopOnceAfterStart) {
  engine::Runtime rt;
  engine::Entity& view = RectEntity("View", nullptr, {400, 400});
  engine::Entity& content = RectEntity("Content", &view.GetTransform(), {400, 2000});
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = content.GetRectTransform();
  scroll.movementType = engine::ScrollRect::MovementType::Unrestricted;
  // The content starts away from the top and with a speed, so that both resets show. The x of 12
  // must survive, as only the vertical position is pinned.
  content.GetRectTransform()->SetAnchoredPosition({12, 300});
  scroll.velocity = {0, 500};
  view.AddComponent<ScrollRectConstraint>().content = content.GetRectTransform();
  for (int i = 0; i < 5; ++i) rt.Step();
  EXPECT_FLOAT_EQ(content.GetRectTransform()->AnchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(content.GetRectTransform()->AnchoredPosition().x, 12);
  EXPECT_FLOAT_EQ(scroll.velocity.y, 0);
  content.GetRectTransform()->SetAnchoredPosition({12, 80});
  rt.Step();
  EXPECT_FLOAT_EQ(content.GetRectTransform()->AnchoredPosition().y, 80) << "only once";
}

// A vertical list of 100 rows with 8 live items, as an owner refills them.
class Refill : public IEventDynamicScrollRect {
 public:
  engine::Entity* GetReplaceObject(engine::Entity* replaceObj, int index) override {
    asked.push_back(index);
    // The item's name records the row it now stands for, which lets the test compare
    // GetFirstListItem with listStartIndex.
    if (replaceObj != nullptr) replaceObj->SetName(std::to_string(index));
    return replaceObj;
  }
  std::vector<int> asked;
};

TEST(DynamicScrollRect, RecyclesItsItemsAsTheListScrollsBothWays) {
  engine::Runtime rt;
  engine::Entity& view = RectEntity("View", nullptr, {400, 400});
  engine::Entity& content = RectEntity("Content", &view.GetTransform(), {400, 0});
  content.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
  content.GetRectTransform()->SetPivot({0.5f, 1});
  auto& list = view.AddComponent<DynamicScrollRectVertical>();
  list.content = content.GetRectTransform();
  std::vector<engine::Entity*> items;
  for (int i = 0; i < 8; ++i) {
    items.push_back(&RectEntity("", &content.GetTransform(), {400, 90}));
    items.back()->SetName(std::to_string(i));
  }
  Refill owner;
  // A row of 90 plus a gap of 10 takes 100, so 100 rows make the content 10000 high. The 8 items
  // span about 800, enough to cover the 400 of the view without a refill.
  list.Init(&owner, items, 100, 90, 10, 1, 400, 0, 0, 0);
  EXPECT_FLOAT_EQ(content.GetRectTransform()->SizeDelta().y, 100 * 100.0f);
  EXPECT_FLOAT_EQ(items[1]->GetTransform().LocalPosition().y, -110.0f);
  rt.Step();
  EXPECT_TRUE(owner.asked.empty()) << "the live items cover the view";

  // A scroll of 1000 is ten rows, past all the live items. They hold rows 0 to 7, so the first row
  // asked for is 8.
  content.GetRectTransform()->SetAnchoredPosition({0, 1000});
  rt.Step();
  ASSERT_FALSE(owner.asked.empty());
  EXPECT_EQ(owner.asked.front(), 8) << "the next index comes in at the end";
  EXPECT_GT(list.listStartIndex, 0);
  EXPECT_EQ(list.GetFirstListItem()->Name(), std::to_string(list.listStartIndex));
  const int ahead = list.listStartIndex;

  // Cleared so that only the way back is recorded; the return to 0 has to bring the start index
  // down again and rename the first item to "0".
  owner.asked.clear();
  content.GetRectTransform()->SetAnchoredPosition({0, 0});
  rt.Step();
  EXPECT_LT(list.listStartIndex, ahead);
  EXPECT_EQ(list.listStartIndex, 0) << "back at the top, the first items come back";
  EXPECT_EQ(list.GetFirstListItem()->Name(), "0");
  list.RemoveAllListObjects();
  EXPECT_EQ(list.GetFirstListItem(), nullptr);
}

}  // namespace
}  // namespace game::test
