/*
 * Plays scripted pointer input over small UI scenes and checks which entity gets each event, what
 * is found on top under the pointer, and when a hit test is run again or saved. Input calls only
 * queue work, so a script is followed by Frames() before its effects are checked, while HitTestTop
 * and HitTestAll answer directly. Handlers write to one shared log or to click counters owned by
 * the test. The table-driven tests over overlapping scenes build a fresh scene for each case and
 * remove it at the end, so that leftovers cannot be hit in the next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask.h"

namespace engine::uitest {
namespace {

// Logs the events that reach it.
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  // Must be set before the first event arrives, since Put() follows it unchecked; AddRecorder()
  // does so. All recorders of a test share the fixture's vector, which keeps the order of events
  // across entities.
  std::vector<std::string>* log = nullptr;
  // An entry is the entity's name, a colon and the event, as in "Target:click". Entities in one
  // test need distinct names to be told apart in the log.
  void Put(const char* what) { log->push_back(GetEntity().Name() + ":" + what); }
  void OnPointerEnter(PointerEventData&) override { Put("enter"); }
  void OnPointerExit(PointerEventData&) override { Put("exit"); }
  void OnPointerDown(PointerEventData&) override { Put("down"); }
  void OnPointerUp(PointerEventData&) override { Put("up"); }
  void OnPointerClick(PointerEventData&) override { Put("click"); }
  void OnBeginDrag(PointerEventData&) override { Put("begin"); }
  void OnDrag(PointerEventData&) override { Put("drag"); }
  void OnEndDrag(PointerEventData&) override { Put("end"); }
};

// Matches a whole entry and says nothing about order or repeats. A test that cares about the
// sequence compares the log itself, as the hover test does.
bool Has(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

class EventSystemTest : public UiTest {
 protected:
  // The listener keeps the raw clicks pointer, so the counter has to outlive any click the button
  // can still receive. The image made here is what the pointer hits; the Button on the same entity
  // then handles the event.
  Button& MakeButton(const std::string& name, Rect r, int* clicks, Transform* parent = nullptr) {
    Entity& e = ImageBox(name, r, parent).GetEntity();
    auto& b = e.AddComponent<Button>();
    b.onClick.AddListener([clicks]() { ++*clicks; });
    return b;
  }
  Recorder& AddRecorder(Entity& e) {
    auto& r = e.AddComponent<Recorder>();
    r.log = &log;
    return r;
  }
  // A rectangle covering the screen under `parent`, holding a nested canvas sorted on its own.
  Canvas& SortedCanvas(const std::string& name, Transform& parent, int order) {
    Entity& root = Box(name, {0, 0, 720, 1280}, &parent);
    auto& c = root.AddComponent<Canvas>();
    c.overrideSorting = true;
    c.sortingOrder = order;
    return c;
  }
  // A case's scene: a holder over the screen with Back covering it and Left in its lower corner.
  Entity& BackAndLeft(UiImage*& left) {
    Entity& holder = Box("Holder", {0, 0, 720, 1280});
    // Back is created first, so Left, a later sibling, is drawn over it. Covering the whole
    // screen, Back also answers wherever nothing else is hit, so a case expecting a miss can look
    // for "Back" rather than for no entity.
    ImageBox("Back", {0, 0, 720, 1280}, &holder.GetTransform());
    left = &ImageBox("Left", {0, 0, 200, 200}, &holder.GetTransform());
    return holder;
  }
  // Takes a case's scene away at once.
  void TearDownScene(Entity& holder) {
    // Deactivating takes the graphics out of hit testing while the entity is still valid to use;
    // only then is it destroyed. The frame afterwards lets the event system settle before the next
    // case builds entities with the same names.
    holder.SetActive(false);
    Object::Destroy(&holder);
    Frames(1);
  }
  // The name of what the events phase last found under the pointer.
  static std::string TopName() {
    // Reads the stored result for pointer 0 and runs no hit test, so a change in the scene shows
    // here only after a frame. An empty reference becomes "none", which lets callers compare names
    // without a null check.
    Entity* e = EventSystem::Get().Pointer(0).pointerCurrent.Get();
    return e ? e->Name() : std::string("none");
  }
  std::vector<std::string> log;
};

TEST_F(EventSystemTest, MovingNinePixelsStillClicksTenBeginsADragInstead) {
  Entity& target = ImageBox("Target", {100, 100, 200, 200}).GetEntity();
  AddRecorder(target);
  struct Case {
    float move;
    bool clicks;
    bool drags;
  };
  // The threshold is inclusive: y 150 to 159 is still a click, 150 to 160 is a drag. The unmoved
  // case comes after the drag on purpose of coverage: a finished drag must leave nothing behind
  // that swallows the next click.
  for (const Case c : {Case{9, true, false}, Case{10, false, true}, Case{0, true, false}}) {
    SCOPED_TRACE("moved " + std::to_string(c.move) + " px");
    // The target and its recorder live through all the cases, so without this an entry from an
    // earlier case would satisfy a later check.
    log.clear();
    input->PointerDown({150, 150});
    input->PointerMove({150, 150 + c.move});
    input->PointerUp({150, 150 + c.move});
    Frames(3);
    EXPECT_EQ(Has(log, "Target:click"), c.clicks);
    EXPECT_EQ(Has(log, "Target:begin"), c.drags);
    EXPECT_EQ(Has(log, "Target:end"), c.drags);
    // The release is reported whether the gesture ended as a click or as a drag.
    EXPECT_TRUE(Has(log, "Target:up"));
  }
}

TEST_F(EventSystemTest, ADragStartedOverAButtonGoesToTheDragHandlerAboveAndReleasesTheButton) {
  Entity& list = ImageBox("List", {0, 0, 400, 400}).GetEntity();
  AddRecorder(list);
  int clicks = 0;
  Button& button = MakeButton("Button", {50, 50, 100, 100}, &clicks, &list.GetTransform());
  input->PointerDown({100, 100});
  // The press needs a frame of its own here, so that the Pressed state can be seen before the drag
  // takes it away.
  Frames(1);
  EXPECT_EQ(button.CurrentState(), Selectable::SelectionState::Pressed);
  // 30 pixels is past the ten that start a drag. The pointer is still inside the button, which
  // spans 50 to 150, so it is the drag and not leaving the button that cancels the click.
  input->PointerMove({100, 130});
  input->PointerUp({100, 130});
  Frames(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Has(log, "List:begin"));
  EXPECT_NE(button.CurrentState(), Selectable::SelectionState::Pressed) << "the drag released the press";
}

TEST_F(EventSystemTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
  int a = 0, b = 0;
  MakeButton("A", {0, 0, 100, 100}, &a);
  MakeButton("B", {100, 0, 100, 100}, &b);
  input->PointerDown({50, 50});
  // x 50 lies in A (0 to 100) and x 150 in B (100 to 200). No move is sent in between, so the
  // release itself brings the new position, and a click needs press and release to resolve to the
  // same button.
  input->PointerUp({150, 50});
  Frames(3);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, ATapClicksTheButtonOnceThroughTheFrameLoop) {
  int clicks = 0;
  MakeButton("Play", {300, 600, 120, 80}, &clicks);
  input->Tap({360, 640});
  // A tap is a press and a release that are not both handled in the first frame, so the count is
  // still zero after one frame.
  Frames(1);
  EXPECT_EQ(clicks, 0) << "the click comes with the release";
  Frames(3);
  EXPECT_EQ(clicks, 1);
  // The tap also makes the button the selected entity.
  EXPECT_EQ(EventSystem::Get().CurrentSelected()->Name(), "Play");
}

TEST_F(EventSystemTest, ANonInteractableButtonIsDisabledAndGetsNoClick) {
  int clicks = 0;
  Button& b = MakeButton("Play", {0, 0, 100, 100}, &clicks);
  b.SetInteractable(false);
  EXPECT_EQ(b.CurrentState(), Selectable::SelectionState::Disabled);
  input->Tap({50, 50});
  Frames(3);
  // Calls the button directly, without a pointer, to show that the refusal sits in the button as
  // well and does not depend on event delivery.
  b.Press();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b.CurrentState(), Selectable::SelectionState::Disabled);

  // A non-interactable group disables the buttons under it the same way.
  b.SetInteractable(true);
  auto& group = b.GetEntity().AddComponent<CanvasGroup>();
  group.interactable = false;
  input->Tap({50, 50});
  Frames(3);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(b.CurrentState(), Selectable::SelectionState::Disabled);
}

TEST_F(EventSystemTest, WhatLetsAPressThroughToTheGraphicBelow) {
  struct Case {
    const char* name;
    std::function<void(UiImage& cover)> setup;
    // True when the click is expected to reach Below instead of the cover.
    bool passes;
  };
  const Case cases[] = {
      {"a hit-testable cover", [](UiImage&) {}, false},
      {"raycastTarget off", [](UiImage& c) { c.raycastTarget = false; }, true},
      {"group not blocking hits", [](UiImage& c) { c.GetEntity().AddComponent<CanvasGroup>().blocksRaycasts = false; },
       true},
      {"group on a parent not blocking hits",
       [](UiImage& c) { c.GetEntity().Parent()->AddComponent<CanvasGroup>().blocksRaycasts = false; }, true},
      {"a blocking group that ignores a non-blocking parent",
       [](UiImage& c) {
         // The parent's group would let the press through, but the cover's own group stops looking
         // further up and still blocks by default, so the cover keeps the click.
         c.GetEntity().Parent()->AddComponent<CanvasGroup>().blocksRaycasts = false;
         c.GetEntity().AddComponent<CanvasGroup>().ignoreParentGroups = true;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int below = 0, cover = 0;
    Entity& holder = Box("Holder", {0, 0, 720, 1280});
    MakeButton("Below", {0, 0, 200, 200}, &below, &holder.GetTransform());
    // Gives the cover a parent that Below does not share, so a group added to that parent affects
    // the cover alone. Being a later sibling than Below, the holder also puts the cover on top.
    Entity& coverHolder = Box("CoverHolder", {0, 0, 720, 1280}, &holder.GetTransform());
    Button& top = MakeButton("Cover", {0, 0, 200, 200}, &cover, &coverHolder.GetTransform());
    c.setup(*top.GetComponent<UiImage>());
    input->Tap({100, 100});
    Frames(3);
    // The two checks together require that exactly one button gets the tap: a click that reached
    // both or neither would fail.
    EXPECT_EQ(below, c.passes ? 1 : 0);
    EXPECT_EQ(cover, c.passes ? 0 : 1);
    holder.SetActive(false);
    Object::Destroy(&holder);
    Frames(1);
  }
}

// The events phase reuses its last hit test while nothing the test reads has changed; each change
// below puts a different graphic on top under a still pointer, and must be noticed.
TEST_F(EventSystemTest, AStillPointerIsTestedAgainAfterEveryKindOfChangeUnderIt) {
  struct Scene {
    Entity* plain;  // a plain transform between the canvas and the cover
    UiImage* below;
    UiImage* cover;
    Canvas* coverCanvas;
    UiImage* away;   // hit-testable, above the cover, away from the pointer
    UiImage* gauge;  // over the pointer, not hit-testable
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    const char* topAfter;
  };
  // Most changes take the cover out from under the pointer or stop it from being hit, which
  // uncovers Below. Scaling its parent to a tenth, for example, leaves a 200-wide cover only 20
  // wide, short of the pointer at (100, 100). The others bring a different graphic to the top.
  const Case cases[] = {
      {"the cover moved away", [](Scene& s) { s.cover->GetRect()->SetAnchoredPosition({400, 400}); }, "Below"},
      {"the cover shrunk", [](Scene& s) { s.cover->GetRect()->SetSizeDelta({10, 10}); }, "Below"},
      {"a plain transform above it moved", [](Scene& s) { s.plain->GetTransform().SetLocalPosition({500, 0, 0}); },
       "Below"},
      {"a plain transform above it scaled", [](Scene& s) { s.plain->GetTransform().SetLocalScale({0.1f, 0.1f, 1}); },
       "Below"},
      {"a plain transform above it turned",
       [](Scene& s) { s.plain->GetTransform().SetLocalEuler({0, 0, 180}); }, "Below"},
      {"the cover deactivated", [](Scene& s) { s.cover->GetEntity().SetActive(false); }, "Below"},
      {"the cover's graphic disabled", [](Scene& s) { s.cover->SetEnabled(false); }, "Below"},
      {"raycastTarget off", [](Scene& s) { s.cover->raycastTarget = false; }, "Below"},
      {"its group stops blocking hits",
       [](Scene& s) { s.cover->GetEntity().GetComponent<CanvasGroup>()->blocksRaycasts = false; }, "Below"},
      {"its canvas sorted below", [](Scene& s) { s.coverCanvas->sortingOrder = -10; }, "Below"},
      {"the cover destroyed", [](Scene& s) { Object::Destroy(&s.cover->GetEntity()); }, "Below"},
      {"a new graphic on top",
       [](Scene& s) {
         // A child is drawn over its parent, so New lands above the cover. At 400 by 400 it is
         // large enough to reach the pointer.
         Entity& e = Entity::Create("New", &s.cover->GetEntity().GetTransform(), true);
         e.GetRectTransform()->SetSizeDelta({400, 400});
         e.AddComponent<UiImage>();
       },
       "New"},
      {"below reparented under the cover",
       [](Scene& s) {
         // Below becomes a child of the cover and is therefore drawn over it. Its position is set
         // again because it is now measured from the new parent.
         s.below->GetTransform().SetParent(&s.cover->GetTransform(), false);
         s.below->GetRect()->SetAnchoredPosition({0, 0});
       },
       "Below"},
      {"a graphic away from it moved over it",
       [](Scene& s) { s.away->GetRect()->SetAnchoredPosition({50, 50}); }, "Away"},
      {"a graphic that was not hit-testable now is", [](Scene& s) { s.gauge->raycastTarget = true; }, "Gauge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& holder = Box("Holder", {0, 0, 720, 1280});
    Scene s{};
    s.below = &ImageBox("Below", {0, 0, 200, 200}, &holder.GetTransform());
    Entity& coverRoot = Box("CoverRoot", {0, 0, 720, 1280}, &holder.GetTransform());
    s.coverCanvas = &coverRoot.AddComponent<Canvas>();
    s.coverCanvas->overrideSorting = true;
    // Sorts the cover's canvas over the one Below is on; the case that sets -10 puts it
    // underneath.
    s.coverCanvas->sortingOrder = 5;
    s.plain = &Entity::Create("Plain", &coverRoot.GetTransform());
    s.cover = &ImageBox("Cover", {0, 0, 200, 200}, &s.plain->GetTransform());
    // Added while building, so that the group case changes only a property of an existing group
    // and does not also add a component.
    s.cover->GetEntity().AddComponent<CanvasGroup>();
    // Away spans 400 to 500 on both axes and misses the pointer at (100, 100). Moved to (50, 50)
    // it spans 50 to 150 and covers it, and as a later sibling of Plain it beats the cover.
    s.away = &ImageBox("Away", {400, 400, 100, 100}, &coverRoot.GetTransform());
    s.gauge = &ImageBox("Gauge", {0, 0, 300, 300}, &coverRoot.GetTransform());
    s.gauge->raycastTarget = false;
    input->PointerMove({100, 100});
    Frames(2);
    auto& es = EventSystem::Get();
    ASSERT_EQ(TopName(), "Cover");
    // The baseline for both counter checks: equal after the harmless changes, higher after the
    // case's own change.
    const std::uint64_t tests = es.PointerHitTests();
    // A quiet frame, a chip-like transform moving outside any interface, a graphic that is not
    // hit-testable growing and moving over the pointer (a score gauge filling), and one below
    // the topmost hit moving cost no test.
    Entity& chip = Entity::Create("Chip");
    Frames(1);
    chip.GetTransform().SetLocalPosition({100, 100, 0});
    Frames(1);
    s.gauge->GetRect()->SetSizeDelta({320, 310});
    Frames(1);
    s.gauge->GetRect()->SetAnchoredPosition({10, 0});
    s.below->GetRect()->SetAnchoredPosition({20, 20});
    Frames(1);
    // Puts Below back where it was built, so that the case's change starts from the original
    // layout.
    s.below->GetRect()->SetAnchoredPosition({0, 0});
    Frames(1);
    // Nor does a graphic looked at above the topmost hit and not under the pointer switching off
    // being hit-testable, and on again.
    s.away->raycastTarget = false;
    Frames(1);
    s.away->raycastTarget = true;
    Frames(1);
    // Seven frames have run since the count was taken, and none of them may have tested. The name
    // on top would look right even if every frame tested again, so only the counter can show the
    // saving.
    EXPECT_EQ(es.PointerHitTests(), tests);
    c.change(s);
    Frames(2);
    EXPECT_EQ(TopName(), c.topAfter);
    EXPECT_GT(es.PointerHitTests(), tests);
    // The chip has no parent, so destroying the holder would leave it in the scene for the next
    // case.
    Object::Destroy(&chip);
    holder.SetActive(false);
    Object::Destroy(&holder);
    Frames(1);
  }
}

// Of many graphics over a still pointer that are not hit-testable, whichever turns hit-testable
// comes on top in the next frame, wherever it stands among them; and one that is hit-testable
// and turns off lets the pointer through.
TEST_F(EventSystemTest, AnyOfManyGraphicsOverAStillPointerTurningHitTestableComesOnTop) {
  constexpr int OVERLAYS = 7;
  struct Case {
    int turned;     // which overlay changes (0 is drawn last, so looked at first)
    bool coverOff;  // the cover under them stops being hit-testable instead
    const char* topAfter;
  };
  // Picks the first, the last and several middle overlays, so that noticing a change only at one
  // end of the list is not enough. In the last case turned is not used, because coverOff selects
  // the cover instead.
  const Case cases[] = {
      {0, false, "Overlay0"}, {2, false, "Overlay2"}, {3, false, "Overlay3"},
      {4, false, "Overlay4"}, {6, false, "Overlay6"}, {0, true, "Below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topAfter);
    Entity& holder = Box("Holder", {0, 0, 720, 1280});
    ImageBox("Below", {0, 0, 200, 200}, &holder.GetTransform());
    UiImage& cover = ImageBox("Cover", {0, 0, 200, 200}, &holder.GetTransform());
    std::vector<UiImage*> overlays(OVERLAYS);
    // Drawn in reverse order, so overlay 0 is drawn last and looked at first.
    for (int i = OVERLAYS - 1; i >= 0; --i) {
      overlays[static_cast<std::size_t>(i)] =
          &ImageBox(("Overlay" + std::to_string(i)).c_str(), {0, 0, 300, 300}, &holder.GetTransform());
      overlays[static_cast<std::size_t>(i)]->raycastTarget = false;
    }
    input->PointerMove({100, 100});
    Frames(2);
    // All the overlays contain the pointer but are not hit-testable yet, so the cover beneath them
    // is the topmost hit.
    ASSERT_EQ(TopName(), "Cover");
    if (c.coverOff)
      cover.raycastTarget = false;
    else
      overlays[static_cast<std::size_t>(c.turned)]->raycastTarget = true;
    Frames(1);
    EXPECT_EQ(TopName(), c.topAfter);
    TearDownScene(holder);
  }
}

TEST_F(EventSystemTest, AMovingPointerFindsWhatIsUnderItAfterEveryKindOfChangeBetweenItsMoves) {
  // While only the pointer moves, a test at the new point walks the canvas lists of the last one;
  // each change here must make it see the tree as it now is.
  struct Scene {
    UiImage* left;
    UiImage* right;
    Canvas* top;  // a canvas sorted above, holding Right
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    const char* topAfter;  // at the pointer's new point over Right
  };
  // The new point (500, 100) is the middle of Right, which spans 400 to 600 by 0 to 200. If Right
  // stops being hit there, Back is next. Moving Left to that point changes nothing on top, since
  // Left stays on the main canvas below the sorted one.
  const Case cases[] = {
      {"nothing", [](Scene&) {}, "Right"},
      {"Right moved away", [](Scene& s) { s.right->GetRect()->SetAnchoredPosition({400, 600}); }, "Back"},
      {"Right not hit-testable", [](Scene& s) { s.right->raycastTarget = false; }, "Back"},
      {"Right's group stops blocking hits",
       [](Scene& s) { s.right->GetEntity().GetComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
      {"Right deactivated", [](Scene& s) { s.right->GetEntity().SetActive(false); }, "Back"},
      {"Right destroyed", [](Scene& s) { Object::Destroy(&s.right->GetEntity()); }, "Back"},
      {"the canvas above sorted below", [](Scene& s) { s.top->sortingOrder = -10; }, "Back"},
      {"a new graphic over Right",
       [](Scene& s) {
         // As a child of Right, New is drawn over it, and its 300 by 300 size reaches the new
         // point.
         Entity& e = Entity::Create("New", &s.right->GetTransform(), true);
         e.GetRectTransform()->SetSizeDelta({300, 300});
         e.AddComponent<UiImage>();
       },
       "New"},
      {"Left moved over the new point", [](Scene& s) { s.left->GetRect()->SetAnchoredPosition({500, 100}); }, "Right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s{};
    Entity& holder = BackAndLeft(s.left);
    s.top = &SortedCanvas("TopRoot", holder.GetTransform(), 5);
    s.right = &ImageBox("Right", {400, 0, 200, 200}, &s.top->GetTransform());
    s.right->GetEntity().AddComponent<CanvasGroup>();
    input->PointerMove({100, 100});
    Frames(2);
    ASSERT_EQ(TopName(), "Left");
    // A second point still inside Left gives a test in which only the pointer has moved, so lists
    // from the previous test are in use before the change is made.
    input->PointerMove({50, 150});
    Frames(1);
    ASSERT_EQ(TopName(), "Left");
    // The change and the next move are made with no frame between them. A moving pointer must not
    // hide the fact that the scene changed too.
    c.change(s);
    input->PointerMove({500, 100});
    Frames(2);
    EXPECT_EQ(TopName(), c.topAfter);
    TearDownScene(holder);
  }
}

TEST_F(EventSystemTest, AMovingPointerSeesEveryMoveInOrAboveTheCanvasesItKeptListsOf) {
  // While only the pointer and some transforms move, a test at the new point keeps the lists of
  // the canvases no move reaches; each move here reaches one, and the new point shows whether its
  // list was walked again.
  struct Scene {
    UiImage* left;   // on the main canvas
    UiImage* right;  // on the top canvas, sorted above everything
    Entity* sidePlain;  // a rectangle between the main canvas and the side canvas
    Entity* sideRoot;
    UiImage* side;  // on the side canvas, sorted between the two
    // On the main canvas, away from the points: a panel of two graphics, a masked window whose
    // pane reaches out of it, and a group that lets hits through.
    Entity* panel;
    Entity* window;
    Entity* ghosts;
    // Also away from the points: a frame whose image stretches over it, and a half-scale holder of
    // a dot, both on the main canvas.
    Entity* frame;
    Entity* halfScale;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    // Where the pointer goes after the change. It differs between cases because some moves stay
    // inside a small parent.
    Vec2 point;
    const char* topAfter;
  };
  // Expected names follow from the rectangles built below. Left, 200 by 200, moved to (300, 900)
  // spans 300 to 500 by 900 to 1100 and so holds (350, 950). Several cases expect "Back" although
  // a rectangle does lie over the point: a mask or a non-blocking group must still count after the
  // partial walk.
  const Case cases[] = {
      {"nothing", [](Scene&) {}, {350, 950}, "Back"},
      {"a graphic of the canvas below moved under the new point",
       [](Scene& s) { s.left->GetRect()->SetAnchoredPosition({300, 900}); }, {350, 950}, "Left"},
      {"a graphic of a canvas above moved under the new point",
       [](Scene& s) { s.side->GetRect()->SetAnchoredPosition({300, 900}); }, {350, 950}, "Side"},
      {"a canvas above moved under the new point",
       [](Scene& s) { s.sideRoot->GetRectTransform()->SetAnchoredPosition({300, 300}); }, {350, 950}, "Side"},
      {"a rectangle above a canvas moved it under the new point",
       [](Scene& s) { s.sidePlain->GetRectTransform()->SetAnchoredPosition({300, 300}); }, {350, 950}, "Side"},
      {"a panel of the canvas below moved under the new point",
       [](Scene& s) { s.panel->GetRectTransform()->SetAnchoredPosition({300, 900}); }, {350, 950}, "PanelFront"},
      {"a graphic inside the panel moved under the new point",
       [](Scene& s) { s.panel->GetTransform().GetChild(1)->AsRect()->SetAnchoredPosition({100, 100}); }, {150, 450},
       "PanelFront"},
      {"the pane moved inside its window, under the new point",
       [](Scene& s) { s.window->GetTransform().GetChild(0)->AsRect()->SetAnchoredPosition({0, -250}); }, {550, 320},
       "Pane"},
      {"the pane moved inside its window, under the new point outside the window",
       [](Scene& s) { s.window->GetTransform().GetChild(0)->AsRect()->SetAnchoredPosition({0, -250}); }, {550, 200},
       "Back"},
      {"a masked window moved under the new point",
       [](Scene& s) { s.window->GetRectTransform()->SetAnchoredPosition({300, 900}); }, {350, 950}, "Pane"},
      {"a masked window moved so that its pane, not its mask, lies under the new point",
       [](Scene& s) { s.window->GetRectTransform()->SetAnchoredPosition({300, 800}); }, {350, 950}, "Back"},
      {"a group letting hits through moved under the new point",
       [](Scene& s) { s.ghosts->GetRectTransform()->SetAnchoredPosition({300, 900}); }, {350, 950}, "Back"},
      {"a graphic of the top canvas moved away from the new point",
       [](Scene& s) { s.right->GetRect()->SetAnchoredPosition({400, 1000}); }, {500, 100}, "Back"},
      // A move inside a canvas's tree walks only that subtree again, from the state the path down
      // to it hands on: its parents' matrices, groups and clips, and the sizes of the parents it
      // stretches over.
      {"a frame grown so that its stretched image, not moved itself, lies under the new point",
       [](Scene& s) { s.frame->GetRectTransform()->SetSizeDelta({400, 200}); }, {350, 1050}, "Filler"},
      {"a dot moved under the new point inside its half-scale holder",
       [](Scene& s) { s.halfScale->GetTransform().GetChild(0)->AsRect()->SetAnchoredPosition({-300, 0}); },
       {375, 1125}, "Dot"},
      {"a dot moved inside its half-scale holder only as far as its full-scale place would be",
       [](Scene& s) { s.halfScale->GetTransform().GetChild(0)->AsRect()->SetAnchoredPosition({-300, 0}); },
       {250, 1125}, "Back"},
      {"a graphic inside the group letting hits through moved under the new point",
       [](Scene& s) { s.ghosts->GetTransform().GetChild(0)->AsRect()->SetAnchoredPosition({-150, 400}); },
       {375, 950}, "Back"},
      {"two panels moved in one frame, one away from the new point and one under it",
       [](Scene& s) {
         // Left passes over the new point and returns within the same frame, so only its final
         // place may count. Both it and the panel have moved, and handling just one of the two
         // subtrees would not be enough.
         s.left->GetRect()->SetAnchoredPosition({300, 900});
         s.panel->GetRectTransform()->SetAnchoredPosition({300, 900});
         s.left->GetRect()->SetAnchoredPosition({0, 0});
       },
       {350, 950}, "PanelFront"},
      {"a panel moved under the new point and a graphic inside it moved off it",
       [](Scene& s) {
         // Parent and child both move, so the child's place has to be worked out from the panel's
         // new one. PanelFront ends at 450 to 550 by 1050 to 1150, off the point, while PanelBack
         // spans 300 to 500 by 900 to 1100 and is hit.
         s.panel->GetRectTransform()->SetAnchoredPosition({300, 900});
         s.panel->GetTransform().GetChild(1)->AsRect()->SetAnchoredPosition({150, 150});
       },
       {350, 950}, "PanelBack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s{};
    Entity& holder = BackAndLeft(s.left);
    s.right = &ImageBox("Right", {400, 0, 200, 200}, &SortedCanvas("TopRoot", holder.GetTransform(), 5).GetTransform());
    // Moving this rectangle moves a whole canvas without touching the canvas's own transform. Side
    // starts at (0, 600), so a shift of (300, 300) puts it at (300, 900), over (350, 950).
    s.sidePlain = &Box("SidePlain", {0, 0, 720, 1280}, &holder.GetTransform());
    // Order 3 is under TopRoot's 5, which makes this the middle one of three canvases.
    s.sideRoot = &SortedCanvas("SideRoot", s.sidePlain->GetTransform(), 3).GetEntity();
    s.side = &ImageBox("Side", {0, 600, 200, 200}, &s.sideRoot->GetTransform());
    s.panel = &Box("Panel", {0, 300, 200, 200}, &holder.GetTransform());
    ImageBox("PanelBack", {0, 0, 200, 200}, &s.panel->GetTransform());
    // Child index 1, which the cases fetch by number, so the creation order matters. With the
    // panel at (300, 900) it spans 340 to 440 by 940 to 1040 and covers (350, 950), over
    // PanelBack.
    ImageBox("PanelFront", {40, 40, 100, 100}, &s.panel->GetTransform());
    s.window = &Box("Window", {500, 300, 100, 100}, &holder.GetTransform());
    // The mask limits hits to the window's 100 by 100 while the pane is 300 high. With the pane
    // moved to y -250 it spans 50 to 350 on screen: y 320 is inside the window, which starts at
    // 300, and hits, while y 200 is in the pane but clipped.
    s.window->AddComponent<RectMask>();
    ImageBox("Pane", {0, 0, 100, 300}, &s.window->GetTransform());
    s.ghosts = &Box("Ghosts", {500, 500, 100, 100}, &holder.GetTransform());
    // Ghost is hit-testable itself; only this group lets hits through. Moved to (-150, 400) it
    // covers 350 to 450 by 900 to 1000, and (375, 950) must still give Back.
    s.ghosts->AddComponent<CanvasGroup>().blocksRaycasts = false;
    ImageBox("Ghost", {0, 0, 100, 100}, &s.ghosts->GetTransform());
    s.frame = &Box("Frame", {0, 1000, 100, 100}, &holder.GetTransform());
    // Zero size with anchors at opposite corners makes Filler exactly as large as its frame. When
    // the frame grows from 100 by 100 to 400 by 200, Filler reaches (350, 1050) though none of its
    // own values changed.
    RectTransform& filler = *ImageBox("Filler", {0, 0, 0, 0}, &s.frame->GetTransform()).GetRect();
    filler.SetAnchors({0, 0}, {1, 1});
    // Pinned at the frame's top right, the image's matrix changes when the frame grows.
    filler.SetPivot({1, 1});
    s.halfScale = &Box("HalfScale", {500, 1100, 100, 100}, &holder.GetTransform());
    // A local offset of -300 becomes -150 on screen, so the dot lands at 350 to 400 and holds x
    // 375. Had the scale been lost it would span 200 to 300, which is why another case checks that
    // x 250 finds Back.
    s.halfScale->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ImageBox("Dot", {0, 0, 100, 100}, &s.halfScale->GetTransform());
    auto& es = EventSystem::Get();
    // Tests at three points, which walk each canvas once: then every list is kept.
    input->PointerMove({100, 100});
    Frames(2);
    ASSERT_EQ(TopName(), "Left");
    input->PointerMove({500, 100});
    Frames(1);
    ASSERT_EQ(TopName(), "Right");
    input->PointerMove({100, 700});
    Frames(1);
    ASSERT_EQ(TopName(), "Side");
    c.change(s);
    input->PointerMove(c.point);
    Frames(2);
    EXPECT_EQ(TopName(), c.topAfter);
    // Asks directly at the same point, so the result kept up to date by the frames is compared
    // with one worked out on the spot. Back covers the screen, so the returned entity is not null.
    EXPECT_EQ(es.HitTestTop(c.point)->Name(), c.topAfter) << "a full test";
    TearDownScene(holder);
  }
}

TEST_F(EventSystemTest, ARectMaskClipsHitsOnItsChildren) {
  Entity& mask = Box("Mask", {100, 100, 100, 100});
  mask.AddComponent<RectMask>();
  // The child is placed relative to the mask and spans 150 to 350 on screen, while the mask spans
  // 100 to 200. (175, 175) is in both; (250, 250) is in the child only. The mask has no graphic of
  // its own that could be hit.
  ImageBox("Child", {50, 50, 200, 200}, &mask.GetTransform());
  auto& es = EventSystem::Get();
  // Stops the test on a miss, since the next line follows the pointer.
  ASSERT_NE(es.HitTestTop({175, 175}), nullptr);
  EXPECT_EQ(es.HitTestTop({175, 175})->Name(), "Child");
  EXPECT_EQ(es.HitTestTop({250, 250}), nullptr) << "inside the child but outside the mask";
  mask.GetComponent<RectMask>()->SetEnabled(false);
  EXPECT_NE(es.HitTestTop({250, 250}), nullptr);
}

TEST_F(EventSystemTest, HitTestAllListsTopmostFirstAcrossCanvasesAndSorting) {
  ImageBox("X", {0, 0, 100, 100});
  Entity& y = ImageBox("Y", {0, 0, 100, 100}).GetEntity();
  ImageBox("Z", {0, 0, 100, 100}, &y.GetTransform());
  Entity& nested = Box("Nested", {0, 0, 100, 100});
  auto& nestedCanvas = nested.AddComponent<Canvas>();
  nestedCanvas.overrideSorting = true;
  nestedCanvas.sortingOrder = 10;
  ImageBox("V", {0, 0, 100, 100}, &nested.GetTransform());
  // Drawn after X/Y/Z in the hierarchy, but a later sibling that is not hit-testable.
  ImageBox("Ghost", {0, 0, 100, 100}).raycastTarget = false;

  // A root canvas of its own. Its order 5 falls between the main canvas and the nested one at 10,
  // so the nested canvas is ranked against another root and not just within its own tree.
  Entity& other = Entity::Create("Other", nullptr, true);
  other.AddComponent<Canvas>().sortingOrder = 5;
  ImageBox("W", {0, 0, 100, 100}, &other.GetTransform());

  std::vector<std::string> names;
  for (const UiHit& h : EventSystem::Get().HitTestAll({50, 50})) names.push_back(h.entity->Name());
  // Higher sorting order comes first, giving V then W. Within the main canvas a child precedes its
  // parent and a later sibling an earlier one, giving Z, Y, X.
  EXPECT_EQ(names, (std::vector<std::string>{"V", "W", "Z", "Y", "X"}));
  EXPECT_TRUE(EventSystem::Get().HitTestAll({500, 500}).empty());
}

TEST_F(EventSystemTest, HoverEntersAndExitsOnlyBelowTheCommonParent) {
  Entity& panel = ImageBox("Panel", {0, 0, 400, 400}).GetEntity();
  AddRecorder(panel);
  AddRecorder(ImageBox("Left", {0, 0, 100, 100}, &panel.GetTransform()).GetEntity());
  AddRecorder(ImageBox("Right", {200, 0, 100, 100}, &panel.GetTransform()).GetEntity());
  // The three moves are queued together but each must be handled: if only the last one counted,
  // the pointer would be over nothing and the log would stay empty.
  input->PointerMove({50, 50});
  input->PointerMove({250, 50});
  input->PointerMove({600, 600});
  Frames(3);
  // Entering goes on to the parent as well, child first. From Left to Right the panel gets no
  // event because it is above both, and it is exited only when the pointer leaves everything.
  EXPECT_EQ(log, (std::vector<std::string>{"Left:enter", "Panel:enter", "Left:exit", "Right:enter", "Right:exit",
                                           "Panel:exit"}));
}

TEST_F(EventSystemTest, ADisabledTriggerEntryLeavesTheEventToTheParent) {
  int clicks = 0;
  Button& button = MakeButton("Button", {0, 0, 200, 200}, &clicks);
  auto& trigger = ImageBox("Icon", {50, 50, 100, 100}, &button.GetTransform()).GetEntity().AddComponent<EventTrigger>();
  int triggered = 0;
  // The entry is held by reference, so switching it off further down acts on the one the trigger
  // uses.
  auto& entry = trigger.Add(EventTriggerType::PointerClick, [&triggered](PointerEventData&) { ++triggered; });
  input->Tap({100, 100});
  Frames(3);
  EXPECT_EQ(triggered, 1);
  // The icon is a child of the button and lies over it. As long as its entry takes the click, the
  // button's count stays at zero.
  EXPECT_EQ(clicks, 0);
  entry.enabled = false;
  input->Tap({100, 100});
  Frames(3);
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  int clicks = 0;
  Button& b = MakeButton("Button", {0, 0, 100, 100}, &clicks);
  // Placed between two counting listeners, so the test shows both that the earlier one ran and
  // that the later one is still reached.
  b.onClick.AddListener([]() { throw std::runtime_error("boom"); });
  int after = 0;
  b.onClick.AddListener([&after]() { ++after; });
  std::vector<std::string> errors;
  // Only errors are kept, so that messages of other levels cannot upset the expected count of one.
  auto previous = SetLogSink([&errors](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  input->Tap({50, 50});
  EXPECT_NO_THROW(Frames(3));
  // The sink holds a reference to the local errors vector and is installed globally. It is put
  // back before the ASSERT below, which could otherwise leave the function with the sink still in
  // place.
  SetLogSink(previous);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(EventSystemTest, ASwitchedOffEventSystemSendsNothingAndReleasesHeldPresses) {
  int clicks = 0;
  Button& b = MakeButton("Button", {0, 0, 100, 100}, &clicks);
  input->PointerDown({50, 50});
  Frames(1);
  EXPECT_EQ(b.CurrentState(), Selectable::SelectionState::Pressed);
  EventSystem::Get().SetEnabled(false);
  // No frame runs between switching off and this check, so the press has to be released by the
  // switch itself.
  EXPECT_NE(b.CurrentState(), Selectable::SelectionState::Pressed);
  input->PointerUp({50, 50});
  input->Tap({50, 50});
  // Enough frames to work through the input sent while switched off. The final count of one then
  // shows that none of it is delivered later, once the system is on again.
  Frames(4);
  EXPECT_EQ(clicks, 0);
  EventSystem::Get().SetEnabled(true);
  input->Tap({50, 50});
  Frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AButtonFollowsEveryChangeOfTheCanvasGroupsAboveIt) {
  // The button sits in Panel/Row; each case changes the groups above it after the button has
  // shown its state for a few frames, and the shown state must follow.
  struct Scene {
    Entity* panel;
    Entity* row;
    CanvasGroup* group;  // on Panel, interactable
    Button* button;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    bool interactable;
  };
  const Case cases[] = {
      {"a quiet frame", [](Scene&) {}, true},
      {"the group stops being interactable", [](Scene& s) { s.group->interactable = false; }, false},
      {"a locking group added between", [](Scene& s) { s.row->AddComponent<CanvasGroup>().interactable = false; },
       false},
      {"a locking group disabled",
       [](Scene& s) {
         // Locks the button and then switches the group off in the same step: a disabled group
         // must have no say, whatever its flags hold.
         s.group->interactable = false;
         s.group->SetEnabled(false);
       },
       true},
      {"a group between ignores the locking one above",
       [](Scene& s) {
         // The group on Row is interactable by default and cuts off the locked one above it, so
         // the button stays usable.
         s.group->interactable = false;
         s.row->AddComponent<CanvasGroup>().ignoreParentGroups = true;
       },
       true},
      {"the ignoring group stops ignoring",
       [](Scene& s) {
         // The flag is set and cleared before a frame runs, so the end state decides. Row's group
         // does not lock anything itself; the lock comes from Panel once it is looked at again.
         s.group->interactable = false;
         auto& g = s.row->AddComponent<CanvasGroup>();
         g.ignoreParentGroups = true;
         g.ignoreParentGroups = false;
       },
       false},
      {"the row moved out of the locked panel",
       [](Scene& s) {
         s.group->interactable = false;
         s.row->GetTransform().SetParent(s.panel->GetTransform().Parent());
       },
       true},
      {"the locking group destroyed",
       [](Scene& s) {
         s.group->interactable = false;
         // Destroys the component only, not the Panel entity. The group pointer must not be used
         // after this, and the rest of the loop does not.
         Object::Destroy(s.group);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s{};
    s.panel = &Box("Panel", {0, 0, 400, 400});
    s.group = &s.panel->AddComponent<CanvasGroup>();
    s.row = &Box("Row", {0, 0, 400, 100}, &s.panel->GetTransform());
    int clicks = 0;
    s.button = &MakeButton("Play", {200, 10, 50, 50}, &clicks, &s.row->GetTransform());
    Frames(3);
    ASSERT_EQ(s.button->CurrentState(), Selectable::SelectionState::Normal);
    c.change(s);
    Frames(2);
    // One check asks for the answer, the other reads the state shown. Both are needed, since a
    // button could report the right answer while still showing the old state.
    EXPECT_EQ(s.button->IsInteractable(), c.interactable);
    EXPECT_EQ(s.button->CurrentState(), c.interactable ? Selectable::SelectionState::Normal
                                                       : Selectable::SelectionState::Disabled);
    // In the case that moves Row out, destroying Panel no longer takes Row along. The parent has
    // to be compared before Panel is destroyed.
    if (s.row->Parent() != s.panel) Object::Destroy(s.row);
    Object::Destroy(s.panel);
    Frames(1);
  }
}

}  // namespace
}  // namespace engine::uitest
