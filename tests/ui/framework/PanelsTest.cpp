/*
 * Builds small panels and buttons directly on a bare engine runtime, without the app or its
 * scenes, and steps it by hand. Panels are switched through CPanel, whose static uiAnimation
 * counts the show and hide clips still running. UIServer switches whole pages of panels and
 * refuses a new page while that counter is above zero, so a miscount would block navigation. The
 * last tests cover buttons that drive pages or messages, a button that swaps objects by state, and
 * pausing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "ui/framework/CPanel.h"
#include "ui/framework/PanelButtons.h"
#include "ui/framework/UIServer.h"

namespace game {
namespace {

class PanelsTest : public ::testing::Test {
 protected:
  // The counter is static, so it is cleared before and after each test; a clip cut short by a
  // test's end would otherwise leave it raised.
  PanelsTest() { CPanel::uiAnimation = 0; }
  ~PanelsTest() override {
    engine::Time::SetScale(1);
    CPanel::uiAnimation = 0;
  }
  // A panel under `parent` with show and hide clips of the given lengths (negative: none).
  CPanel& Panel(const std::string& name, engine::Transform* parent, float showLength, float hideLength,
                bool active = true) {
    engine::Entity& e = engine::Entity::Create(name, parent, true);
    auto& player = e.AddComponent<engine::ClipPlayer>();
    // Keeps the player from starting a clip by itself, so that any clip seen running was started
    // by the panel.
    player.playAutomatically = false;
    auto& panel = e.AddComponent<CPanel>();
    // Zero is a real length here and still adds a clip; a negative value leaves the panel without
    // one.
    if (showLength >= 0) {
      player.AddClip(std::make_shared<engine::AnimationClip>("show", showLength));
      panel.show = "show";
    }
    if (hideLength >= 0) {
      player.AddClip(std::make_shared<engine::AnimationClip>("hide", hideLength));
      panel.hide = "hide";
    }
    // Sets the starting state on the entity itself, bypassing CPanel::SetActive, which is the call
    // under test.
    e.SetActive(active);
    return panel;
  }
  void Seconds(float s) {
    // Rounds to whole steps at sixty a second: 0.45 s gives 27 steps and 0.1 s gives 6.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) rt.Step();
  }
  engine::Runtime rt;
};

TEST_F(PanelsTest, ShowingAShownPanelReplaysNothing) {
  CPanel& panel = Panel("P", nullptr, 0.5f, 0.5f);
  // The panel has a show clip but is already active, so neither the clip nor the counter may
  // start.
  panel.SetActive(true);
  EXPECT_EQ(panel.currentClip, "");
  EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(PanelsTest, APanelWithoutAHideClipHidesAtOnce) {
  CPanel& panel = Panel("P", nullptr, -1, -1);
  panel.SetActive(false);
  EXPECT_FALSE(panel.GetEntity().IsActive());
  EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(PanelsTest, AHideClipPlaysOnUnscaledTimeEvenWhilePaused) {
  CPanel& panel = Panel("P", nullptr, -1, 0.5f);
  // With the scale at 0, scaled time stands still. The 0.5 s clip is still running after 27 steps
  // and over after 33, so it must follow unscaled time.
  engine::Time::SetScale(0);
  panel.SetActive(false);
  EXPECT_EQ(CPanel::uiAnimation, 1);
  Seconds(0.45f);
  EXPECT_TRUE(panel.GetEntity().IsActive()) << "visible while the clip plays";
  Seconds(0.1f);
  EXPECT_FALSE(panel.GetEntity().IsActive());
  EXPECT_EQ(CPanel::uiAnimation, 0);
}

// A clip that ends in its first step (no length) is counted and uncounted by that step alone.
TEST_F(PanelsTest, AClipOfNoLengthLeavesTheCounterAtZero) {
  CPanel& shown = Panel("Show", nullptr, 0, -1, false);
  shown.SetActive(true);
  EXPECT_EQ(CPanel::uiAnimation, 0);
  EXPECT_EQ(shown.currentClip, "");
  CPanel& hidden = Panel("Hide", nullptr, -1, 0);
  hidden.SetActive(false);
  EXPECT_EQ(CPanel::uiAnimation, 0);
  EXPECT_FALSE(hidden.GetEntity().IsActive());
  // Further steps must not count the finished clips down a second time.
  Seconds(0.1f);
  EXPECT_EQ(CPanel::uiAnimation, 0) << "never below zero";
}

class PagesTest : public PanelsTest {
 protected:
  PagesTest() {
    engine::Entity& root = engine::Entity::Create("Pages", nullptr, true);
    p1 = &Panel("P1", &root.GetTransform(), -1, -1, false);
    p2 = &Panel("P2", &root.GetTransform(), -1, -1, false);
    p3 = &Panel("P3", &root.GetTransform(), -1, 0.5f, true);
    server = &root.AddComponent<UIServer>();
    // A plain name shows the panel, a leading "?" leaves it as it is, and a panel the page does
    // not name is hidden. P3 alone has a hide clip, so leaving it takes time while P1 and P2
    // change at once.
    server->pages = {{"A", {"P1", "?P2"}}, {"B", {"P2"}}, {"C", {"P3"}}};
    rt.Step();
  }
  CPanel* p1 = nullptr;
  CPanel* p2 = nullptr;
  CPanel* p3 = nullptr;
  UIServer* server = nullptr;
};

TEST_F(PagesTest, APageShowsItsPanelsLeavesTheMarkedOnesAndHidesTheRest) {
  p2->SetActive(true);
  server->ShowPage("A");
  EXPECT_TRUE(p1->GetEntity().IsActive());
  EXPECT_TRUE(p2->GetEntity().IsActive()) << "left as it was";
  EXPECT_TRUE(p3->GetEntity().IsActive()) << "its hide clip plays";
  EXPECT_EQ(CPanel::uiAnimation, 1);
  // P3's hide clip holds the counter at 1, so this request is dropped, not queued; the test has to
  // ask for "B" again after the 0.5 s clip has ended.
  server->ShowPage("B");
  EXPECT_EQ(server->currentPage, "A") << "dropped while a clip runs";
  Seconds(0.6f);
  EXPECT_FALSE(p3->GetEntity().IsActive());
  server->ShowPage("B");
  EXPECT_EQ(server->currentPage, "B");
  EXPECT_FALSE(p1->GetEntity().IsActive());
  server->ShowPage("B");
  // Had the repeated request been recorded, previousPage would now be "B" and going back would
  // lead nowhere. As it is, going back swaps the two names.
  EXPECT_EQ(server->previousPage, "A") << "the page shown changes nothing";
  EXPECT_EQ(CPanel::uiAnimation, 0);
  server->ShowPreviousPage();
  EXPECT_EQ(server->currentPage, "A");
  EXPECT_EQ(server->previousPage, "B");
}

TEST_F(PagesTest, UnknownPagesAndNoPreviousPageChangeNothing) {
  server->ShowPreviousPage();
  EXPECT_EQ(server->currentPage, "");
  server->ShowPage("Nowhere");
  EXPECT_EQ(server->currentPage, "");
  // P3 is active from the start. An unknown name that was treated as a page without panels would
  // have begun to hide the others.
  EXPECT_TRUE(p3->GetEntity().IsActive());
}

TEST_F(PagesTest, APageButtonOfADestroyedSwitcherDoesNothing) {
  engine::Entity& e = engine::Entity::Create("Button", nullptr, true);
  e.AddComponent<engine::Button>();
  auto& button = e.AddComponent<BoosterButton>();
  button.type = BoosterButton::BoosterButtonType::Page;
  button.value = "B";
  ASSERT_EQ(UIServer::main.Get(), server);
  engine::Object::Destroy(&server->GetEntity());
  // The step completes the destruction, after which UIServer::main reads null. The press that
  // follows must cope with having no switcher.
  rt.Step();
  EXPECT_EQ(UIServer::main.Get(), nullptr);
  button.button->Press();
  rt.Step();
}

TEST_F(PagesTest, PageAndMessageButtons) {
  engine::Entity& e = engine::Entity::Create("Button", nullptr, true);
  e.AddComponent<engine::Button>();
  auto& page = e.AddComponent<BoosterButton>();
  // The type is left unset, which shows that a button switches pages by default.
  page.value = "B";
  page.button->Press();
  EXPECT_EQ(server->currentPage, "B");

  engine::Entity& m = engine::Entity::Create("Message", nullptr, true);
  m.AddComponent<engine::Button>();
  auto& message = m.AddComponent<BoosterButton>();
  message.type = BoosterButton::BoosterButtonType::Message;
  message.value = "OnHint";
  message.button->Press();  // no receiver: nothing
  int received = 0;
  // The handler is found by name, so it must match the button's value. The count of 1 shows that
  // the earlier press was not kept for a later receiver.
  message.BindMessage("OnHint", [&received](const engine::MessageArg&) { ++received; });
  message.button->Press();
  EXPECT_EQ(received, 1);
}

TEST_F(PanelsTest, TheStateButtonSwapsItsObjectsForNormalAndDisabledOnly) {
  engine::Entity& e = engine::Entity::Create("Button", nullptr, true);
  engine::Entity& normal = engine::Entity::Create("Normal", &e.GetTransform(), true);
  engine::Entity& disabled = engine::Entity::Create("Disabled", &e.GetTransform(), true);
  auto& button = e.AddComponent<ButtonActiveGameobject>();
  button.ObjNormalState = &normal;
  button.ObjDisabledState = &disabled;
  rt.Step();
  // The built-in transition is off, leaving the look of the button to the two swapped objects.
  EXPECT_EQ(button.transition, engine::Selectable::Transition::None);
  button.SetInteractable(false);
  // The swap is read after a step, in both directions, so it need not happen inside
  // SetInteractable.
  rt.Step();
  EXPECT_FALSE(normal.IsActive());
  EXPECT_TRUE(disabled.IsActive());
  button.SetInteractable(true);
  rt.Step();
  EXPECT_TRUE(normal.IsActive());
  EXPECT_FALSE(disabled.IsActive());
}

TEST_F(PanelsTest, PauseSetsTheTimeScale) {
  UIServer::SetPause(true);
  // The scale is global; the fixture's destructor sets it back to 1 even if this test fails
  // midway.
  EXPECT_EQ(engine::Time::Scale(), 0);
  UIServer::SetPause(false);
  EXPECT_EQ(engine::Time::Scale(), 1);
}

}  // namespace
}  // namespace game
