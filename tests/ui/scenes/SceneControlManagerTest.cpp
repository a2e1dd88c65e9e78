#include "ui/scenes/SceneControlManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/SceneFixture.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

class SceneControlManagerTest : public test::SceneFixture {};

// Counts the frames it runs, as the level's match resolver would.
engine::Routine CountFrames(int* frames) {
  // Has no end of its own, so the count stops only when its scheduler stops it.
  for (;;) {
    ++*frames;
    co_await engine::NextFrame{};
  }
}

TEST_F(SceneControlManagerTest, LeavingTheFirstLoadSceneClosesNoPopupAndRunsNoCover) {
  test::PopupRecorder popups{PopupType::PopupCommonInfo};
  StartIn(SceneType::FirstLoad, "FirstLoad");
  PopupManager::Instance().Open(PopupType::PopupCommonInfo);
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  bool coverShown = false;
  // Stepped by hand instead of through RunChange, because the cover must be sampled on every
  // frame. The limit of 600 keeps a stuck change from hanging the test; the first expectation
  // below then fails.
  for (int frame = 0; frame < 600 && scenes.IsChangingScene(); ++frame) {
    rt.Step();
    coverShown = coverShown || cover->GetEntity().IsActive();
  }
  EXPECT_FALSE(scenes.IsChangingScene());
  EXPECT_TRUE(PopupManager::Instance().IsOpenPopupNow());
  EXPECT_FALSE(coverShown) << "no fade-in when leaving the first scene";
  // The first-load root gets no hideStart, only hideEnd.
  EXPECT_EQ(*log, (Strings{"FirstLoad:hideEnd", "Game:show"}));
  EXPECT_EQ(scenes.CurrentSceneType, SceneType::Game);
}

TEST_F(SceneControlManagerTest, AChangeWithTheCoverFadesInHidesTheOldSceneAndFadesOut) {
  StartIn(SceneType::Lobby, "Lobby");
  engine::EventSystem::Get().SetEnabled(true);
  std::vector<std::string> steps;
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color, {0, 0, 0, 0});
  EXPECT_FALSE(engine::EventSystem::Get().IsEnabled()) << "pointer events off from the request";
  EXPECT_EQ(cover->ImageColorFade->color, (engine::Color{0, 0, 0, 1})) << "transparent fades through black";
  float alphaAtHide = -1;
  for (int frame = 0; frame < 600 && scenes.IsChangingScene(); ++frame) {
    // The size before the step is the index of the first entry that step adds. If that entry is
    // Lobby:hideStart, the panel's alpha is read at the end of the same frame. Should it never be
    // seen, the alpha stays -1 and the check below fails.
    const std::size_t before = log->size();
    rt.Step();
    if (log->size() > before && log->at(before) == "Lobby:hideStart") alphaAtHide = coverPanel->alpha;
  }
  EXPECT_FLOAT_EQ(alphaAtHide, 1.0f) << "the old scene hides under a fully faded-in cover";
  EXPECT_EQ(*log, (Strings{"Lobby:hideStart", "Lobby:hideEnd", "Game:show"}));
  EXPECT_FALSE(cover->GetEntity().IsActive()) << "faded out";
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
  EXPECT_FALSE(scenes.IsLoadingScene);
  // Both roots are of the same type, so a surviving Lobby root could be found here in place of the
  // current one.
  EXPECT_EQ(engine::FindFirst<test::StandInScene>(), scenes.CurrentScene.Get()) << "the old root is gone";
}

TEST_F(SceneControlManagerTest, ThePoolSceneLoadsBeforeTheFirstGameOnly) {
  StartIn(SceneType::Lobby, "Lobby");
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  // RunChange gives -1 when the limit is reached, so a positive number means that the change
  // ended.
  ASSERT_GT(RunChange(), 0);
  scenes.LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
  ASSERT_GT(RunChange(), 0);
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  ASSERT_GT(RunChange(), 0);
  // Of the three changes two enter Game: the first loads GamePool and Game, the last loads Game
  // alone.
  EXPECT_EQ(loads["GamePool"], 1);
  EXPECT_EQ(loads["Game"], 2);
}

TEST_F(SceneControlManagerTest, LeavingTheGameSceneStopsTheSecondScheduler) {
  StartIn(SceneType::Lobby, "Lobby");
  scenes.LoadScene(SceneType::Game);
  ASSERT_GT(RunChange(), 0);
  int frames = 0;
  engine::LevelScheduler().Start(CountFrames(&frames));
  rt.Step();
  // Shows that the counter was running; without this, a count stuck at 0 would pass the last
  // check.
  ASSERT_GT(frames, 0);
  scenes.LoadScene(SceneType::Lobby);
  ASSERT_GT(RunChange(), 0);
  const int atLeave = frames;
  for (int i = 0; i < 5; ++i) rt.Step();
  EXPECT_EQ(frames, atLeave);
}

TEST_F(SceneControlManagerTest, TheLobbyFollowsThePlayersGroup) {
  struct Case {
    const char* name;
    bool installed;
    bool newLobbyPlayer;
    std::string storedGroup;
    std::string_view scene;
    std::string group;
  };
  // Group a goes with Lobby and group b with Lobby_New. An empty storedGroup means that no group
  // is stored at all. In the last case the new-lobby mark wins over the stored a.
  const Case cases[] = {
      {"first install", false, false, "", "Lobby_New", "b"},
      {"existing player without a group", true, false, "", "Lobby", "a"},
      {"existing player in group a", true, false, "a", "Lobby", "a"},
      {"player marked for the new lobby", true, true, "a", "Lobby_New", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Choosing a lobby saves the group, so both keys are removed before each case; otherwise the
    // group of one case would decide the next.
    plain.Remove("LastLoginDateTime");
    plain.Remove("AbTestType");
    PlayerDataManager& player = PlayerDataManager::Instance();
    if (c.installed) plain.SetText("LastLoginDateTime", "2026-01-01T10:00:00+00:00");
    if (!c.storedGroup.empty()) plain.SetText("AbTestType", c.storedGroup);
    player.FirstNewLobbyPlayer(c.newLobbyPlayer);
    EXPECT_EQ(SceneControlManager::ChooseLobbyScene(), c.scene);
    EXPECT_EQ(player.adtest_type, c.group);
    EXPECT_EQ(player.GetAbTest_Type(), c.group) << "saved";
    // The second call finds what the first one saved: for the first install, b is now stored while
    // the login date is still absent, and the answer must not change.
    EXPECT_EQ(SceneControlManager::ChooseLobbyScene(), c.scene) << "and kept on the next visit";
  }
}

TEST_F(SceneControlManagerTest, ALoadAskedForTwiceRunsOnce) {
  StartIn(SceneType::Lobby, "Lobby");
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  // One step puts the change under way, so the second request meets a running change to the same
  // scene.
  rt.Step();
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  ASSERT_GT(RunChange(), 0);
  // Gives a second load that was merely put off ten frames to start and show up in the count and
  // the log.
  for (int i = 0; i < 10; ++i) rt.Step();
  EXPECT_EQ(loads["Game"], 1);
  EXPECT_EQ(*log, (Strings{"Lobby:hideStart", "Lobby:hideEnd", "Game:show"}));
}

TEST_F(SceneControlManagerTest, AChangeAskedForDuringAnotherRunsAfterIt) {
  StartIn(SceneType::Lobby, "Lobby");
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  rt.Step();
  // Unlike the repeated LoadScene in the test above, this request is kept and run afterwards.
  // IsChangingScene stays true from one change to the next, so a single RunChange covers both.
  scenes.ChageLoadScene(SceneType::Lobby, SceneChangeEffect::Color, {0, 0, 0, 1});
  ASSERT_GT(RunChange(), 0);
  EXPECT_EQ(*log, (Strings{"Lobby:hideStart", "Lobby:hideEnd", "Game:show", "Game:hideStart", "Game:hideEnd",
                           "Lobby_New:show"}))
      << "a new install's lobby";
  EXPECT_EQ(scenes.CurrentSceneType, SceneType::Lobby);
}

TEST_F(SceneControlManagerTest, ASceneChangeDuringAPauseEnds) {
  StartIn(SceneType::Lobby, "Lobby");
  // At scale 0 a fade on scaled time would never advance, and RunChange would return -1.
  engine::Time::SetScale(0);
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  const int frames = RunChange();
  // The scale is global, so it is put back before the checks.
  engine::Time::SetScale(1);
  EXPECT_GT(frames, 0) << "the cover fades on unscaled time";
  EXPECT_EQ(scenes.CurrentSceneType, SceneType::Game);
}

TEST_F(SceneControlManagerTest, TheCoverTakesSixTenthsInAndEightTenthsOut) {
  // Ten frames a second make each step a tenth of a second, so 0.6 seconds in are 6 steps and 0.8
  // seconds out are 8.
  engine::Time::SetTargetFrameRate(10);
  cover->GetEntity().SetActive(true);
  cover->StartRoutine(cover->FadeIn(SceneType::Game, SceneChangeEffect::Color, {}, {0, 0, 0, 1}));
  int in = 0;
  while (cover->CurFadeState == UISceneLoading::FadeState::FadeIn && in < 100) {
    rt.Step();
    ++in;
  }
  bool endedAfterDeactivation = false;
  // The flag is read at the moment the callback runs, so it is true only if the cover was
  // deactivated before the call.
  cover->FadeOut([&] { endedAfterDeactivation = !cover->GetEntity().IsActive(); });
  int out = 0;
  while (cover->CurFadeState == UISceneLoading::FadeState::FadeOut && out < 100) {
    rt.Step();
    ++out;
  }
  engine::Time::SetTargetFrameRate(60);
  EXPECT_EQ(in, 6);
  EXPECT_EQ(out, 8);
  EXPECT_TRUE(endedAfterDeactivation);
}

TEST_F(SceneControlManagerTest, AKeptRootIsDeactivatedAndShownAgainWithoutLoading) {
  keepRoots = {"Lobby", "Lobby_New"};
  StartIn(SceneType::FirstLoad, "FirstLoad");
  scenes.LoadScene(SceneType::Lobby);
  ASSERT_GT(RunChange(), 0);
  SceneClass* lobby = scenes.CurrentScene.Get();
  ASSERT_NE(lobby, nullptr);
  scenes.LoadScene(SceneType::Game);
  ASSERT_GT(RunChange(), 0);
  EXPECT_FALSE(lobby->GetEntity().IsActive());
  scenes.LoadScene(SceneType::Lobby);
  ASSERT_GT(RunChange(), 0);
  EXPECT_EQ(scenes.CurrentScene.Get(), lobby);
  EXPECT_TRUE(lobby->GetEntity().IsActive());
  // The sum holds whichever lobby was chosen; 1 means that the second visit loaded nothing.
  EXPECT_EQ(loads["Lobby"] + loads["Lobby_New"], 1);
}

TEST_F(SceneControlManagerTest, AReloadOfTheGameSceneBuildsItAgainUnderTheCover) {
  StartIn(SceneType::Lobby, "Lobby");
  scenes.LoadScene(SceneType::Game);
  ASSERT_GT(RunChange(), 0);
  // Drops the steps of the first change, so the log holds the reload alone. The load counts are
  // not reset, hence the 2 below: the first visit and the reload.
  log->clear();
  scenes.ReloadGameScene();
  ASSERT_GT(RunChange(), 0);
  EXPECT_EQ(*log, (Strings{"Game:hideStart", "Game:hideEnd", "Game:show"}));
  EXPECT_EQ(loads["Game"], 2);
  EXPECT_EQ(scenes.CurrentSceneType, SceneType::Game);
  EXPECT_FALSE(cover->GetEntity().IsActive());
}

TEST_F(SceneControlManagerTest, PopupsLeftWaitingOpenOnceTheNextSceneHasShown) {
  test::PopupRecorder popups{PopupType::PopupGameStart, PopupType::PopupPiggyBank};
  PopupManager& manager = PopupManager::Instance();
  StartIn(SceneType::Lobby, "Lobby");
  manager.Open(PopupType::PopupGameStart);
  // With PopupGameStart already open, this one goes into the waiting list.
  ASSERT_TRUE(manager.Add(PopupType::PopupPiggyBank));
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  bool openedUnderCover = false;
  for (int frame = 0; frame < 600 && scenes.IsChangingScene(); ++frame) {
    rt.Step();
    // Judged after the step: the popup may open in the very frame that ends the change, provided
    // the cover is inactive by then.
    const bool covered = scenes.IsChangingScene() || cover->GetEntity().IsActive();
    openedUnderCover = openedUnderCover || (covered && manager.IsOpendPopupObject(PopupType::PopupPiggyBank));
  }
  EXPECT_FALSE(openedUnderCover);
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupPiggyBank);
  EXPECT_TRUE(manager.waitingPopups.empty());
}

}  // namespace
}  // namespace game
