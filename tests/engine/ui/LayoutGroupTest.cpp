#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::uitest {
namespace {

class LayoutGroupTest : public UiTest {
 protected:
  std::vector<RectTransform*> Children(Entity& parent, const std::vector<Vec2>& sizes) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < sizes.size(); ++i) {
      // Placed somewhere else on purpose: the layout decides.
      out.push_back(Box("Item" + std::to_string(i), {333, 777, sizes[i].x, sizes[i].y}, &parent.GetTransform())
                        .GetRectTransform());
    }
    return out;
  }
  static void ExpectRect(const RectTransform& rt, Rect want) {
    Rect got = Canvas::ScreenRect(rt);
    EXPECT_NEAR(got.x, want.x, 1e-3f) << rt.GetEntity().Name();
    EXPECT_NEAR(got.y, want.y, 1e-3f) << rt.GetEntity().Name();
    EXPECT_NEAR(got.width, want.width, 1e-3f) << rt.GetEntity().Name();
    EXPECT_NEAR(got.height, want.height, 1e-3f) << rt.GetEntity().Name();
  }
};

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
  struct Case {
    const char* name;
    std::function<void(VerticalLayoutGroup&)> setup;
    std::vector<Rect> want;  // screen rectangles; the group spans (0, 0)-(300, 500)
  };
  const Case cases[] = {
      {"own sizes, upper left",
       [](VerticalLayoutGroup&) {},
       {{10, 420, 100, 50}, {10, 355, 80, 60}, {10, 310, 120, 40}}},
      {"centred",
       [](VerticalLayoutGroup& g) { g.childAlignment = TextAnchor::MiddleCenter; },
       // 160 of content in 430 of room: 135 spare above and below, widths centred in 270.
       {{95, 285, 100, 50}, {105, 220, 80, 60}, {85, 175, 120, 40}}},
      {"widths controlled and expanded",
       [](VerticalLayoutGroup& g) {
         g.childControlWidth = true;
         g.childForceExpandWidth = true;
       },
       {{10, 420, 270, 50}, {10, 355, 270, 60}, {10, 310, 270, 40}}},
      {"heights share the spare room",
       [](VerticalLayoutGroup& g) {
         g.childControlHeight = true;
         g.childForceExpandHeight = true;
       },
       // Preferred heights are 0 without layout elements: 420 of room less 2 gaps, in thirds.
       {{10, 330, 100, 140}, {10, 185, 80, 140}, {10, 40, 120, 140}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& groupEntity = Box("Group", {0, 0, 300, 500});
    auto& g = groupEntity.AddComponent<VerticalLayoutGroup>();
    g.padding = {10, 20, 30, 40};
    g.spacing = 5;
    c.setup(g);
    auto items = Children(groupEntity, {{100, 50}, {80, 60}, {120, 40}});
    canvas->ForceLayout();
    for (size_t i = 0; i < items.size(); ++i) ExpectRect(*items[i], c.want[i]);
    groupEntity.SetActive(false);
    Object::Destroy(&groupEntity);
    Frames(1);
  }
}

// The render phase keeps the list of groups it lays out while the interface's structure stays as
// it was; each change below brings a group into the layout (or takes one out) and must be noticed.
TEST_F(LayoutGroupTest, TheGroupsLaidOutFollowEveryKindOfChangeToTheTree) {
  struct Case {
    const char* name;
    std::function<void(Entity& group, Entity& elsewhere)> before;  // before the first layout
    std::function<void(Entity& group, Entity& elsewhere)> change;
    bool laidOut;  // whether the group places its children after the change
  };
  const Case cases[] = {
      {"a group added", [](Entity&, Entity&) {},
       [](Entity& g, Entity&) { g.AddComponent<VerticalLayoutGroup>(); }, true},
      {"a group enabled", [](Entity& g, Entity&) { g.AddComponent<VerticalLayoutGroup>().SetEnabled(false); },
       [](Entity& g, Entity&) { g.GetComponent<VerticalLayoutGroup>()->SetEnabled(true); }, true},
      {"a group activated",
       [](Entity& g, Entity&) {
         g.AddComponent<VerticalLayoutGroup>();
         g.SetActive(false);
       },
       [](Entity& g, Entity&) { g.SetActive(true); }, true},
      {"a group moved under the canvas",
       [](Entity& g, Entity& elsewhere) {
         g.AddComponent<VerticalLayoutGroup>();
         g.GetTransform().SetParent(&elsewhere.GetTransform(), false);
       },
       [this](Entity& g, Entity&) { g.GetTransform().SetParent(&Root(), false); }, true},
      {"a group destroyed", [](Entity& g, Entity&) { g.AddComponent<VerticalLayoutGroup>(); },
       [](Entity& g, Entity&) { Object::Destroy(g.GetComponent<VerticalLayoutGroup>()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& group = Box("Group", {0, 0, 300, 500});
    // Another tree with no canvas: a group there is laid out by nobody.
    Entity& elsewhere = Entity::Create("Elsewhere", nullptr, true);
    auto items = Children(group, {{100, 50}});
    c.before(group, elsewhere);
    Frames(2);
    c.change(group, elsewhere);
    items[0]->SetAnchoredPosition({333, 777});
    Frames(2);
    // Placed at the group's top left corner, or left where it was put (from the corner the earlier
    // layout anchored it to).
    if (c.laidOut) {
      ExpectRect(*items[0], {0, 450, 100, 50});
    } else {
      ExpectRect(*items[0], {333, 500 + 777, 100, 50});
    }
    group.SetActive(false);
    Object::Destroy(&group);
    Object::Destroy(&elsewhere);
    Frames(1);
  }
}

TEST_F(LayoutGroupTest, LayoutElementsAndIgnoredChildrenShapeAHorizontalRow) {
  Entity& row = Box("Row", {0, 0, 600, 100});
  auto& g = row.AddComponent<HorizontalLayoutGroup>();
  g.childControlWidth = g.childControlHeight = true;
  g.spacing = 10;
  auto items = Children(row, {{1, 1}, {1, 1}, {1, 1}});
  auto& fixed = items[0]->GetEntity().AddComponent<LayoutElement>();
  fixed.preferredWidth = 100;
  fixed.preferredHeight = 100;
  auto& flexible = items[1]->GetEntity().AddComponent<LayoutElement>();
  flexible.preferredWidth = 50;
  flexible.flexibleWidth = 1;
  flexible.preferredHeight = 30;
  items[2]->GetEntity().AddComponent<LayoutElement>().ignoreLayout = true;
  items[2]->SetSizeDelta({7, 7});
  Frames(1);
  ExpectRect(*items[0], {0, 0, 100, 100});
  // The flexible child takes the rest of the row.
  ExpectRect(*items[1], {110, 70, 490, 30});
  EXPECT_FLOAT_EQ(items[2]->Size().x, 7) << "ignored by the layout";
  EXPECT_FLOAT_EQ(g.PreferredSize(0), 160);
  EXPECT_FLOAT_EQ(g.PreferredSize(1), 100);
}

TEST_F(LayoutGroupTest, GridFillsRowsOfAFixedColumnCountFromTheStartCorner) {
  struct Case {
    GridLayoutGroup::Corner corner;
    const char* name;
    Rect fifth, seventh;
  };
  // 7 cells of 100 x 50, 3 columns, spacing (10, 5), padding left 5 top 5, in (0, 0)-(400, 300).
  const Case cases[] = {
      {GridLayoutGroup::Corner::UpperLeft, "upper left", {115, 190, 100, 50}, {5, 135, 100, 50}},
      {GridLayoutGroup::Corner::UpperRight, "upper right", {115, 190, 100, 50}, {225, 135, 100, 50}},
      {GridLayoutGroup::Corner::LowerLeft, "lower left", {115, 190, 100, 50}, {5, 245, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& gridEntity = Box("Grid", {0, 0, 400, 300});
    auto& grid = gridEntity.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 5};
    grid.padding = {5, 0, 5, 0};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.startCorner = c.corner;
    auto items = Children(gridEntity, std::vector<Vec2>(7, {1, 1}));
    canvas->ForceLayout();
    ExpectRect(*items[4], c.fifth);
    ExpectRect(*items[6], c.seventh);
    EXPECT_FLOAT_EQ(grid.PreferredSize(0), 5 + 3 * 110 - 10);
    EXPECT_FLOAT_EQ(grid.PreferredSize(1), 5 + 3 * 55 - 5);
    gridEntity.SetActive(false);
    Object::Destroy(&gridEntity);
    Frames(1);
  }
}

TEST_F(LayoutGroupTest, NestedGroupsSizeParentsFromTheirChildren) {
  Entity& column = Box("Column", {0, 0, 400, 600});
  auto& outer = column.AddComponent<VerticalLayoutGroup>();
  outer.childControlHeight = true;
  outer.spacing = 10;
  Entity& row = Box("Row", {0, 0, 400, 1}, &column.GetTransform());
  auto& inner = row.AddComponent<HorizontalLayoutGroup>();
  inner.padding = {0, 0, 5, 5};
  auto rowItems = Children(row, {{50, 80}, {50, 120}});
  Entity& below = Box("Below", {0, 0, 400, 1}, &column.GetTransform());
  below.AddComponent<LayoutElement>().preferredHeight = 40;
  canvas->ForceLayout();
  ExpectRect(*row.GetRectTransform(), {0, 470, 400, 130});
  ExpectRect(*below.GetRectTransform(), {0, 420, 400, 40});
  ExpectRect(*rowItems[1], {50, 475, 50, 120});
}

}  // namespace
}  // namespace engine::uitest
