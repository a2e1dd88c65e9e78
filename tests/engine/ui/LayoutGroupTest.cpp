/*
 * Checks where vertical, horizontal and grid groups put their children, and when a layout runs
 * again. The tests build boxes on the fixture's canvas, lay them out with ForceLayout or by
 * running frames, and compare screen rectangles. Screen y grows upwards, so a column's first child
 * has the largest y. Two tests make a change after a first layout: one asks whether the group
 * still places its child, the other whether the run counter moves and the result matches a full
 * layout. Table cases share one canvas, so they remove their entities before the next case starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine::uitest {
namespace {

class LayoutGroupTest : public UiTest {
 protected:
  // Creates the boxes in list order, which is the order the groups place them in. A size given
  // here survives on an axis the group does not control; on a controlled axis the group writes its
  // own.
  std::vector<RectTransform*> Children(Entity& parent, const std::vector<Vec2>& sizes) {
    std::vector<RectTransform*> out;
    for (size_t i = 0; i < sizes.size(); ++i) {
      // Placed somewhere else on purpose: the layout decides.
      out.push_back(Box("Item" + std::to_string(i), {333, 777, sizes[i].x, sizes[i].y}, &parent.GetTransform())
                        .GetRectTransform());
    }
    return out;
  }
  // Compares edge by edge with non-fatal checks, so one failure still shows the other wrong edges,
  // and the entity's name tells which box is off.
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
    // Runs after the shared padding and spacing are set, so a case states just what differs from
    // them.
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
         // Control lets the group write the widths and expansion hands out the spare room. Nothing
         // gives these children a preferred width, so they get all that the side paddings leave:
         // 300 - 10 - 20 = 270.
         g.childControlWidth = true;
         g.childForceExpandWidth = true;
       },
       {{10, 420, 270, 50}, {10, 355, 270, 60}, {10, 310, 270, 40}}},
      {"heights share the spare room",
       [](VerticalLayoutGroup& g) {
         // Widths are not controlled here, so the children keep 100, 80 and 120. The last one ends
         // at y 40, which is exactly the bottom padding.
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
    // The order is left, right, top, bottom, which leaves 270 x 430 for the children. With their
    // own sizes the first starts at 500 - 30 - 50 = 420, the second at 420 - 5 - 60 = 355 and the
    // third at 355 - 5 - 40 = 310.
    g.padding = {10, 20, 30, 40};
    g.spacing = 5;
    c.setup(g);
    auto items = Children(groupEntity, {{100, 50}, {80, 60}, {120, 40}});
    canvas->ForceLayout();
    for (size_t i = 0; i < items.size(); ++i) ExpectRect(*items[i], c.want[i]);
    // The next case builds its group at the same place on the same canvas, so this one is switched
    // off, destroyed and given a frame to go.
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
         // The component already exists when the group is switched off, so the later change is
         // activation alone, with nothing added.
         g.AddComponent<VerticalLayoutGroup>();
         g.SetActive(false);
       },
       [](Entity& g, Entity&) { g.SetActive(true); }, true},
      {"a group moved under the canvas",
       [](Entity& g, Entity& elsewhere) {
         // The group starts under a tree with no canvas, so moving it below the root is what first
         // brings it into the layout.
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
    // The starting state must be in place before these frames, so that the render phase has
    // already settled on its list of groups when the change comes.
    c.before(group, elsewhere);
    Frames(2);
    c.change(group, elsewhere);
    // Moving the child after the change makes the outcome visible: a rectangle left over from an
    // earlier layout cannot pass for a new one.
    items[0]->SetAnchoredPosition({333, 777});
    Frames(2);
    // Placed at the group's top left corner, or left where it was put (from the corner the earlier
    // layout anchored it to).
    if (c.laidOut) {
      // No padding is set, so the child's bottom edge is at 500 - 50 = 450.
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
  // With both axes controlled, the 1 x 1 boxes take their sizes from their layout elements.
  g.childControlWidth = g.childControlHeight = true;
  g.spacing = 10;
  auto items = Children(row, {{1, 1}, {1, 1}, {1, 1}});
  auto& fixed = items[0]->GetEntity().AddComponent<LayoutElement>();
  fixed.preferredWidth = 100;
  fixed.preferredHeight = 100;
  auto& flexible = items[1]->GetEntity().AddComponent<LayoutElement>();
  flexible.preferredWidth = 50;
  // The fixed child and one gap use 110 of 600, so this child grows from its preferred 50 to 490.
  // Height has no flexible share: it stays 30 and hangs from the top, at y = 100 - 30 = 70.
  flexible.flexibleWidth = 1;
  flexible.preferredHeight = 30;
  items[2]->GetEntity().AddComponent<LayoutElement>().ignoreLayout = true;
  // Set before the layout runs, so a group that wrongly sized the ignored child would overwrite
  // the 7.
  items[2]->SetSizeDelta({7, 7});
  Frames(1);
  ExpectRect(*items[0], {0, 0, 100, 100});
  // The flexible child takes the rest of the row.
  ExpectRect(*items[1], {110, 70, 490, 30});
  EXPECT_FLOAT_EQ(items[2]->Size().x, 7) << "ignored by the layout";
  // Along the row the sizes add up with one gap, 100 + 10 + 50 = 160; across it the tallest child
  // counts, 100 rather than 30. The ignored child adds neither size nor gap.
  EXPECT_FLOAT_EQ(g.PreferredSize(0), 160);
  EXPECT_FLOAT_EQ(g.PreferredSize(1), 100);
}

TEST_F(LayoutGroupTest, GridFillsRowsOfAFixedColumnCountFromTheStartCorner) {
  struct Case {
    GridLayoutGroup::Corner corner;
    const char* name;
    // The fifth cell is the middle of the second row, so it stays at x = 5 + 110 = 115 and y = 300
    // - 5 - 55 - 50 = 190 whichever corner starts. The seventh is alone in the third row and shows
    // the corner: column three for upper right (x = 5 + 220 = 225), the top row for lower left (y
    // = 300 - 5 - 50 = 245).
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
    // The boxes are 1 x 1, so the expected 100 x 50 can come from cellSize alone.
    auto items = Children(gridEntity, std::vector<Vec2>(7, {1, 1}));
    canvas->ForceLayout();
    ExpectRect(*items[4], c.fifth);
    ExpectRect(*items[6], c.seventh);
    // Each column counts 110 with its gap and each row 55, less the gap after the last: 325 wide
    // and 165 high for three columns and three rows.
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
  // The column takes the row's height from what the inner group asks for, so the 1 given to the
  // row below is overwritten.
  outer.childControlHeight = true;
  outer.spacing = 10;
  Entity& row = Box("Row", {0, 0, 400, 1}, &column.GetTransform());
  auto& inner = row.AddComponent<HorizontalLayoutGroup>();
  inner.padding = {0, 0, 5, 5};
  auto rowItems = Children(row, {{50, 80}, {50, 120}});
  Entity& below = Box("Below", {0, 0, 400, 1}, &column.GetTransform());
  below.AddComponent<LayoutElement>().preferredHeight = 40;
  canvas->ForceLayout();
  // The row needs its tallest child plus padding, 120 + 5 + 5 = 130, and so starts at 600 - 130 =
  // 470. The box below follows at 470 - 10 - 40 = 420, and the tall item sits 5 under the row's
  // top, at 600 - 5 - 120 = 475.
  ExpectRect(*row.GetRectTransform(), {0, 470, 400, 130});
  ExpectRect(*below.GetRectTransform(), {0, 420, 400, 40});
  ExpectRect(*rowItems[1], {50, 475, 50, 120});
}

// A layout that changed nothing is not run again until something it reads changes; each change
// below must run it, and what it places must be what a full layout places.
TEST_F(LayoutGroupTest, ASettledLayoutRunsAgainAfterEveryKindOfChangeItReads) {
  // Handles to the parts a case may change, filled afresh for each case. The strip stands outside
  // the frame, so it covers a group with no group above it.
  struct Scene {
    Entity* frame;  // the group's parent, which stretches the group
    VerticalLayoutGroup* group;
    std::vector<RectTransform*> items;  // a box, one with a layout element, one with text
    LayoutElement* element;
    Text* text;
    HorizontalLayoutGroup* nested;  // a row below the text, sized by its own children, sizing none
    RectTransform* nestedLead;      // the row's first child, with a layout element
    LayoutElement* nestedElement;
    RectTransform* nestedItem;
    // A row of its own on the canvas that sizes none of its children, nor is sized by a group.
    HorizontalLayoutGroup* strip;
    RectTransform* stripLead;  // with a layout element
    LayoutElement* stripElement;
    RectTransform* stripItem;
    Entity* spare;  // one more child, not looked at afterwards (it may be gone)
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  // Each entry changes one thing in an already settled scene, so a missed trigger shows up under
  // its own name.
  const Case cases[] = {
      {"padding", [](Scene& s) { s.group->padding.top = 60; }},
      {"spacing", [](Scene& s) { s.group->spacing = 25; }},
      {"alignment", [](Scene& s) { s.group->childAlignment = TextAnchor::LowerRight; }},
      {"heights controlled", [](Scene& s) { s.group->childControlHeight = true; }},
      {"widths expanded", [](Scene& s) { s.group->childForceExpandWidth = true; }},
      {"a child resized", [](Scene& s) { s.items[0]->SetSizeDelta({90, 140}); }},
      {"a child moved by hand", [](Scene& s) { s.items[0]->SetAnchoredPosition({500, 500}); }},
      {"a child's pivot", [](Scene& s) { s.items[0]->SetPivot({0.5f, 0.5f}); }},
      {"a layout element's preferred width", [](Scene& s) { s.element->preferredWidth = 260; }},
      {"a layout element's minimum width", [](Scene& s) { s.element->minWidth = 280; }},
      {"a layout element's flexible width", [](Scene& s) { s.element->flexibleWidth = 1; }},
      {"a child taken out of the layout", [](Scene& s) { s.element->ignoreLayout = true; }},
      {"a text's words", [](Scene& s) { s.text->text = "a much longer caption than before"; }},
      {"a text's size", [](Scene& s) { s.text->fontSize = 60; }},
      {"a text's weight", [](Scene& s) { s.text->bold = true; }},
      {"a nested group's child grown", [](Scene& s) { s.nestedItem->SetSizeDelta({210, 20}); }},
      {"a nested group's padding", [](Scene& s) { s.nested->padding.left = 70; }},
      {"a nested group's child taken out of the layout", [](Scene& s) { s.nestedElement->ignoreLayout = true; }},
      {"a child of a group sizing none taken out of the layout", [](Scene& s) { s.stripElement->ignoreLayout = true; }},
      {"a group sizing none starts sizing", [](Scene& s) { s.strip->childControlWidth = true; }},
      {"a group sizing none gets a child taking itself out",
       [](Scene& s) { s.stripItem->GetEntity().AddComponent<LayoutElement>().ignoreLayout = true; }},
      {"a child deactivated", [](Scene& s) { s.items[0]->GetEntity().SetActive(false); }},
      {"a child added", [this](Scene& s) { Box("Extra", {0, 0, 70, 30}, &s.group->GetTransform()); }},
      {"a child destroyed", [](Scene& s) { Object::Destroy(s.spare); }},
      {"a child moved elsewhere", [](Scene& s) { s.items[0]->GetTransform().SetParent(&s.frame->GetTransform(), false); }},
      {"the children reordered", [](Scene& s) { s.items[2]->GetTransform().SetAsFirstSibling(); }},
      {"a layout element taking a child out added",
       [](Scene& s) { s.items[0]->GetEntity().AddComponent<LayoutElement>().ignoreLayout = true; }},
      {"a child's layout element switched off", [](Scene& s) { s.element->SetEnabled(false); }},
      {"the group resized", [](Scene& s) { s.group->GetEntity().GetRectTransform()->SetSizeDelta({-100, -40}); }},
      {"the group's parent resized", [](Scene& s) { s.frame->GetRectTransform()->SetSizeDelta({500, 700}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s{};
    s.frame = &Box("Frame", {0, 0, 400, 600});
    Entity& groupEntity = Box("Group", {0, 0, 0, 0}, &s.frame->GetTransform());
    // The anchors span the frame, so the group follows it without a change to its own fields. A
    // size delta of {-100, -40} then means 300 x 560 inside the 400 x 600 frame.
    groupEntity.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    s.group = &groupEntity.AddComponent<VerticalLayoutGroup>();
    s.group->padding = {10, 20, 30, 40};
    s.group->spacing = 5;
    // The group has 400 - 10 - 20 = 370 of width to give, so the preferred 260 and the minimum 280
    // used by the cases both fit and take visible effect.
    s.group->childControlWidth = true;
    s.items = Children(groupEntity, {{100, 50}, {80, 60}, {120, 40}});
    s.element = &s.items[1]->GetEntity().AddComponent<LayoutElement>();
    s.element->preferredWidth = 150;
    s.text = &s.items[2]->GetEntity().AddComponent<Text>();
    s.text->text = "Score";
    Entity& row = Box("Row", {0, 0, 10, 30}, &groupEntity.GetTransform());
    s.nested = &row.AddComponent<HorizontalLayoutGroup>();
    s.nestedLead = Box("RowLead", {0, 0, 30, 20}, &row.GetTransform()).GetRectTransform();
    s.nestedElement = &s.nestedLead->GetEntity().AddComponent<LayoutElement>();
    s.nestedElement->preferredWidth = 90;
    // The outer group sizes the row by what its children need, so growing this box from 40 to 210
    // must reach two levels: the row's own layout and the width the outer group gives it.
    s.nestedItem = Box("RowItem", {0, 0, 40, 20}, &row.GetTransform()).GetRectTransform();
    Entity& strip = Box("Strip", {0, 700, 300, 40});
    s.strip = &strip.AddComponent<HorizontalLayoutGroup>();
    s.strip->spacing = 4;
    s.stripItem = Box("StripItem", {0, 0, 50, 20}, &strip.GetTransform()).GetRectTransform();
    s.stripLead = Box("StripLead", {0, 0, 30, 20}, &strip.GetTransform()).GetRectTransform();
    // The lead was created second, so it is moved to the front. It stays 30 wide although it
    // prefers 70, which puts the other item at 30 + 4 = 34; taking the lead out moves that item to
    // 0.
    s.stripLead->GetTransform().SetAsFirstSibling();
    s.stripElement = &s.stripLead->GetEntity().AddComponent<LayoutElement>();
    s.stripElement->preferredWidth = 70;
    s.spare = &Box("Spare", {0, 0, 60, 20}, &groupEntity.GetTransform());
    // Another element moving on the canvas, away from any group, as a score gauge does.
    Entity& gauge = Box("Gauge", {500, 1000, 100, 20});
    // Lets the new scene settle before the counter is read; otherwise its first layouts would
    // count as runs caused by the gauge or by the change.
    Frames(3);
    // The counter is shared by all groups and goes on through the cases, so it is compared with
    // this reading and not with a fixed number.
    const std::uint64_t runs = LayoutGroup::LayoutRuns();
    gauge.GetRectTransform()->SetSizeDelta({150, 20});
    Frames(1);
    ASSERT_EQ(LayoutGroup::LayoutRuns(), runs) << "a quiet layout ran again";
    c.change(s);
    Frames(1);
    EXPECT_GT(LayoutGroup::LayoutRuns(), runs);
    // A full layout over what the render phase left must move nothing.
    std::vector<Rect> placed;
    // Read before the direct SetLayout calls below, which write to the same transforms. The second
    // list must keep this order, because the rectangles are matched by index. A child that was
    // deactivated or moved away stays in both lists and simply has to hold still.
    for (RectTransform* rt : {s.items[0], s.items[1], s.items[2], row.GetRectTransform(), s.nestedLead, s.nestedItem, s.stripLead, s.stripItem}) {
      placed.push_back(Canvas::ScreenRect(*rt));
    }
    for (int axis = 0; axis < 2; ++axis) {
      // The outer group goes before the nested one, because it sets the size of the row in which
      // the nested group places its children.
      static_cast<LayoutGroup*>(s.group)->SetLayout(axis);
      static_cast<LayoutGroup*>(s.nested)->SetLayout(axis);
      static_cast<LayoutGroup*>(s.strip)->SetLayout(axis);
    }
    size_t i = 0;
    for (RectTransform* rt : {s.items[0], s.items[1], s.items[2], row.GetRectTransform(), s.nestedLead, s.nestedItem, s.stripLead, s.stripItem}) {
      ExpectRect(*rt, placed[i++]);
    }
    s.frame->SetActive(false);
    Object::Destroy(s.frame);
    // The strip and the gauge are not below the frame, so they have to be removed separately.
    strip.SetActive(false);
    Object::Destroy(&strip);
    Object::Destroy(&gauge);
    Frames(1);
  }
}

}  // namespace
}  // namespace engine::uitest
