#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureIO.h"
#include "engine/ui/Canvas.h"
#include "ingame_ui/PopupBonusLevelClearReward.h"
#include "play/GameMain.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"
#include "window/WindowSupport.h"

namespace game {
namespace {

using window_test::PushMouse;
using window_test::VirtualDisplay;
namespace fs = std::filesystem;

PopupManager& Popups() { return PopupManager::Instance(); }
PopupType Top() { return Popups().IsOpenPopupNow() ? Popups().CurrentPopupType : PopupType::PopupNone; }

void PressEscape(engine::App& app) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_ESCAPE;
  ev.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  SDL_PushEvent(&ev);
  app.Step();
  ev.type = SDL_KEYUP;
  SDL_PushEvent(&ev);
  app.Step();
}

void Shot(engine::App& app, const char* name) {
  fs::create_directories(test::ScreenshotDir());
  const fs::path file = test::ScreenshotDir() / name;
  ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
  EXPECT_GT(test::DistinctColours(file, 5).value_or(0), 40u) << name;
}

bool BoardTakesInput(const GameMain* gm) {
  return gm != nullptr && !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->isPlaying && gm->CanIWait() &&
         gm->FindSolutions().empty();
}

// The level's start: whatever banner or tutorial shows is answered as a player would (its OK or
// close when it has one) or waited out, until no popup is open and the board takes input. Works
// for a banner that waits for its button and for one that slides away by itself.
void UntilTheBoardTakesInput(engine::App& app) {
  for (int frame = 0; frame < 3000; ++frame) {
    GameMain* gm = GameMain::main.Get();
    if (Popups().IsOpenPopupNow()) {
      if (!window_test::ClickPopupButton(app, "Frame/Button_OK")) {
        if (!window_test::ClickPopupButton(app, "Frame/Button_Close")) app.Step();
      }
      continue;
    }
    if (BoardTakesInput(gm)) return;
    app.Step();
  }
  FAIL() << "the board never took input";
}

// Waits for a popup of the kind without answering any other.
bool WaitFor(engine::App& app, PopupType type, int frames) {
  return app.RunUntil([type] { return Top() == type; }, frames);
}

void SwapWithTheMouse(engine::App& app) {
  GameMain* gm = GameMain::main.Get();
  ASSERT_NE(gm, nullptr);
  const std::vector<GameMain::Move> swaps = gm->FindMoves(false);
  ASSERT_FALSE(swaps.empty());
  const BoardManager* board = BoardManager::main.Get();
  const engine::Camera* camera = engine::Camera::Main();
  auto at = [camera](const Slot* slot) {
    const engine::Vec3 p = camera->WorldToScreen(slot->GetTransform().Position());
    return engine::Vec2{p.x, p.y};
  };
  const engine::Vec2 a = at(board->GetSlot(swaps.front().fromX, swaps.front().fromY));
  const engine::Vec2 b = at(board->GetSlot(swaps.front().toX, swaps.front().toY));
  const int used = gm->usedMoveCount;
  PushMouse(SDL_MOUSEMOTION, a);
  PushMouse(SDL_MOUSEBUTTONDOWN, a);
  app.Step();
  for (int i = 1; i <= 4; ++i) {
    PushMouse(SDL_MOUSEMOTION, {a.x + (b.x - a.x) * static_cast<float>(i) / 4, a.y + (b.y - a.y) * static_cast<float>(i) / 4});
    app.Step();
  }
  PushMouse(SDL_MOUSEBUTTONUP, b);
  app.Step();
  ASSERT_TRUE(app.RunUntil([gm, used] { return gm->usedMoveCount == used + 1; }, 120)) << "the swap spent a move";
}

// One swap with the mouse, then the goals counted as met (as `--meet-goals` does).
void WinTheLevel(engine::App& app) {
  SwapWithTheMouse(app);
  if (testing::Test::HasFatalFailure()) return;
  GameMain* gm = GameMain::main.Get();
  const engine::Ref<GameMain> ref(gm);
  ASSERT_TRUE(app.RunUntil([ref] { return ref.Get() != nullptr && ref->CanIWait(); }, 600));
  gm->countOfEachTargetCount.fill(0);
  gm->countOfEachTargetCountPreValue.fill(0);
}

// The level's last move spent with the mouse: out of moves.
void LoseTheLevel(engine::App& app) {
  GameMain* gm = GameMain::main.Get();
  ASSERT_NE(gm, nullptr);
  gm->MoveCount(1);
  SwapWithTheMouse(app);
  if (testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(app.RunUntil([] { return Top() == PopupType::PopupGameOver || Top() == PopupType::PopupGameOverCollectInfo; },
                           1800))
      << "the out-of-moves popup";
}

// The player's current level is set once the level shows: the saved data is read as the first
// scene shows.
void StartLevel(engine::App& app, int level, int currentLevel) {
  SceneGame::LoadLevel(level);
  app.RunFrames(2);
  ASSERT_TRUE(app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene(); }, 600));
  PlayerDataManager::Instance().CurrentLevelNo = currentLevel;
  ASSERT_NE(GameMain::main.Get(), nullptr);
  ASSERT_EQ(MapData::main->gid, level);
  UntilTheBoardTakesInput(app);
}

// The mean difference of the colour channels of two pictures over the screen rectangle of an
// interface element: what drawing it changed there.
double ChangeWhere(const fs::path& before, const fs::path& after, engine::Entity& element) {
  const auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::DecodeImage(bytes);
  };
  auto a = read(before);
  auto b = read(after);
  if (!a.Ok() || !b.Ok() || a->width != b->width || a->height != b->height) return -1;
  const engine::Rect r = engine::Canvas::ScreenRect(*element.GetRectTransform());
  const int left = std::max(0, static_cast<int>(r.x));
  const int top = std::max(0, a->height - static_cast<int>(r.y + r.height));
  const int right = std::min(a->width, static_cast<int>(r.x + r.width));
  const int bottom = std::min(a->height, a->height - static_cast<int>(r.y));
  double sum = 0;
  long samples = 0;
  for (int y = top; y < bottom; y += 3) {
    for (int x = left; x < right; x += 3) {
      for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a->PixelAt(x, y)[c]) - static_cast<int>(b->PixelAt(x, y)[c]));
      samples += 3;
    }
  }
  return samples > 0 ? sum / static_cast<double>(samples) : -1;
}

#define WINDOW_GAME(app)                                                       \
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb"; \
  VirtualDisplay display;                                                      \
  ASSERT_TRUE(display.Start()) << "Xvfb did not start";                        \
  const window_test::WindowScope scope(display.Name());                        \
  engine::App app(window_test::WindowConfig());                                \
  window_test::InstallGame(app);                                               \
  if (HasFatalFailure()) return;                                               \
  GameScenes::CreateInterface();                                               \
  app.Step()

// An old level played in a window with the mouse: Escape asks to quit and its X goes on playing;
// out of moves, a continue's five moves fly in and play resumes; out of moves again, giving up
// leads to the restart popup, whose Retry replays the level; and the level is won.
TEST(WindowResult, ALevelIsQuitLostContinuedGivenUpRetriedAndWonWithTheMouse) {
  WINDOW_GAME(app);
  PlayerDataManager& player = PlayerDataManager::Instance();
  StartLevel(app, 13, 30);
  if (HasFatalFailure()) return;

  PressEscape(app);
  ASSERT_EQ(Top(), PopupType::PopupGameQuit);
  app.RunFrames(140);
  Shot(app, "window_game_quit.png");
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close"));
  app.RunFrames(30);
  EXPECT_EQ(Top(), PopupType::PopupNone) << "back to the level";
  ASSERT_TRUE(app.RunUntil([] { return BoardTakesInput(GameMain::main.Get()); }, 300));

  player.SetCoin(100);
  LoseTheLevel(app);
  if (HasFatalFailure()) return;
  app.RunFrames(140);
  Shot(app, "window_game_over.png");
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK")) << "continue for coins";
  GameMain* gm = GameMain::main.Get();
  ASSERT_TRUE(app.RunUntil([gm] { return gm->MoveCount() == 5 && gm->isPlaying; }, 600)) << "the moves fly in";
  EXPECT_EQ(player.Coin(), 100 - 10);
  ASSERT_TRUE(app.RunUntil([gm] { return BoardTakesInput(gm); }, 600)) << "play resumes";

  LoseTheLevel(app);
  if (HasFatalFailure()) return;
  app.RunFrames(140);
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close")) << "give up";
  ASSERT_TRUE(WaitFor(app, PopupType::PopupGameRestart, 600));
  app.RunFrames(60);
  Shot(app, "window_game_restart.png");
  const engine::Ref<GameMain> lost(GameMain::main.Get());
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK")) << "Retry";
  ASSERT_TRUE(app.RunUntil([&lost] { return lost.Get() == nullptr && GameMain::main.Get() != nullptr; }, 600))
      << "the level is loaded anew";
  ASSERT_TRUE(app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene(); }, 600));
  EXPECT_EQ(MapData::main->gid, 13);
  EXPECT_EQ(player.lastPlayedLevel, 13);
  UntilTheBoardTakesInput(app);
  if (HasFatalFailure()) return;

  WinTheLevel(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor(app, PopupType::PopupGameClearNew, 6000)) << "a replay goes straight to the clear popup";
  app.RunFrames(220);
  Shot(app, "window_level_clear.png");
}

// The first clear of the current level 10 with a pig at 295: the pig fills and shows itself, the
// piggy bank follows, then the clear popup, whose box gauge fills and opens the bonus boxes; one
// box is opened with the mouse.
TEST(WindowResult, AFirstClearOfLevelTenGoesThroughThePigTheBankAndTheBoxes) {
  WINDOW_GAME(app);
  PlayerDataManager& player = PlayerDataManager::Instance();
  StartLevel(app, 10, 10);
  player.SavePigCoin(-PlayerDataManager::MAX_PIG_COIN);
  player.SavePigCoin(295);
  if (HasFatalFailure()) return;
  WinTheLevel(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor(app, PopupType::PopupInGamePig, 6000)) << "the pig";
  app.RunFrames(150);
  Shot(app, "window_in_game_pig.png");
  ASSERT_TRUE(WaitFor(app, PopupType::PopupPiggyBank, 400)) << "the pig closes itself and the full bank follows";
  EXPECT_EQ(player.getPigCoin(), PlayerDataManager::MAX_PIG_COIN);
  app.RunFrames(60);
  Shot(app, "window_piggy_bank.png");
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close"));
  ASSERT_TRUE(WaitFor(app, PopupType::PopupGameClearNew, 120));
  ASSERT_TRUE(WaitFor(app, PopupType::PopupBonusLevelClearReward, 400)) << "the boxes over the clear popup";
  EXPECT_TRUE(Popups().IsOpendPopupObject(PopupType::PopupGameClearNew));
  auto* boxes = dynamic_cast<PopupBonusLevelClearReward*>(Popups().CurrentPopup.Get());
  ASSERT_NE(boxes, nullptr);
  const int coins = player.Coin();
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Slot_1/1")) << "a box";
  EXPECT_EQ(boxes->remainRewardBoxCount, 2);
  EXPECT_GE(player.Coin(), coins) << "the first box is free";
  app.RunFrames(150);
  Shot(app, "window_bonus_boxes.png");
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close"));
  app.RunFrames(30);
  EXPECT_EQ(Top(), PopupType::PopupGameClearNew);
  player.SavePigCoin(-PlayerDataManager::MAX_PIG_COIN);
}

// A lesson page that a server may put on a level (here level 4, a jelly level) is shown
// after the start banner and answered with the mouse; afterwards the quit popup, the out-of-moves
// popup and the restart popup each really cover the board, as they do on a level without one.
TEST(WindowResult, PopupsShowOverALevelAfterItsBoosterTutorial) {
  constexpr int LEVEL = 4;
  ServerDataTable& table = ServerDataTable::Instance();
  const auto tutorials = table.TutorialOpenLevel;
  table.TutorialOpenLevel[6] = LEVEL;  // a page of the lesson
  struct Restore {
    ServerDataTable& table;
    std::array<std::int32_t, 8> levels;
    ~Restore() { table.TutorialOpenLevel = levels; }
  } restore{table, tutorials};
  WINDOW_GAME(app);
  SceneGame::LoadLevel(LEVEL);
  app.RunFrames(2);
  ASSERT_TRUE(app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene(); }, 600));
  PlayerDataManager::Instance().CurrentLevelNo = LEVEL;
  ASSERT_TRUE(window_test::LetTheStartBannerGo(app));
  ASSERT_TRUE(WaitFor(app, PopupType::PopupLiteTutorial, 120)) << "the lesson follows the banner";
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_OK"));
  UntilTheBoardTakesInput(app);
  if (HasFatalFailure()) return;
  app.RunFrames(240);  // the jelly's first paint lands

  // Each popup's frame changes the picture where it stands, against the level just before it opened.
  const auto expectCovers = [&app](const char* name) {
    Popup* popup = Popups().CurrentPopup.Get();
    ASSERT_NE(popup, nullptr) << name;
    engine::Transform* frame = popup->GetTransform().Find("Frame");
    ASSERT_NE(frame, nullptr) << name;
    Shot(app, name);
    const fs::path level = test::ScreenshotDir() / "window_tutorial_level.png";
    const double change = ChangeWhere(level, test::ScreenshotDir() / name, frame->GetEntity());
    EXPECT_GT(change, 30.0) << name << " is drawn";
  };
  Shot(app, "window_tutorial_level.png");
  PressEscape(app);
  ASSERT_EQ(Top(), PopupType::PopupGameQuit);
  app.RunFrames(140);
  expectCovers("window_game_quit_after_tutorial.png");
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close"));
  ASSERT_TRUE(app.RunUntil([] { return Top() == PopupType::PopupNone && BoardTakesInput(GameMain::main.Get()); }, 300));

  Shot(app, "window_tutorial_level.png");
  LoseTheLevel(app);
  if (HasFatalFailure()) return;
  app.RunFrames(140);
  expectCovers("window_game_over_after_tutorial.png");
  ASSERT_TRUE(window_test::ClickPopupButton(app, "Frame/Button_Close")) << "give up";
  ASSERT_TRUE(WaitFor(app, PopupType::PopupGameRestart, 600));
  app.RunFrames(60);
  expectCovers("window_game_restart_after_tutorial.png");
}

}  // namespace
}  // namespace game
