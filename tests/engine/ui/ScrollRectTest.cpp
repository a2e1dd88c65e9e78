/*
 * Drags, flings and wheels over scroll views and checks where the content ends up. MakeScroller
 * hangs the content from the viewport's top left corner, so ContentY is 0 at the top and grows to
 * content height minus viewport height at the bottom. Pager shows how a nested view passes a drag
 * on to the view around it. Frames let the simulated input, inertia and spring act before the
 * checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace engine::uitest {
namespace {

// A horizontal pager that hands mostly-vertical drags to the scroller around it.
class Pager : public ScrollRect {
 public:
  // The direction is judged once, from the movement since the press, and kept for the whole drag,
  // so one view gets both its begin and its end. Moving 10 across and 30 up forwards it; an exact
  // diagonal stays with the pager.
  void OnBeginDrag(PointerEventData& data) override {
    Vec2 moved = data.position - data.pressPosition;
    forwarding_ = std::fabs(moved.y) > std::fabs(moved.x);
    if (!forwarding_) return ScrollRect::OnBeginDrag(data);
    if (auto* h = Outer<IBeginDragHandler>()) h->OnBeginDrag(data);
  }
  void OnDrag(PointerEventData& data) override {
    if (!forwarding_) return ScrollRect::OnDrag(data);
    if (auto* h = Outer<IDragHandler>()) h->OnDrag(data);
  }
  void OnEndDrag(PointerEventData& data) override {
    if (!forwarding_) return ScrollRect::OnEndDrag(data);
    if (auto* h = Outer<IEndDragHandler>()) h->OnEndDrag(data);
    // Cleared after the outer view has had its end event, since the flag is what routes that event
    // there.
    forwarding_ = false;
  }

 private:
  template <class T>
  T* Outer() {
    // The search starts at the parent, because starting at the pager's own entity would find the
    // pager again. With no parent or no handler the forwarded event is dropped.
    Entity* parent = GetEntity().Parent();
    return parent ? EventSystem::GetHandler<T>(*parent) : nullptr;
  }
  bool forwarding_ = false;
};

class ScrollRectTest : public UiTest {
 protected:
  // A 400 x 400 viewport at (100, 100) with 400 x 1000 content hanging from its top edge.
  template <class T = ScrollRect>
  T& MakeScroller(const std::string& name, Rect view, Vec2 contentSize, Transform* parent = nullptr) {
    Entity& v = ImageBox(name, view, parent).GetEntity();
    v.AddComponent<RectMask>();
    auto& s = v.AddComponent<T>();
    Entity& c = Entity::Create(name + "Content", v.GetRectTransform(), true);
    RectTransform& rt = *c.GetRectTransform();
    // Anchor and pivot both sit at the top left, so an anchored position of (0, 0) means scrolled
    // to the top, whatever the content's size.
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta(contentSize);
    rt.SetAnchoredPosition({0, 0});
    s.content = &rt;
    return s;
  }
  float ContentY(const ScrollRect& s) const { return s.content->AnchoredPosition().y; }
};

TEST_F(ScrollRectTest, ContentStopsAtItsEdgeOrSpringsBackToIt) {
  struct Case {
    ScrollRect::MovementType type;
    const char* name;
  };
  for (const Case c :
       {Case{ScrollRect::MovementType::Clamped, "clamped"}, Case{ScrollRect::MovementType::Elastic, "elastic"}}) {
    SCOPED_TRACE(c.name);
    auto& s = MakeScroller("View", {100, 100, 400, 400}, {400, 1000});
    s.horizontal = false;
    s.movementType = c.type;
    // Pulling down past the top edge.
    input->PointerDown({300, 400});
    // Ten steps of 20 pull down by 200 in all. The elastic view must follow by more than 20 but
    // less than 190, which shows resistance without fixing its formula.
    for (int i = 1; i <= 10; ++i) input->PointerMove({300, 400.0f - 20.0f * static_cast<float>(i)});
    Frames(11);
    if (c.type == ScrollRect::MovementType::Clamped) {
      EXPECT_FLOAT_EQ(ContentY(s), 0) << "never past the edge, even while dragging";
    } else {
      EXPECT_LT(ContentY(s), -20) << "follows the pull";
      EXPECT_GT(ContentY(s), -190) << "but less than the pointer";
    }
    input->PointerUp({300, 200});
    Frames(2);
    // Two frames after the release the content must still be on its way; the 60 frames below give
    // it time to arrive.
    if (c.type == ScrollRect::MovementType::Elastic) {
      EXPECT_LT(ContentY(s), -5) << "springs back over frames";
    }
    Frames(60);
    EXPECT_NEAR(ContentY(s), 0, 0.5f);

    // Far up past the bottom edge: the content's bottom meets the viewport's bottom.
    s.inertia = false;
    input->Drag({300, 150}, {300, 1250}, 10);
    Frames(13);
    if (c.type == ScrollRect::MovementType::Clamped) {
      EXPECT_FLOAT_EQ(ContentY(s), 600);
    }
    Frames(60);
    EXPECT_NEAR(ContentY(s), 600, 0.5f);
    EXPECT_NEAR(s.VerticalNormalizedPosition(), 0, 1e-3f);
    s.GetEntity().SetActive(false);
    Object::Destroy(&s.GetEntity());
    Frames(1);
  }
}

TEST_F(ScrollRectTest, InertiaCoastsAfterAFlingAndStopMovementHaltsIt) {
  auto& s = MakeScroller("View", {100, 100, 400, 400}, {400, 3000});
  s.horizontal = false;
  s.movementType = ScrollRect::MovementType::Clamped;
  // The content can travel 3000 - 400 = 2600, so a drag of 300 leaves room to coast without
  // meeting the edge.
  input->Drag({300, 150}, {300, 450}, 5);
  Frames(7);
  float released = ContentY(s);
  EXPECT_GT(s.velocity.y, 0);
  Frames(5);
  EXPECT_GT(ContentY(s), released);
  s.StopInertia();
  float stopped = ContentY(s);
  Frames(5);
  EXPECT_FLOAT_EQ(ContentY(s), stopped);
}

TEST_F(ScrollRectTest, ANestedScrollerForwardsCrossAxisDragsToItsParent) {
  auto& outer = MakeScroller("Outer", {0, 0, 400, 400}, {400, 1200});
  outer.horizontal = false;
  // Inertia is off in both views, so a position can be compared exactly after a drag meant for the
  // other one.
  outer.inertia = false;
  outer.movementType = ScrollRect::MovementType::Clamped;
  RectTransform& outerContent = *outer.content.Get();
  // The pager sits at the top of the outer content.
  auto& pager = MakeScroller<Pager>("Pager", {0, 1200 - 300, 400, 300}, {1600, 300}, &outerContent);
  pager.vertical = false;
  pager.inertia = false;
  pager.movementType = ScrollRect::MovementType::Clamped;

  input->Drag({200, 200}, {200, 350}, 5);  // up, over the pager
  Frames(7);
  EXPECT_GT(ContentY(outer), 100) << "the outer list scrolled";
  EXPECT_FLOAT_EQ(pager.content->AnchoredPosition().x, 0) << "the pager did not";

  float outerY = ContentY(outer);
  // Read again here because the pager has moved up with the outer content since the first drag.
  Rect pagerRect = Canvas::ScreenRect(*pager.GetEntity().GetRectTransform());
  Vec2 start{pagerRect.x + 350, pagerRect.Center().y};
  input->Drag(start, start - Vec2{200, 0}, 5);  // left
  Frames(7);
  EXPECT_LT(pager.content->AnchoredPosition().x, -100) << "the pager paged";
  EXPECT_FLOAT_EQ(ContentY(outer), outerY) << "the outer list stayed";
}

TEST_F(ScrollRectTest, TheWheelScrollsAndReportsTheNewPosition) {
  auto& s = MakeScroller("View", {100, 100, 400, 400}, {400, 1000});
  s.horizontal = false;
  s.movementType = ScrollRect::MovementType::Clamped;
  s.scrollSensitivity = 50;
  // Starts outside the range of normalized positions, so a listener that never ran cannot pass the
  // check.
  Vec2 last{-1, -1};
  int changes = 0;
  s.onValueChanged.AddListener([&](Vec2 p) {
    last = p;
    ++changes;
  });
  Frames(1);
  input->PointerMove({300, 300});
  input->Wheel({0, -2});  // towards the user: show what lies below
  Frames(3);
  // Two notches at a sensitivity of 50 scroll 100 of the 600 available. The normalized position
  // counts down from 1 at the top, giving 1 - 100 / 600, about 0.833.
  EXPECT_FLOAT_EQ(ContentY(s), 100);
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(last.y, 1 - 100.0f / 600.0f, 1e-4f);
  // Five notches back would be 250, more than the 100 scrolled so far, so the top edge stops it.
  input->Wheel({0, 5});
  Frames(2);
  EXPECT_FLOAT_EQ(ContentY(s), 0) << "clamped at the top";
  // Takes effect at once, with no frame in between; 0 is the bottom, at 1000 - 400 = 600.
  s.SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(ContentY(s), 600);
}

}  // namespace
}  // namespace engine::uitest
