/*
 * Plays shipped levels in a headless app and judges the interface by its state, by the pixels of
 * saved screenshots and by the frame's draw log. HudPicture owns the app and prepares the global
 * stores, hooks, tables and scenes around it. A test makes a picture, opens a level, acts on it,
 * runs frames until the effect has landed, and then saves and measures. Measuring reads the
 * element's present rectangle against the saved file, so no frame should run between the two. The
 * managers and tables are shared by the whole process, which is why several tests put values back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "engine/render/RecordingBackend.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/GameServices.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/InGameUIOrientationVariable.h"
#include "ingame_ui/PopupLiteTutorial.h"
#include "pieces/boosters/Booster.h"
#include "pieces/boosters/InGameUIBoosterUsingGuide.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"

namespace game {
namespace {

namespace fs = std::filesystem;

engine::AppConfig Config(int width, int height) {
  // The size is what sets the shape: the tests expect the portrait layout when the height is
  // greater than the width.
  engine::AppConfig config = ::test::HeadlessGameConfig(3);
  config.width = width;
  config.height = height;
  return config;
}

// A shipped level in the game scene, drawn headless as the game draws it, its start banner closed.
class HudPicture {
 public:
  // As a member, app is built before this body runs and destroyed after the destructor's body, so
  // both bodies work while the engine exists.
  HudPicture(int width, int height) : app(Config(width, height)) {
    MapData::ClearStores();
    MapData::main.reset();
    InstallGameServices();
    auto tables = LoadLevelTables();
    EXPECT_TRUE(tables.Ok());
    // A fatal gtest assertion cannot be used in a constructor, so a failed load is recorded above
    // and the install has its own guard.
    if (tables.Ok()) InstallLevelTables(*tables);
    GameScenes::Register();
    GameScenes::CreateInterface();
    app.Step();
  }
  ~HudPicture() {
    MapData::ClearStores();
    MapData::main.reset();
    PlayHooks::Get().Clear();
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
  }

  ::testing::AssertionResult Open(int gid) {
    SceneGame::LoadLevel(gid);
    if (!app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene() && GameMain::main.Get(); }, 600)) {
      return ::testing::AssertionFailure() << "the game scene did not load";
    }
    app.RunFrames(30);
    // As a level opened from the lobby's start popup: the coin bar goes with it.
    UIManager::Instance().HideCoinCurrentMenuLayer();
    PopupManager::Instance().CloseAllPopup();
    GameMain* gm = GameMain::main.Get();
    const bool idle = app.RunUntil(
        [gm] {
          // The condition also acts: it closes each popup that appears during the wait. The start
          // banner is one of these, and the board's preparation does not begin until it closes.
          if (PopupManager::Instance().IsOpenPopupNow()) PopupManager::Instance().CloseAllPopup();
          // At rest means that the first setting is over, the turn has ended, nothing asks to wait
          // and no match is left on the board to resolve.
          return !gm->isFirstBoardSetting && gm->isPlaying && gm->isTurnResultEnd && gm->CanIWait() &&
                 gm->FindSolutions().empty();
        },
        1500);
    if (!idle) return ::testing::AssertionFailure() << "the board never came to rest";
    app.RunFrames(120);
    return ::testing::AssertionSuccess();
  }

  // One swap with the pointer, as a player makes it.
  bool Swap() {
    GameMain* gm = GameMain::main.Get();
    const BoardManager* board = BoardManager::main.Get();
    const engine::Camera* camera = engine::Camera::Main();
    const std::vector<GameMain::Move> swaps = gm->FindMoves(false);
    // No possible move, no board or no main camera gives false before any input is sent.
    if (swaps.empty() || board == nullptr || camera == nullptr) return false;
    const auto at = [camera](const Slot* s) {
      // Slots stand in world space while the pointer works in screen space, so each end of the
      // drag is projected through the main camera.
      const engine::Vec3 p = camera->WorldToScreen(s->GetTransform().Position());
      return engine::Vec2{p.x, p.y};
    };
    app.Input()->Drag(at(board->GetSlot(swaps.front().fromX, swaps.front().fromY)),
                      at(board->GetSlot(swaps.front().toX, swaps.front().toY)), 6);
    // The count is compared with exactly 1, so this helper serves the first move of a freshly
    // opened level only.
    return app.RunUntil([gm] { return gm->usedMoveCount == 1; }, 200);
  }

  fs::path Save(const std::string& name) {
    fs::create_directories(::test::ScreenshotDir());
    const fs::path file = ::test::ScreenshotDir() / name;
    // A failed save is recorded here without ending the test, and the path is returned all the
    // same.
    EXPECT_TRUE(app.SaveScreenshot(file.string()).Ok());
    return file;
  }

  // The screen rectangle (from the top-left) of an interface element.
  engine::Rect Top(const engine::Entity& e) const {
    const engine::Rect r = engine::Canvas::ScreenRect(*e.GetRectTransform());
    // ScreenRect measures y from the bottom, while image rows count from the top. In a picture
    // 1280 high, an element at y 1000 with height 100 starts at row 1280 - 1000 - 100 = 180.
    return {r.x, static_cast<float>(app.Config().height) - r.y - r.height, r.width, r.height};
  }

  // Many colours where an element stands: its art is drawn there, not a blank or a placeholder box.
  void ExpectDrawn(const fs::path& file, const engine::Entity& e, std::size_t atLeast, const char* what) {
    // The casts below cut the rectangle to whole pixels.
    const engine::Rect r = Top(e);
    const auto colours = ::test::DistinctColoursIn(file, static_cast<int>(r.x), static_cast<int>(r.y),
                                                   static_cast<int>(r.width), static_cast<int>(r.height));
    // Without a value there is nothing to compare. The fatal check leaves this helper only, and
    // the calling test goes on.
    ASSERT_TRUE(colours.has_value());
    EXPECT_GE(*colours, atLeast) << what;
  }

  engine::App app;
};

// Must be called right after the screenshot is saved: the texts and rectangles come from the live
// interface, the colours from the file. The goals argument is the number of goal icons the level
// should show.
void CheckHud(HudPicture& picture, const fs::path& file, int goals) {
  CPanelGameUI* display = CPanelGameUI::Instance();
  ASSERT_NE(display, nullptr);
  InGameUIOrientationVariable& layout = *display->Layout();
  GameMain* gm = GameMain::main.Get();
  EXPECT_EQ(layout.TextMoveCount->text, std::to_string(gm->MoveCount()));
  EXPECT_EQ(layout.TextLevel->text, "Lv. " + std::to_string(MapData::main->gid));
  int icons = 0;
  // An entry may hold an empty reference, so icons are counted by live reference and not by the
  // size of the map.
  for (const auto& [kind, icon] : layout.dicCollectObjs) icons += icon.Get() != nullptr ? 1 : 0;
  EXPECT_EQ(icons, goals);
  ASSERT_EQ(layout.boosterUI.size(), 5u);
  for (const auto& ref : layout.boosterUI) {
    Booster* b = ref.Get();
    ASSERT_NE(b, nullptr);
    picture.ExpectDrawn(file, b->GetEntity(), 12, "a booster button with its icon");
  }
  picture.ExpectDrawn(file, layout.TextScore->GetEntity(), 4, "the score");
  picture.ExpectDrawn(file, layout.sldGaugeBar->GetEntity(), 4, "the star gauge");
  for (const auto& [kind, icon] : layout.dicCollectObjs) {
    if (icon.Get() == nullptr) continue;
    picture.ExpectDrawn(file, icon->ImageTarget->GetEntity(), 10, "a goal icon");
    picture.ExpectDrawn(file, icon->TextTargetCount->GetEntity(), 3, "a goal's count");
  }
}

TEST(HudScreenshot, ATwoGoalLevelMidPlayInBothShapes) {
  struct Shape {
    int width, height;
    const char* file;
  };
  for (const Shape s : {Shape{720, 1280, "hud_portrait.png"}, Shape{1280, 720, "hud_landscape.png"}}) {
    SCOPED_TRACE(s.file);
    // The window size is fixed when the app is built, so each shape gets an app and a level of its
    // own.
    HudPicture picture(s.width, s.height);
    ASSERT_TRUE(picture.Open(2));
    const int before = GameMain::main->MoveCount();
    ASSERT_TRUE(picture.Swap());
    // The swap is counted as soon as it is made; these frames give the match time to resolve and
    // score before the display is read.
    picture.app.RunFrames(240);
    EXPECT_EQ(GameMain::main->MoveCount(), before - 1);
    EXPECT_GT(GameMain::main->Score(), 0);
    // 1280 > 720 expects portrait for the first shape, and 720 > 1280 expects landscape for the
    // second.
    EXPECT_EQ(CPanelGameUI::Instance()->IsOrientationPortrait, s.height > s.width);
    const fs::path file = picture.Save(s.file);
    CheckHud(picture, file, 2);
  }
}

TEST(HudScreenshot, TheBoosterGuideWhileAHammerAims) {
  HudPicture picture(720, 1280);
  ASSERT_TRUE(picture.Open(2));
  InGameUIOrientationVariable& layout = *CPanelGameUI::Instance()->Layout();
  Booster* hammer = layout.boosterUI[0].Get();
  ASSERT_NE(hammer, nullptr);
  // Pressing selects the booster and brings up its guide; pressing the same button a second time,
  // further down, cancels it.
  hammer->GetComponent<engine::Button>()->Press();
  picture.app.RunFrames(20);
  InGameUIBoosterUsingGuide* guide = hammer->guide.Get();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->GetEntity().IsActiveInTree());
  EXPECT_FALSE(guide->textGuide->text.empty()) << "the hammer's guide text";
  EXPECT_TRUE(hammer->onSelect);
  const fs::path file = picture.Save("hud_booster_guide.png");
  // The band is the parent of the guide's text, so the parent's rectangle is the one measured.
  picture.ExpectDrawn(file, *guide->textGuide->GetEntity().Parent(), 8, "the guide's band");
  // Cancelling hides the guide and gives every button back.
  hammer->GetComponent<engine::Button>()->Press();
  picture.app.RunFrames(5);
  // The pointer taken before the cancel is used again here, so the test relies on the guide being
  // hidden and not destroyed.
  EXPECT_FALSE(guide->GetEntity().IsActiveInTree());
}

TEST(HudScreenshot, TheLiteTutorialShowsItsPage) {
  HudPicture picture(720, 1280);
  ASSERT_TRUE(picture.Open(2));
  // Calling an empty std::function throws, so the test first makes sure that the installation has
  // set this hook.
  ASSERT_TRUE(PlayHooks::Get().openLiteTutorial);
  PlayHooks::Get().openLiteTutorial(0);
  picture.app.RunFrames(40);
  auto* tutorial = dynamic_cast<PopupLiteTutorial*>(PopupManager::Instance().CurrentPopup.Get());
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->ObjTutorailGroups.size(), static_cast<std::size_t>(PopupLiteTutorial::PAGE_COUNT));
  // Index 0 was asked for, so the first group alone may be active.
  for (std::size_t i = 0; i < tutorial->ObjTutorailGroups.size(); ++i) {
    EXPECT_EQ(tutorial->ObjTutorailGroups[i]->IsActive(), i == 0) << i;
  }
  EXPECT_FALSE(tutorial->TextTutorialTitle->text.empty());
  EXPECT_FALSE(tutorial->TextTutorialDesc->text.empty());
  const fs::path file = picture.Save("lite_tutorial.png");
  picture.ExpectDrawn(file, *tutorial->ObjTutorailGroups[0], 12, "the tutorial page");
  // An index without a page changes nothing.
  const std::string title = tutorial->TextTutorialTitle->text;
  // The two nearest indexes outside the range: PAGE_COUNT is one past the last page and -1 is one
  // before the first.
  tutorial->SetData(PopupLiteTutorial::PAGE_COUNT);
  tutorial->SetData(-1);
  EXPECT_EQ(tutorial->TextTutorialTitle->text, title);
}

// Each page of the lesson opens on the level the shipped options give it (the last page on
// level 3, which always asks for it) after the start banner, showing that page only, with its
// own title and its picture drawn: one screenshot per page, to look at as the player sees it.
TEST(HudScreenshot, EachTutorialPageOpensOnItsShippedLevel) {
  ServerDataTable& table = ServerDataTable::Instance();
  // A copy of the array, taken before LoadTableSpecOption below can overwrite the table's own.
  const auto before = table.TutorialOpenLevel;
  // Restoring in a destructor also covers a fatal assertion, which returns from the middle of the
  // test.
  struct Restore {
    ServerDataTable& table;
    std::array<std::int32_t, 8> levels;
    ~Restore() { table.TutorialOpenLevel = levels; }
  } restore{table, before};
  table.LoadTableSpecOption();
  constexpr int LAST_PAGE = PopupLiteTutorial::PAGE_COUNT - 1;
  constexpr int LAST_PAGE_LEVEL = 3;
  std::vector<std::string> titles;
  for (int page = 0; page < PopupLiteTutorial::PAGE_COUNT; ++page) {
    SCOPED_TRACE(page);
    // The table is indexed by page. The last page is not looked up there and takes its fixed level
    // instead.
    const int level = page == LAST_PAGE ? LAST_PAGE_LEVEL : table.TutorialOpenLevel[static_cast<std::size_t>(page)];
    ASSERT_GT(level, 0) << "the shipped options name a level for every page but the last";
    if (page != LAST_PAGE) {
      EXPECT_NE(level, LAST_PAGE_LEVEL) << "level 3 would show two pages";
    }
    HudPicture picture(720, 1280);
    engine::App& app = picture.app;
    PopupManager& popups = PopupManager::Instance();
    // Open() is not used here, because it closes every popup it meets while waiting, and the
    // lesson would go with them. The start banner is left to close by itself.
    SceneGame::LoadLevel(level);
    ASSERT_TRUE(app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene() && GameMain::main.Get(); }, 600));
    ASSERT_TRUE(app.RunUntil([&popups] { return popups.CurrentPopupType == PopupType::PopupLiteTutorial; }, 1200))
        << "level " << level << " opens its page after the start banner";
    app.RunFrames(40);
    // The cast gives null if the current popup is of another class, which the next check catches
    // before the pages are read.
    auto* tutorial = dynamic_cast<PopupLiteTutorial*>(popups.CurrentPopup.Get());
    ASSERT_NE(tutorial, nullptr);
    for (int i = 0; i < PopupLiteTutorial::PAGE_COUNT; ++i) {
      EXPECT_EQ(tutorial->ObjTutorailGroups[static_cast<std::size_t>(i)]->IsActive(), i == page) << i;
    }
    const std::string title = tutorial->TextTutorialTitle->text;
    EXPECT_FALSE(title.empty());
    EXPECT_FALSE(tutorial->TextTutorialDesc->text.empty());
    // The list lives outside the loop, so each title is compared with those of all the pages
    // before it.
    EXPECT_EQ(std::find(titles.begin(), titles.end(), title), titles.end()) << "a title of its own: " << title;
    titles.push_back(title);
    // File names count from 1, so page 0 is saved as lite_tutorial_1.png.
    const fs::path file = picture.Save("lite_tutorial_" + std::to_string(page + 1) + ".png");
    picture.ExpectDrawn(file, *tutorial->ObjTutorailGroups[static_cast<std::size_t>(page)], 12, "the page's picture");
    popups.CloseAllPopup();
    app.RunFrames(5);
  }
}

// Where the first and the last draw of an entity's subtree fall in the frame's draw order; -1
// when nothing of it was drawn.
struct DrawSpan {
  int first = -1, last = -1;
};
// Entities are matched by their path in the draw record, so an entity's own draws and those of
// everything below it count together.
DrawSpan SpanOf(const std::vector<engine::DrawRecord>& draws, const engine::Entity& e) {
  const std::string path = e.GetTransform().Path();
  DrawSpan span;
  for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
    const std::string& at = draws[static_cast<std::size_t>(i)].tag.path;
    // rfind with position 0 is a prefix test. The added slash keeps a sibling whose name merely
    // begins the same, such as "Board" and "BoardFrame", out of the span.
    if (at != path && at.rfind(path + "/", 0) != 0) continue;
    // The first match is kept and the last one moves on: matches at draws 2, 3 and 5 give first 2
    // and last 5.
    if (span.first < 0) span.first = i;
    span.last = i;
  }
  return span;
}

// A jelly level that opens a lesson page after its banner (as a server's tutorial levels may
// ask; the shipped options open the jelly page there): once the lesson is answered and the jelly has been painted in, the level's popups are
// drawn over the background, the board and the display, as over any other level.
TEST(HudScreenshot, PopupsOverAJellyLevelAfterItsTutorialAreDrawnOnTop) {
  constexpr int LEVEL = 4;
  constexpr std::size_t LESSON_PAGE = 6;
  ServerDataTable& table = ServerDataTable::Instance();
  const auto tutorials = table.TutorialOpenLevel;
  table.TutorialOpenLevel[LESSON_PAGE] = LEVEL;
  // Declared before the picture, so it is destroyed after it: the table keeps the changed level
  // for as long as the app exists.
  struct Restore {
    ServerDataTable& table;
    std::array<std::int32_t, 8> levels;
    ~Restore() { table.TutorialOpenLevel = levels; }
  } restore{table, tutorials};

  HudPicture picture(720, 1280);
  engine::App& app = picture.app;
  PopupManager& popups = PopupManager::Instance();
  SceneGame::LoadLevel(LEVEL);
  ASSERT_TRUE(app.RunUntil([] { return !SceneControlManager::Instance().IsChangingScene() && GameMain::main.Get(); }, 600));
  ASSERT_TRUE(app.RunUntil([&popups] { return popups.CurrentPopupType == PopupType::PopupLiteTutorial; }, 1200))
      << "the lesson follows the start banner";
  app.RunFrames(40);
  auto* lesson = dynamic_cast<PopupLiteTutorial*>(popups.CurrentPopup.Get());
  ASSERT_NE(lesson, nullptr);
  // The lesson is answered through its own button, as a player would do it, instead of being
  // closed by the popup manager.
  lesson->GetTransform().Find("Frame/Button_OK")->GetEntity().GetComponent<engine::Button>()->Press();
  GameMain* gm = GameMain::main.Get();
  // Unlike the wait in Open(), this one closes nothing. It also covers the lesson's own closing,
  // since an open popup keeps the condition false.
  ASSERT_TRUE(app.RunUntil(
      [gm, &popups] {
        return !popups.IsOpenPopupNow() && !gm->isFirstBoardSetting && gm->isPlaying && gm->isTurnResultEnd &&
               gm->CanIWait();
      },
      1500));
  app.RunFrames(240);  // the jelly's first paint has landed everywhere

  const BoardManager* board = BoardManager::main.Get();
  ASSERT_NE(board, nullptr);
  for (const PopupType kind : {PopupType::PopupGameQuit, PopupType::PopupGameOver, PopupType::PopupGameRestart}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Popup* popup = popups.Open(kind, true);
    ASSERT_NE(popup, nullptr);
    app.RunFrames(60);
    // This is a reference to the app's log, so the spans are taken before more frames run.
    const std::vector<engine::DrawRecord>& draws = app.DrawLog();
    const DrawSpan shown = SpanOf(draws, popup->GetEntity());
    ASSERT_GE(shown.first, 0) << "the popup is drawn";
    // Later draws cover earlier ones. The popup lies on top when its first draw comes after the
    // last draw of the other subtree, so that the two do not interleave.
    EXPECT_GT(shown.first, SpanOf(draws, gm->UIGameBG->GetEntity()).last) << "over the background";
    EXPECT_GT(shown.first, SpanOf(draws, board->GetEntity()).last) << "over the board";
    EXPECT_GT(shown.first, SpanOf(draws, CPanelGameUI::Instance()->GetEntity()).last) << "over the display";
    popups.CloseAllPopup();
    app.RunFrames(5);
  }
}

// Party time places one start buff per reached step: none at step 0, two at step 2 (here the
// extra-move buff, which flies its move in).
TEST(HudScene, PartyTimeBuffsOnePerReachedStep) {
  for (const int steps : {0, 2}) {
    SCOPED_TRACE(steps);
    HudPicture picture(720, 1280);
    ASSERT_TRUE(picture.Open(2));
    // The manager holds the data through a base pointer. The cast gives null if another kind of
    // object is stored there.
    auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
    ASSERT_NE(registry, nullptr);
    UserLocalPartyTime* state = registry->GetData<UserLocalPartyTime>();
    ServerDataPartyTime* settings = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
    ASSERT_NE(state, nullptr);
    ASSERT_NE(settings, nullptr);
    // Set after the level has opened, so the buffs come from the direct call below and the move
    // count is read before they run.
    state->AchievementGoalCount = steps;
    // Buff 12 is the extra moves.
    for (int& buff : settings->RewardType) buff = 12;
    GameMain* gm = GameMain::main.Get();
    const int moves = gm->MoveCount();
    CPanelGameUI::Instance()->RunPartyEventBooster();
    // The added moves fly in before they count, so the check waits for the flights to end.
    picture.app.RunFrames(600);
    EXPECT_EQ(gm->MoveCount(), moves + steps);
    // The progress sits in the shared player data, so it is put back to 0 for the next round and
    // for later tests.
    state->AchievementGoalCount = 0;
  }
}

// At step 2 the shipped buffs place a line bomb (3) and a bomb (5) on the board, nothing more.
TEST(HudScene, PartyTimeAtStepTwoPlacesALineBombAndABomb) {
  HudPicture picture(720, 1280);
  ASSERT_TRUE(picture.Open(2));
  auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
  ASSERT_NE(registry, nullptr);
  UserLocalPartyTime* state = registry->GetData<UserLocalPartyTime>();
  ServerDataPartyTime* settings = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
  ASSERT_NE(settings, nullptr);
  // The shipped buffs, whatever an earlier test left.
  const ServerDataPartyTime shipped;
  std::copy(std::begin(shipped.RewardType), std::end(shipped.RewardType), std::begin(settings->RewardType));
  // The parentheses around the expected vector keep the commas of its list from being read as
  // macro arguments.
  ASSERT_EQ(std::vector<int>(std::begin(settings->RewardType), std::end(settings->RewardType)),
            (std::vector<int>{3, 5, 6}));
  // Walks the whole board at each call, passing over missing slots and slots without a chip.
  auto count = [](ChipType type) {
    int n = 0;
    const BoardManager* board = BoardManager::main.Get();
    for (int x = 0; x < BoardManager::width; ++x) {
      for (int y = 0; y < BoardManager::height; ++y) {
        const Slot* slot = board->GetSlot(x, y);
        const Chip* chip = slot != nullptr ? slot->GetChip() : nullptr;
        n += chip != nullptr && chip->chipType == type ? 1 : 0;
      }
    }
    return n;
  };
  // The level may already hold such chips, so the test compares counts before and after instead of
  // expecting fixed numbers.
  const int lines = count(ChipType::HBomb);
  const int bombs = count(ChipType::SimpleBomb);
  const int rainbows = count(ChipType::RainbowBomb);
  // Two reached steps use the first two rewards of {3, 5, 6}: one more line bomb and one more
  // bomb. The third reward is not reached, so the rainbow count must stay as it was.
  state->AchievementGoalCount = 2;
  CPanelGameUI::Instance()->RunPartyEventBooster();
  picture.app.RunFrames(600);
  EXPECT_EQ(count(ChipType::HBomb), lines + 1);
  EXPECT_EQ(count(ChipType::SimpleBomb), bombs + 1);
  EXPECT_EQ(count(ChipType::RainbowBomb), rainbows) << "step 3's buff waits for step 3";
  state->AchievementGoalCount = 0;
}

}  // namespace
}  // namespace game
