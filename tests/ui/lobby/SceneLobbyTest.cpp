#include "ui/lobby/SceneLobby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "data/server/GameDataLoadManager.h"
#include "economy/shop/OfferData.h"
#include "economy/shop/StartPackData.h"
#include "engine/render/Camera.h"
#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"
#include "engine/ui/UiImage.h"
#include "support/Screenshots.h"
#include "ui/Recorders.h"
#include "data/server/GlobalSetting.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ui/lobby/LobbyManager.h"
#include "play/GameMain.h"
#include "ui/framework/ScrollRectEx.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/LobbyFixture.h"
#include "ui/lobby/ScrollManager.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

using LobbyScene = LobbyFixture;

// The map's rows for the level limit, the current level's row opened at once and scrolled to
// the top of the view; a current level past the last row opens the last row.
TEST_F(LobbyScene, RowsForTheLevelLimitWithTheCurrentRowOpenAndScrolledTo) {
  struct Case {
    int maxLevel;
    int currentLevel;
    int rows;
    int openRow;
  };
  for (const Case& c : {Case{40, 1, 2, 0}, Case{200, 20, 10, 0}, Case{200, 21, 10, 1}, Case{200, 95, 10, 4},
                        Case{40, 45, 2, 1}, Case{10, 1, 0, -1}}) {
    SCOPED_TRACE("max " + std::to_string(c.maxLevel) + ", level " + std::to_string(c.currentLevel));
    ServerDataTable::MAX_LEVEL = c.maxLevel;
    Player().CurrentLevelNo = c.currentLevel;
    ASSERT_TRUE(ShowLobbyAgain());
    SceneLobby& lobby = Lobby();
    ASSERT_EQ(static_cast<int>(lobby.listObj.size()), c.rows);
    EXPECT_EQ(GameDataLoadManager::Instance().LobbyLoadedLevelBallCount, c.maxLevel);
    for (int i = 0; i < c.rows; ++i) {
      UIEpisodeItemList* row = Row(i);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->EpisodeNo, i + 1);
      EXPECT_EQ(row->tweenState, i == c.openRow ? EpisodeItemTweenState::Open : EpisodeItemTweenState::Close);
      EXPECT_EQ(row->listObjLevelBalls.size(), i == c.openRow ? 20u : 0u);
    }
    if (c.openRow >= 0 && c.rows == 10) {
      EXPECT_FLOAT_EQ(lobby.LevelBallScrollRect->content->AnchoredPosition().y, 150.0f * static_cast<float>(c.openRow))
          << "the open row's top stands at the top of the view";
    }
  }
}

// The balls of the row of levels 41 to 60 with the current level 43.
TEST_F(LobbyScene, BallStatesAroundTheCurrentLevel) {
  // Mid-June, outside every season event's window.
  app->FakeClock()->SetUnixSeconds(engine::DateTime::FromLocal(2026, 6, 15, 12, 0, 0, 0).UnixSeconds());
  ServerDataTable::MAX_LEVEL = 60;
  Player().CurrentLevelNo = 43;
  ASSERT_TRUE(ShowLobbyAgain());
  const engine::SpriteRef cleared = Row(2)->SpriteLevelBallCleared;
  struct Case {
    int level;
    bool clearedImage, current, disabled, rewardBox;
  };
  for (const Case& c : {Case{41, true, false, false, false}, Case{42, true, false, false, false},
                        Case{43, false, true, false, false}, Case{44, false, false, true, false},
                        Case{45, false, false, true, false}, Case{50, false, false, true, true},
                        Case{59, false, false, true, false}, Case{60, false, false, true, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    engine::Entity* ball = Ball(c.level);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<engine::UiImage>()->sprite == cleared, c.clearedImage);
    EXPECT_EQ(ChildShown(*ball, "Current"), c.current);
    EXPECT_EQ(ChildShown(*ball, "Disabled"), c.disabled);
    EXPECT_EQ(ChildShown(*ball, "RewardBox"), c.rewardBox);
    EXPECT_FALSE(ChildShown(*ball, "SeasonEvent")) << "no season event runs";
  }
  Player().AllLevelCleared = true;
  ASSERT_TRUE(ShowLobbyAgain());
  ASSERT_NE(Ball(50), nullptr);
  EXPECT_FALSE(ChildShown(*Ball(50), "RewardBox")) << "no reward box once every level is cleared";
}

// Inside the Christmas window the balls ahead on levels that are multiples of 5 but not of 10 show
// the season's picture; a clear that marked such a level brings the season's wheel to the lobby.
TEST_F(LobbyScene, SeasonPicturesOnTheBallsAheadAndTheWheelAfterAMarkedClear) {
  app->FakeClock()->SetUnixSeconds(engine::DateTime::FromLocal(2026, 12, 24, 12, 0, 0, 0).UnixSeconds());
  ServerDataTable::MAX_LEVEL = 40;
  Player().CurrentLevelNo = 6;
  ASSERT_TRUE(ShowLobbyAgain());
  for (const auto& [level, shown] : {std::pair{5, false}, std::pair{10, false}, std::pair{15, true}, std::pair{20, false},
                                    std::pair{25, false}}) {
    SCOPED_TRACE(level);
    engine::Entity* ball = Ball(level);
    if (level > 20) {
      EXPECT_EQ(ball, nullptr) << "the second row is closed";
      continue;
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ChildShown(*ball, "SeasonEvent"), shown);
    if (!shown) continue;
    auto* picture = ball->GetTransform().Find("SeasonEvent")->GetEntity().GetComponent<engine::UiImage>();
    ASSERT_NE(picture->sprite, nullptr);
    EXPECT_EQ(picture->sprite->name, "Christmas");
  }
  Player().CurrentLevelNo = 5;
  Player().isSeansonSpinEventLevelClear = true;
  ASSERT_TRUE(ShowLobbyAgain());
  EXPECT_TRUE(ChildShown(*Ball(5), "SeasonEvent"));
  EXPECT_FALSE(Player().isSeansonSpinEventLevelClear) << "read once";
  const bool queued = std::any_of(Popups().waitingPopups.begin(), Popups().waitingPopups.end(), [](const auto& w) {
    return w.Type == PopupType::PopupSeansonSpinEventChristmas;
  });
  EXPECT_TRUE(queued || TopPopup() == PopupType::PopupSeansonSpinEventChristmas);
  Popups().CloseAllPopup();
  Popups().waitingPopups.clear();
  app->RunFrames(30);
  fs::create_directories(::test::ScreenshotDir());
  ASSERT_TRUE(app->SaveScreenshot((::test::ScreenshotDir() / "lobby_season_balls.png").string()).Ok());
  EXPECT_GT(::test::DistinctColours(::test::ScreenshotDir() / "lobby_season_balls.png", 5).value_or(0), 80u);
}

TEST_F(LobbyScene, TheDailySpinButtonOpensTheWheel) {
  ASSERT_TRUE(ShowLobbyAgain());
  Popups().CloseAllPopup();
  Popups().waitingPopups.clear();
  const std::function<engine::Entity*(engine::Transform&)> find = [&](engine::Transform& t) -> engine::Entity* {
    if (t.GetEntity().Name() == "ButtonDailySpin") return &t.GetEntity();
    for (int i = 0; i < t.ChildCount(); ++i) {
      if (engine::Entity* e = find(*t.GetChild(i))) return e;
    }
    return nullptr;
  };
  engine::Entity* button = find(Lobby().GetTransform());
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsActiveInTree());
  Click(*button);
  EXPECT_EQ(TopPopup(), PopupType::PopupEventDailySpinReward);
}

// Locked rows and balls ignore presses; an open row closes and loses its balls when the 0.5 s
// close ends, and a press during the animation does nothing.
TEST_F(LobbyScene, LockedRowsAndBallsIgnorePressesAndRowsOpenAndClose) {
  Player().CurrentLevelNo = 20;
  ASSERT_TRUE(ShowLobbyAgain());
  UIEpisodeItemList* second = Row(1);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsLocked());
  second->OnPressButton(false);
  EXPECT_EQ(second->tweenState, EpisodeItemTweenState::Close);
  EXPECT_TRUE(second->listObjLevelBalls.empty());

  Player().CurrentLevelNo = 12;
  ASSERT_TRUE(ShowLobbyAgain());
  engine::Entity* ahead = Ball(13);
  ASSERT_NE(ahead, nullptr);
  ahead->GetComponent<UILevelBallButtonEvent>()->OnPressLevelBallButton();
  app->RunFrames(2);
  EXPECT_EQ(TopPopup(), PopupType::PopupNone) << "a level not reached yet opens nothing";
  Ball(5)->GetComponent<UILevelBallButtonEvent>()->OnPressLevelBallButton();
  app->RunFrames(2);
  EXPECT_EQ(TopPopup(), PopupType::PopupGameStart) << "a cleared level may be replayed";
  ASSERT_NE(MapData::main, nullptr);
  EXPECT_EQ(MapData::main->gid, 5);
  Popups().CloseAllPopup();

  UIEpisodeItemList* first = Row(0);
  first->OnPressButton(false);
  EXPECT_EQ(first->tweenState, EpisodeItemTweenState::Closing);
  first->OnPressButton(false);
  EXPECT_EQ(first->tweenState, EpisodeItemTweenState::Closing) << "a press while it closes is ignored";
  EXPECT_EQ(first->listObjLevelBalls.size(), 20u);
  app->RunFrames(40);  // 0.5 s and a little more at 60 frames a second
  EXPECT_EQ(first->tweenState, EpisodeItemTweenState::Close);
  EXPECT_TRUE(first->listObjLevelBalls.empty());
  EXPECT_FLOAT_EQ(first->RectPanel->SizeDelta().y, 150.0f);
  first->OnPressButton(false);
  EXPECT_EQ(first->tweenState, EpisodeItemTweenState::Opening);
  app->RunFrames(40);
  EXPECT_EQ(first->tweenState, EpisodeItemTweenState::Open);
  EXPECT_FLOAT_EQ(first->RectPanel->SizeDelta().y, UIEpisodeItemList::OPEN_HEIGHT);
}

// At most one entry popup, in its order and on its conditions, then the special offer after a
// fail streak of four when no popup is open.
TEST_F(LobbyScene, EntryPopupsInTheirOrderAndOnTheirConditions) {
  // A player of group "a" who never saw the new-lobby message, on a later run.
  Player().IsFirstAppInstall = false;
  Player().FirstNewLobbyPlayer(false);
  Player().adtest_type = "a";
  Player().SaveNewLobby();
  ASSERT_TRUE(ShowLobbyAgain());
  EXPECT_EQ(TopPopup(), PopupType::PopupNewLobbyMessage);
  EXPECT_EQ(Popups().listOpenedPopupObject.size(), 1u) << "only one entry popup";
  EXPECT_TRUE(Player().GetNewLobbyPopup());
  Popups().CurrentPopup->OnEventClose();
  app->RunFrames(2);
  EXPECT_EQ(TopPopup(), PopupType::PopupEventDailySpinReward) << "closing the message opens the daily spin";

  // The daily spin: the last receipt on an earlier day, the first lobby of the process, not the
  // first run after installation.
  struct Case {
    bool firstLobby, firstInstall, receivedToday;
    PopupType expected;
  };
  for (const Case& c : {Case{true, false, false, PopupType::PopupEventDailySpinReward},
                        Case{false, false, false, PopupType::PopupNone}, Case{true, false, true, PopupType::PopupNone},
                        Case{true, true, false, PopupType::PopupNone}}) {
    SCOPED_TRACE(std::to_string(c.firstLobby) + std::to_string(c.firstInstall) + std::to_string(c.receivedToday));
    if (c.receivedToday) Player().SetDailyBonusReceived();
    SceneLobby::firstLobby = c.firstLobby;
    // The lobby's scene choice reads the last login again: none stored is a first install.
    if (c.firstInstall) PlayerDataManager::Stores().Plain().SetText("LastLoginDateTime", "");
    ASSERT_TRUE(ShowLobbyAgain());
    EXPECT_EQ(TopPopup(), c.expected);
  }

  // The special offer after a fail streak, once the starter pack's window is over (opened with
  // the server's default length of none).
  ServerDataTable::Instance().SpecialOfferView = true;
  Player().GetData<StartPackData>()->FirstOpen();
  Player().IsFirstAppInstall = false;
  Player().lastPlayedLevel = 7;
  SceneLobby::firstLobby = false;
  Player().lastLevelStreakFailCount = 3;
  ASSERT_TRUE(ShowLobbyAgain());
  EXPECT_EQ(TopPopup(), PopupType::PopupNone) << "a streak of three brings no offer";
  Player().lastLevelStreakFailCount = 4;
  // Group "a" again, with the new-lobby message still to see: it is open when the offer's turn
  // comes.
  Player().FirstNewLobbyPlayer(false);
  Player().adtest_type = "a";
  Player().SaveNewLobby();
  Player().NewLobbyPopup(false);
  ASSERT_TRUE(ShowLobbyAgain());
  EXPECT_EQ(TopPopup(), PopupType::PopupNewLobbyMessage);
  EXPECT_TRUE(Popups().waitingPopups.empty()) << "no offer while a popup is open";
  SceneLobby::firstLobby = false;
  ASSERT_TRUE(ShowLobbyAgain());
  EXPECT_EQ(TopPopup(), PopupType::PopupSpecialOffer_2) << "the first offer below level 100 is the second one";
  const auto offer = std::dynamic_pointer_cast<OfferData>(Player().offerData);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->LevelOfferAppear, 7);
  ServerDataTable::Instance().SpecialOfferView = false;
}

// With blocks collected in the last level pending, no entry popup shows; the blocks are banked.
TEST_F(LobbyScene, PendingCollectedBlocksTakeThePlaceOfTheEntryPopups) {
  Player().IsFirstAppInstall = false;
  SceneLobby::firstLobby = true;
  const int before = Player().GetCollectCnt();
  Player()._getCollectCnt = 5;
  ASSERT_TRUE(ShowLobbyAgain());
  // The blocks are counted as their flight to the gauge starts.
  app->RunFrames(30);
  EXPECT_EQ(TopPopup(), PopupType::PopupNone);
  EXPECT_EQ(Player().GetCollectCnt(), before + 5);
  EXPECT_EQ(Player()._getCollectCnt, 0) << "banked once, not again at the next lobby";
}

// The back key (Escape on the desktop) in the lobby.
TEST_F(LobbyScene, BackKeyTableInTheLobby) {
  engine::ScriptedInput& input = *app->Input();
  input.Back();
  app->RunFrames(2);
  EXPECT_EQ(TopPopup(), PopupType::PopupAppQuitCrossPromotion) << "no popup open: the quit popup";
  input.Back();
  app->RunFrames(30);
  EXPECT_EQ(TopPopup(), PopupType::PopupNone) << "the back key closes the top popup";

  UIManager::Instance().ShowLoading();
  input.Back();
  app->RunFrames(2);
  EXPECT_EQ(TopPopup(), PopupType::PopupNone) << "ignored under the loading overlay";
  UIManager::Instance().HideLoading();

  Popups().Open(PopupType::PopupCommonInfo, true, {}, {}, {}, false, false, false, false, true);
  app->RunFrames(2);
  input.Back();
  app->RunFrames(30);
  EXPECT_EQ(TopPopup(), PopupType::PopupCommonInfo) << "a popup that disables the back key stays";
}

// Resume after 9:59 and 10:00 away, and after 30 hours: session events from ten minutes, the
// table reload from a day, in the lobby.
TEST_F(LobbyScene, ResumeStartsASessionAfterTenMinutesAndReloadsAfterADay) {
  auto sink = std::make_shared<RecordingAnalyticsSink>();
  AppEventManager::Instance().SetSink(sink);
  FirebaseHandler::Instance();
  app->RunFrames(70);  // the interface manager's start and the analytics start
  ASSERT_TRUE(UIManager::Instance().IsInit);
  // The option's default; the shipped table sets 30.
  ServerDataTable& tables = ServerDataTable::Instance();
  const int savedSessionMinutes = tables.SessionTimeMinute;
  tables.SessionTimeMinute = 10;
  auto away = [&](double seconds) {
    sink->events.clear();
    app->SetPaused(true);
    app->Step();
    EXPECT_TRUE(UIManager::Instance().IsAppPause);
    app->FakeClock()->AdvanceSeconds(seconds);
    app->SetPaused(false);
    app->Step();
    int sessions = 0;
    for (const std::string& name : sink->Names()) sessions += name == "PLAYER_SESSION_START_M" ? 1 : 0;
    return sessions;
  };
  EXPECT_EQ(away(9 * 60 + 59), 0);
  EXPECT_FALSE(UIManager::Instance().refreshLobby);
  EXPECT_EQ(away(10 * 60), 1);
  EXPECT_FALSE(UIManager::Instance().refreshLobby);
  EXPECT_EQ(away(30 * 3600), 1);
  EXPECT_TRUE(UIManager::Instance().refreshLobby) << "a day away in the lobby reloads the tables";

  // In a level being played: the session, but no reload.
  UIManager::Instance().refreshLobby = false;
  UILevelBallButtonEvent::StartLevel(1);
  ASSERT_TRUE(app->RunUntil([] { return Scenes().CurrentSceneType == SceneType::Game && !Scenes().IsChangingScene(); }, 600));
  EXPECT_EQ(away(30 * 3600), 1);
  EXPECT_FALSE(UIManager::Instance().refreshLobby);
  tables.SessionTimeMinute = savedSessionMinutes;
}

// The coin bar goes over and under the popups, except after the level editor.
TEST_F(LobbyScene, CoinBarLayer) {
  UIManager& ui = UIManager::Instance();
  engine::Camera* camera = ui.CoinCurrencyCamera.Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->depth, UIManager::COIN_BAR_DEPTH_UNDER_POPUPS) << "the lobby puts it under the popups";
  ui.SetCoinCurrencyMenuLayer(true);
  EXPECT_FLOAT_EQ(camera->depth, UIManager::COIN_BAR_DEPTH_OVER_POPUPS);
  ui.HideCoinCurrentMenuLayer();
  Scenes().OldSceneType = SceneType::MapTool;
  ui.SetCoinCurrencyMenuLayer(false);
  EXPECT_FALSE(camera->GetEntity().Parent()->IsActive()) << "after the level editor nothing changes";
  EXPECT_FLOAT_EQ(camera->depth, UIManager::COIN_BAR_DEPTH_OVER_POPUPS);
}

// The lobby records the version first installed once and never changes it.
TEST_F(LobbyScene, FirstInstalledVersionIsWrittenOnce) {
  engine::KeyValueStore& plain = PlayerDataManager::Stores().Plain();
  EXPECT_EQ(plain.GetText(LobbyManager::KEY_FIRST_INSTALLED_VERSION), GlobalSetting::ConfigData.AppVersion);
  plain.SetText(LobbyManager::KEY_FIRST_INSTALLED_VERSION, "0.9.0");
  ASSERT_TRUE(ShowLobbyAgain());
  app->RunFrames(2);
  EXPECT_EQ(plain.GetText(LobbyManager::KEY_FIRST_INSTALLED_VERSION), "0.9.0");
}

// The coin bar's add-coin button in the lobby switches the pager to the shop, closing a popup
// first, with no click sound.
TEST_F(LobbyScene, CoinButtonInTheLobbyShowsTheShopPanel) {
  Popups().Open(PopupType::PopupCommonInfo);
  app->RunFrames(2);
  engine::SoundFacility::Get().ClearAudioLog();
  UIManager::Instance().OnPopupShopCoin(nullptr);
  EXPECT_EQ(Lobby()._scrollManager->_minPanelNum, ScrollManager::PANEL_SHOP);
  EXPECT_FALSE(Popups().IsOpenPopupNow());
  EXPECT_TRUE(PlayedClips().empty());
  app->RunFrames(60);
  EXPECT_NEAR(Lobby()._scrollManager->_scrollPanel->AnchoredPosition().x, 0, 5) << "the strip glides to the shop";
}

// Swipes on the level list: mostly horizontal ones page the lobby, mostly vertical ones scroll
// the list.
TEST_F(LobbyScene, HorizontalSwipesPageAndVerticalSwipesScrollTheList) {
  ServerDataTable::MAX_LEVEL = 200;
  ASSERT_TRUE(ShowLobbyAgain());
  app->RunFrames(30);
  SceneLobby& lobby = Lobby();
  ScrollManager& pager = *lobby._scrollManager;
  engine::RectTransform& content = *lobby.LevelBallScrollRect->content;
  const float listY = content.AnchoredPosition().y;
  engine::ScriptedInput& input = *app->Input();
  input.Drag({360, 500}, {360, 800}, 12);
  app->RunFrames(20);
  EXPECT_GT(content.AnchoredPosition().y, listY + 100) << "the list scrolled";
  EXPECT_EQ(pager._minPanelNum, ScrollManager::PANEL_MAP);

  input.Drag({200, 600}, {600, 620}, 12);
  app->RunFrames(90);
  EXPECT_EQ(pager._minPanelNum, ScrollManager::PANEL_SHOP) << "the swipe moved the pager";
  EXPECT_NEAR(pager._scrollPanel->AnchoredPosition().x, 0, 5);
  EXPECT_FALSE(lobby.LevelBallScrollRect->routeToParent) << "the route ends with the drag";
}

// In a level: the back key first lets a selected booster go, then answers as the exit button
// (with or without the in-game display); the add-coin button opens a popup, never the lobby's
// shop panel.
TEST_F(LobbyScene, BackKeyAndCoinButtonInALevel) {
  UILevelBallButtonEvent::StartLevel(1);
  ASSERT_TRUE(app->RunUntil([] { return Scenes().CurrentSceneType == SceneType::Game && !Scenes().IsChangingScene(); }, 600));
  ASSERT_NE(GameMain::main.Get(), nullptr);
  app->RunFrames(5);
  Popups().CloseAllPopup();
  app->RunFrames(2);
  const std::string click(SoundSFX::ClipName(SFXIndex::ButtonClick));
  auto clicks = [&click] {
    int n = 0;
    for (const std::string& clip : PlayedClips()) n += clip == click ? 1 : 0;
    return n;
  };
  engine::ScriptedInput& input = *app->Input();
  if (CPanelGameUI* display = CPanelGameUI::Instance()) {
    display->isOpenBoosterItem = true;
    engine::SoundFacility::Get().ClearAudioLog();
    input.Back();
    app->RunFrames(2);
    EXPECT_FALSE(display->isOpenBoosterItem);
    EXPECT_EQ(clicks(), 0) << "only the selection lets go";
  }
  engine::SoundFacility::Get().ClearAudioLog();
  input.Back();
  app->RunFrames(2);
  EXPECT_EQ(clicks(), 1) << "the exit button's answer";
  app->RunUntil([] { return Popups().IsOpenPopupNow(); }, 120);
  EXPECT_EQ(TopPopup(), PopupType::PopupGameQuit) << "the exit button asks before leaving the level";
  Popups().CloseAllPopup();
  app->RunFrames(2);

  engine::SoundFacility::Get().ClearAudioLog();
  UIManager::Instance().OnPopupShopCoin(nullptr);
  EXPECT_EQ(clicks(), 1);
  app->RunUntil([] { return Popups().IsOpenPopupNow(); }, 1200);
  const PopupType shown = TopPopup();
  EXPECT_TRUE(shown == PopupType::PopupShopCoin || shown == PopupType::PopupConnectionLost)
      << "the shop, or the offline notice; got " << static_cast<int>(shown);
  EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Game);
}

TEST(UIManagerSprites, RewardSpritesAreLookedUpWithinTheirTables) {
  engine::Runtime rt;
  UIManager& ui = UIManager::Instance();
  ui.SpriteRewardItemType = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
  EXPECT_EQ(ui.GetServerRewardItemTypeSprite(ServerItemIndex::Coin), ui.SpriteRewardItemType[0]);
  EXPECT_EQ(ui.GetServerRewardItemTypeSprite(ServerItemIndex::None), nullptr);
  EXPECT_EQ(ui.GetServerRewardItemTypeSprite(ServerItemIndex::CouponPoint), nullptr);
  EXPECT_EQ(ui.GetServerRewardItemTypeSprite(-1), nullptr);
  EXPECT_EQ(UIManager::getSDKInt(), 0);
  EXPECT_EQ(UIManager::StoreURL, "https://play.google.com/store/apps/details?id=com.chipfall.game");
}

}  // namespace
}  // namespace game::test
