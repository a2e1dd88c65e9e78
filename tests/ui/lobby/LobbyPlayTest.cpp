#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "engine/render/Camera.h"
#include "play/GameMain.h"
#include "engine/ui/UiImage.h"
#include "support/Screenshots.h"
#include "ui/framework/ScrollRectEx.h"
#include "ui/lobby/LobbyFixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

using LobbyPlay = LobbyFixture;

void Save(engine::App& app, const char* name) {
  fs::create_directories(::test::ScreenshotDir());
  const fs::path file = ::test::ScreenshotDir() / name;
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  const auto colours = ::test::DistinctColours(file);
  ASSERT_TRUE(colours.has_value());
  EXPECT_GT(*colours, 12u) << name << " shows the map's art";
}

engine::Vec2 ScreenOf(const engine::Camera& camera, const Slot& slot) {
  const engine::Vec3 p = camera.WorldToScreen(slot.GetTransform().Position());
  return {p.x, p.y};
}

// From the first scene to the lobby, level 1 opened from its ball with the mouse and started
// from the game start popup's Play button, played to its win with scripted drags, and back in
// the lobby with level 2 the current level, its row open.
TEST_F(LobbyPlay, LevelOneFromItsBallToTheWinAndBackToTheLobby) {
  Save(*app, "lobby_rows.png");
  engine::Entity* ball = Ball(1);
  ASSERT_NE(ball, nullptr);
  Click(*ball);
  ASSERT_EQ(TopPopup(), PopupType::PopupGameStart);
  app->RunFrames(40);
  Save(*app, "lobby_start_popup.png");
  Popup* start = Popups().CurrentPopup.Get();
  ASSERT_NE(start, nullptr);
  engine::Transform* play = start->GetTransform().Find("Frame/Button_OK");
  ASSERT_NE(play, nullptr);
  Click(play->GetEntity());
  ASSERT_TRUE(app->RunUntil([] { return Scenes().CurrentSceneType == SceneType::Game && !Scenes().IsChangingScene(); }, 600));
  EXPECT_EQ(Player().lastPlayedLevel, 1);
  GameMain* gm = GameMain::main.Get();
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(MapData::main, nullptr);
  EXPECT_EQ(MapData::main->gid, 1);
  // Level 1's move count is set for the autoplayer, who picks its swaps; these drags take the
  // first swap found, so they get room enough to finish the goal.
  gm->MoveCount(gm->MoveCount() + 30);

  const engine::Ref<GameMain> level(gm);
  engine::ScriptedInput& input = *app->Input();
  for (int frame = 0; frame < 20000 && level.Get() != nullptr && !level->isGameResult; ++frame) {
    if (Popup* popup = Popups().CurrentPopup.Get()) popup->OnEventClose();
    GameMain& g = *level.Get();
    const BoardManager* board = BoardManager::main.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (input.Pending() == 0 && board != nullptr && camera != nullptr && g.isPlaying && !g.isFirstBoardSetting &&
        g.isTurnResultEnd && g.CanIWait() && g.FindSolutions().empty()) {
      const std::vector<GameMain::Move> swaps = g.FindMoves(false);
      if (!swaps.empty()) {
        const Slot* from = board->GetSlot(swaps.front().fromX, swaps.front().fromY);
        const Slot* to = board->GetSlot(swaps.front().toX, swaps.front().toY);
        if (from != nullptr && to != nullptr) input.Drag(ScreenOf(*camera, *from), ScreenOf(*camera, *to), 6);
      }
    }
    app->Step();
  }
  ASSERT_NE(level.Get(), nullptr);
  ASSERT_TRUE(level->isGameResult);
  ASSERT_EQ(level->failReason, static_cast<int>(GameFailResultReason::Clear)) << "level 1 is won";

  // The verdict's own way back: its popups answered as a player would who goes on to the next
  // level's start popup and closes it there (its Play would start level 2).
  const bool returned = app->RunUntil(
      [this] {
        if (Popup* popup = Popups().CurrentPopup.Get()) {
          if (Popups().CurrentPopupType == PopupType::PopupGameStart) {
            popup->OnEventClose();
          } else {
            popup->OnEventOK();
          }
        }
        return Scenes().CurrentSceneType == SceneType::Lobby && !Scenes().IsChangingScene();
      },
      3000);  // the moves left play out as the win's bonus first
  ASSERT_TRUE(returned) << "the clear popup leads back to the lobby";
  EXPECT_EQ(Player().CurrentLevelNo, 2);
  UIEpisodeItemList* row = Row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->tweenState, EpisodeItemTweenState::Open);
  engine::Entity* two = Ball(2);
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(ChildShown(*two, "Current"));
  EXPECT_FALSE(ChildShown(*Ball(1), "Current"));
  app->RunFrames(60);
  Save(*app, "lobby_after_level_1.png");
}

// The map with an earlier row closed, the current row open and a locked row below.
TEST_F(LobbyPlay, ScreenshotOfTheCurrentRowBetweenAClosedAndALockedRow) {
  ServerDataTable::MAX_LEVEL = 60;
  Player().CurrentLevelNo = 25;
  ASSERT_TRUE(ShowLobbyAgain());
  // Scrolled back to the top so that the closed first row shows too.
  Lobby().LevelBallScrollRect->content->SetAnchoredPosition({0, 0});
  app->RunFrames(30);
  EXPECT_EQ(Row(0)->tweenState, EpisodeItemTweenState::Close);
  EXPECT_EQ(Row(1)->tweenState, EpisodeItemTweenState::Open);
  EXPECT_TRUE(Row(2)->IsLocked());
  EXPECT_NEAR(Row(1)->ImageEpisodeState->GetTransform().LocalEuler().z, 90, 1) << "the open row's arrow turned";
  EXPECT_NEAR(Row(0)->ImageEpisodeState->GetTransform().LocalEuler().z, 0, 1);
  Save(*app, "lobby_current_row.png");
}

}  // namespace
}  // namespace game::test
