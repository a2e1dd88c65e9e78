/*
 * Works the lobby's settings popup with SDL mouse events in a window on a virtual X display and
 * checks that a choice made there outlives the app. The test runs two App lifetimes over one
 * temporary data directory: the first mutes the music, the second finds it muted and then switches
 * the lobby's layout. Both runs boot to the lobby, press the greeting popups away and click the
 * gear, so the settings are reached as a player reaches them. Results are read from the player
 * data and scene singletons as well as from the toggle on screen.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "data/player/PlayerDataManager.h"
#include "engine/app/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/TempDir.h"
#include "ui/framework/PopupManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::PushMouse;
using window_test::VirtualDisplay;

// Clicks the centre of the target's screen rectangle: one at x 100 with width 40 is hit at x 120.
// The step between press and release puts them in separate frames, and three more frames run for
// what the click sets off. The target must have a RectTransform, since the pointer is
// dereferenced.
void Click(engine::App& app, engine::Entity& target) {
  const engine::Rect r = engine::Canvas::ScreenRect(*target.GetRectTransform());
  const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
  PushMouse(SDL_MOUSEMOTION, p);
  PushMouse(SDL_MOUSEBUTTONDOWN, p);
  app.Step();
  PushMouse(SDL_MOUSEBUTTONUP, p);
  app.Step();
  app.RunFrames(3);
}

// Gives nullptr for a path that does not exist, so callers can probe for buttons a popup may lack.
engine::Entity* Find(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t != nullptr ? &t->GetEntity() : nullptr;
}

// Boots to the lobby, closes whatever greets the player with its close button, and opens the
// settings with the gear.
Popup* OpenSettingsFromTheGear(engine::App& app) {
  SceneControlManager& scenes = SceneControlManager::Instance();
  const bool shown = app.RunUntil(
      [&scenes] {
        return (scenes.CurrentSceneType == SceneType::Lobby || scenes.CurrentSceneType == SceneType::Lobby_New) &&
               !scenes.IsChangingScene();
      },
      900);
  // gtest's fatal assertions cannot be used in a function that returns a value, so failures are
  // recorded with EXPECT and the null checks below do the leaving.
  EXPECT_TRUE(shown) << "the lobby shows";
  app.RunFrames(60);
  PopupManager& popups = PopupManager::Instance();
  // The day's wheel lets the player go only after its free spin, whose prize comes in the reward
  // popup; any other greeting closes with its close button.
  for (int i = 0; i < 6 && popups.IsOpenPopupNow(); ++i) {
    engine::Entity* press = nullptr;
    // The order matters: a popup with both buttons active is spun, not closed.
    for (const char* path : {"Frame/Button_FreeSpin", "Frame/Button_Close"}) {
      engine::Entity* e = Find(popups.CurrentPopup->GetTransform(), path);
      if (e != nullptr && e->IsActiveInTree()) {
        press = e;
        break;
      }
    }
    // With neither button active the loop ends and the popup stays open.
    if (press == nullptr) break;
    const bool spin = press->Name() == "Button_FreeSpin";
    Click(app, *press);
    app.RunFrames(30);
    if (spin) app.RunUntil([&popups] { return popups.CurrentPopupType == PopupType::PopupRewardItems; }, 900);
  }
  auto* lobby = dynamic_cast<SceneLobby*>(scenes.CurrentScene.Get());
  if (lobby == nullptr) return nullptr;
  engine::Entity* gear = Find(lobby->GetTransform(), "LobbyCanvas/Pager/ScrollPanel/PanelMap/ButtonOption");
  EXPECT_NE(gear, nullptr);
  if (gear == nullptr) return nullptr;
  Click(app, *gear);
  app.RunFrames(40);
  // The current popup is returned whatever its type, or null if there is none; checking it is the
  // caller's part.
  return popups.CurrentPopup.Get();
}

// A player from before the new lobby (a login is stored) opens the settings with the lobby's gear
// and switches the music off; the next run finds it off, and there the player switches the lobby
// to the new layout.
TEST(WindowSettings, MusicStaysOffAcrossARestartAndTheLobbySwitches) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";
  ::test::TempDir dir;
  const window_test::WindowScope scope(display.Name());
  engine::AppConfig config = window_test::WindowConfig();
  // Both runs use this config, and the TempDir stands outside their blocks, so the second App
  // starts on the directory the first one left.
  config.memorySettings = false;
  config.dataDir = dir.Str();
  {
    // This flag is static and outlives an App, so each run sets it again before booting.
    SceneLobby::firstLobby = true;
    engine::App app(config);
    app.Settings().SetText("LastLoginDateTime", "2026-12-20T10:00:00+00:00");
    window_test::InstallGame(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Boot(GameScenes::SCENE_FIRST_LOAD));
    Popup* settings = OpenSettingsFromTheGear(app);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(PopupManager::Instance().CurrentPopupType, PopupType::PopupSettingLobby);
    engine::Entity* music = Find(settings->GetTransform(), "Frame/GroupOption/Sound/Music/Toggle");
    ASSERT_NE(music, nullptr);
    // The music must start on, or the single click below would switch it on instead of off.
    ASSERT_TRUE(PlayerDataManager::Instance().IsOnSoundBGM);
    Click(app, *music);
    EXPECT_FALSE(PlayerDataManager::Instance().IsOnSoundBGM);
    // The toggle reads the other way round from the player data: On goes with IsOnSoundBGM being
    // false.
    EXPECT_TRUE(music->GetComponent<engine::Toggle>()->IsOn());
  }
  {
    SceneLobby::firstLobby = true;
    engine::App app(config);
    window_test::InstallGame(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Boot(GameScenes::SCENE_FIRST_LOAD));
    Popup* settings = OpenSettingsFromTheGear(app);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(PlayerDataManager::Instance().IsOnSoundBGM) << "saved by the first run";
    engine::Entity* music = Find(settings->GetTransform(), "Frame/GroupOption/Sound/Music/Toggle");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->GetComponent<engine::Toggle>()->IsOn()) << "shown muted";

    ASSERT_EQ(PlayerDataManager::Instance().adtest_type, "a");
    engine::Entity* change = Find(settings->GetTransform(), "Frame/GroupOption/Button_NewLobby");
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(change->IsActiveInTree());
    Click(app, *change);
    EXPECT_EQ(PlayerDataManager::Instance().adtest_type, "b");
    SceneControlManager& scenes = SceneControlManager::Instance();
    // Without this check the wait below would pass at once if the click had started no scene
    // change.
    EXPECT_TRUE(scenes.IsChangingScene());
    ASSERT_TRUE(app.RunUntil([&scenes] { return !scenes.IsChangingScene(); }, 900));
    EXPECT_NE(dynamic_cast<SceneLobby*>(scenes.CurrentScene.Get()), nullptr) << "the lobby again, in its new layout";
    EXPECT_EQ(scenes.CurrentSceneType, SceneType::Lobby);
    EXPECT_EQ(PlayerDataManager::Instance().GetAbTest_Type(), "b");
    // The new layout keeps the scene type Lobby, so it is told apart by its scene name: type b
    // gives SCENE_LOBBY_NEW.
    EXPECT_EQ(SceneControlManager::LobbySceneName(PlayerDataManager::Instance().GetAbTest_Type()),
              SceneControlManager::SCENE_LOBBY_NEW);
  }
}

}  // namespace
}  // namespace game
