/*
 * Runs the booted lobby on a clock the tests move, and checks which event icons and popups appear
 * for a given date, player group, level and set of options. A test usually moves the clock, calls
 * Refresh so that table windows and event flags match the new time, then builds
 * ControllerLobbyIcon or ControllerLobbyAlertPoup and looks at the icon list or the popup queue.
 * Labels, state ticks and opening popups need app frames to move on. Player data, server tables
 * and the popup manager are shared singletons, so changes made there have to be undone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/events/ControllerLobbyIcon.h"
#include "economy/events/EventIcons.h"
#include "economy/events/IconPig.h"
#include "economy/events/LobbyIcons.h"
#include "data/player/QBTimer.h"
#include "services/ads/AdNetworkManager.h"
#include "economy/events/PopupDataHalloweenSlot.h"
#include "economy/events/PopupEventPartyTime.h"
#include "economy/shop/StartPackData.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ingame_ui/GameServices.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"
#include "ui/framework/PopupManager.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;

engine::DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0) { return engine::DateTime::FromLocal(y, mo, d, h, mi, 0, 0); }

// The game's lobby on the fake clock, with Halloween from 20 October to 3 November and Saint
// Patrick in March on the test's own rows, and a player of group "b" at level 5.
class LobbyEventIconsTest : public ::testing::Test {
 protected:
  LobbyEventIconsTest() {
    // The app is a member and so already built when this body runs; the test's clock goes in
    // before Boot, so the whole start sees 10 January 2025, outside both event windows.
    engine::WallClock::Install(&clock);
    SetNow(Utc(2025, 1, 10, 12));
    InstallGameServices();
    GameScenes::Register();
    app.Boot(GameScenes::SCENE_FIRST_LOAD);
    SceneControlManager& scenes = SceneControlManager::Instance();
    app.RunUntil([&scenes] { return scenes.CurrentSceneType == SceneType::Lobby && !scenes.IsChangingScene(); }, 600);
    app.RunFrames(2);
    // Popups raised during the start are closed and the waiting ones dropped, since Queued would
    // otherwise report them as a test's own result.
    Popups().CloseAllPopup();
    Popups().waitingPopups.clear();
    app.RunFrames(2);
    PlayerDataManager::Instance().adtest_type = "b";
    PlayerDataManager::Instance().CurrentLevelNo = 5;
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent(
        {Row(1, 10, 20, 11, 3), Row(2, 3, 10, 3, 24)});
    auto& map = ServerDataTable::Instance().m_dicTableEvent;
    map.clear();
    // The id doubles as the event type: 1 is Halloween and 2 Saint Patrick, matching the rows
    // loaded above.
    for (int id : {1, 2}) {
      PacketDataSpecEvent row;
      row.id = id;
      row.event_type = id;
      row.open_yn = "y";
      map[id] = row;
    }
  }
  ~LobbyEventIconsTest() override {
    ServerDataTable::Instance().m_dicTableEvent.clear();
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent({});
    PlayerDataManager::Instance().adtest_type = "a";
    Party("0", "1");
    // The clock is taken out while it still exists. The members go after this body, the app first
    // and the clock last, because the clock is declared before the app.
    engine::WallClock::Install(nullptr);
  }
  static AbstractPacketSeasonEvent Row(int id, int startMonth, int startDay, int endMonth, int endDay) {
    AbstractPacketSeasonEvent row;
    row.id = id;
    row.event_type = id;
    row.start_month = startMonth;
    row.start_day = startDay;
    row.end_month = endMonth;
    row.end_day = endDay;
    row.open_yn = "y";
    return row;
  }
  void SetNow(const engine::DateTime& t) { clock.Set(engine::TimePoint(std::chrono::milliseconds(t.UnixMillis()))); }
  // The table's windows follow the clock's year, so they are recomputed after each move.
  void Refresh() {
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent({Row(1, 10, 20, 11, 3), Row(2, 3, 10, 3, 24)});
    // Constructing the controller is enough: it carries the tables' windows into the event states.
    ControllerFirstLobby first;
  }
  // Party time from 1 January 2025 from level 5 on, two hours on and `coolHours` off.
  static void Party(const char* onOff, const char* coolHours) {
    CommonServerDataTable::Instance().LoadTableSpecOption(
        {{"PARTY_TIME_ONOFF", onOff}, {"PARTY_TIME_START_LEVEL", "4"}, {"PARTY_TIME_PROGRESS_TIME", "2"},
         {"PARTY_TIME_PROGRESS_COOL_TIME", coolHours}, {"PARTY_TIME_PROGRESS_STARTDATETIME", "2025.01.01,00:00:00"}});
  }
  UserLocalPartyTime& PartyState() { return *Registry().GetData<UserLocalPartyTime>(); }
  PopupManager& Popups() { return PopupManager::Instance(); }
  SceneLobby& Lobby() {
    return *dynamic_cast<SceneLobby*>(SceneControlManager::Instance().dicAllSceneClass.at(SceneType::Lobby).Get());
  }
  CommonUserLocalData& Registry() {
    return *dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
  }
  // A popup counts whether it is already the current one or still waits behind another, so callers
  // need not know how far the opening has got. Earlier popups count too, so clear both places
  // before expecting false.
  bool Queued(PopupType type) {
    if (Popups().CurrentPopupType == type) return true;
    for (const auto& w : Popups().waitingPopups) {
      if (w.Type == type) return true;
    }
    return false;
  }

  engine::FakeWallClock clock;
  engine::App app{::test::HeadlessGameConfig()};
};

TEST_F(LobbyEventIconsTest, TheRunningEventGetsAnIconWithItsTimeThatHidesWhenTheEventEnds) {
  // Two full days remain until the end on 3 November at 00:00, which gives the label 02d 00h
  // below.
  SetNow(Utc(2025, 11, 1, 0, 0));
  Refresh();
  ControllerLobbyIcon icons(Lobby().iconTargetRect.Get());
  ASSERT_EQ(icons.Items().size(), 1u) << "Halloween only; Saint Patrick is out of its window";
  EXPECT_TRUE(icons.HasItem(Key::HALLOWEEN));
  EXPECT_FALSE(icons.HasItem(Key::SAINTPATRICK));
  auto* icon = dynamic_cast<IconHalloween*>(icons.Items()[0].icon.Get());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(&icon->GetEntity().GetTransform().Parent()->GetEntity(), &Lobby().iconTargetRect->GetEntity());
  app.RunFrames(8);
  icons.Tick();
  EXPECT_TRUE(icon->GetEntity().IsActiveInTree());
  EXPECT_EQ(icon->textRemainTime->text, "02d 00h");
  EXPECT_TRUE(icon->objLimit->IsActive());
  icons.Add(Key::HALLOWEEN);
  EXPECT_EQ(icons.Items().size(), 1u) << "one icon per event";
  std::filesystem::create_directories(::test::ScreenshotDir());
  app.RunFrames(2);
  EXPECT_TRUE(app.SaveScreenshot((::test::ScreenshotDir() / "event_lobby_icons.png").string()).Ok());

  // The tap queues the machine, marked as reached from the icon.
  icon->GetEntity().GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_TRUE(Queued(PopupType::PopupSlotGame));
  std::shared_ptr<IPopupData> data;
  // The way the machine was reached travels in the popup data of its waiting entry. If the machine
  // has already become the current popup there is no entry to read, and the test accepts that
  // without looking at the data.
  for (const auto& w : Popups().waitingPopups) {
    if (w.Type == PopupType::PopupSlotGame) data = w.PopupData;
  }
  if (!data && Popups().CurrentPopupType == PopupType::PopupSlotGame) SUCCEED();
  else {
    auto* slot = dynamic_cast<PopupDataHalloweenSlot*>(data.get());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->eHalloweenSlotAccessed, AppEventManager::eHalloweenSlotAccessed::ICON);
  }
  Popups().CloseAllPopup();
  Popups().waitingPopups.clear();

  // Past the end the state's tick turns the event off within 0.1 s and the next icon tick hides it.
  SetNow(Utc(2025, 11, 3, 0, 0));
  clock.Advance(std::chrono::milliseconds(50));
  app.RunFrames(12);
  icons.Tick();
  EXPECT_FALSE(Registry().GetDataKey(Key::HALLOWEEN)->IsEventOn);
  EXPECT_FALSE(icon->GetEntity().IsActiveInTree());
  icons.Destroy();
  EXPECT_TRUE(icons.Items().empty());
}

TEST_F(LobbyEventIconsTest, GroupAPlayersSeeNoEventIcons) {
  SetNow(Utc(2025, 10, 25, 8));
  Refresh();
  // Date and table rows would give a Halloween icon, as in the test above. The group is changed
  // before the controller is built, since that is when the icons are made.
  PlayerDataManager::Instance().adtest_type = "a";
  ControllerLobbyIcon icons(Lobby().iconTargetRect.Get());
  EXPECT_TRUE(icons.Items().empty());
}

TEST_F(LobbyEventIconsTest, TheLobbyQueuesTheMachineOnlyWhileItsFreeSpinWaits) {
  SetNow(Utc(2025, 10, 25, 8));
  Refresh();
  auto* halloween = dynamic_cast<UserLocalSlotEventTime*>(Registry().GetDataKey(Key::HALLOWEEN));
  ASSERT_NE(halloween, nullptr);
  // The used spin is tested first. In the other order the queued machine would still be there when
  // the used spin is checked, as nothing closes popups in between.
  halloween->UpdateFreeSpin(false);
  // The temporary lives for this statement only; its constructor does the queueing.
  ControllerLobbyAlertPoup{};
  EXPECT_FALSE(Queued(PopupType::PopupSlotGame)) << "the free spin is used";
  halloween->UpdateFreeSpin(true);
  ControllerLobbyAlertPoup{};
  EXPECT_TRUE(Queued(PopupType::PopupSlotGame));
  EXPECT_FALSE(Queued(PopupType::PopupSaintPatrick)) << "out of its window";
}

TEST_F(LobbyEventIconsTest, AfterAClearTheMachineComesOnEveryTenthLevel) {
  SetNow(Utc(2025, 10, 25, 8));
  Refresh();
  SceneControlManager& scenes = SceneControlManager::Instance();
  // Only the scene type is set, as no level is really played; the lobby stays loaded, and the
  // value goes back at the end.
  scenes.CurrentSceneType = SceneType::Game;
  for (const auto& [level, due] : {std::pair{30, true}, std::pair{31, false}}) {
    SCOPED_TRACE(level);
    PlayerDataManager::Instance().CurrentLevelNo = level;
    ControllerLobbyAlertPoup{};
    EXPECT_EQ(Queued(PopupType::PopupSlotGame), due);
    // Without this clearing the machine queued at level 30 would still be found at level 31, where
    // none is due.
    Popups().CloseAllPopup();
    Popups().waitingPopups.clear();
    app.RunFrames(2);
  }
  scenes.CurrentSceneType = SceneType::Lobby;
}

TEST_F(LobbyEventIconsTest, ThePigOpensThePiggyBankAndAnEndedAdFreePeriodBringsTheBannerBack) {
  engine::Entity& holder = engine::Entity::Create("Icons", &Lobby().iconTargetRect->GetEntity().GetTransform(), true);
  IconPig& pig = holder.AddComponent<IconPig>();
  pig.OnActivePopup();
  EXPECT_TRUE(Queued(PopupType::PopupPiggyBank));
  Popups().CloseAllPopup();
  app.RunFrames(2);

  engine::Entity& ad = engine::Entity::Create("IconAdFreePack", &holder.GetTransform(), true);
  // The icon stays inactive until its texts and timer are wired, so that it is first enabled with
  // every reference in place.
  ad.SetActive(false);
  IconAdFreePack& adFree = ad.AddComponent<IconAdFreePack>();
  adFree._adText[0] = &engine::Entity::Create("Offer", &ad.GetTransform(), true);
  adFree._adText[1] = &engine::Entity::Create("Running", &ad.GetTransform(), true);
  adFree._adText[1]->SetActive(false);
  adFree._txtAdRemainTimer = &engine::Entity::Create("Timer", &ad.GetTransform(), true).AddComponent<engine::Text>();
  // 3600 seconds give the label 01:00:00. The timer is saved before SetNoAds, so the lobby finds a
  // running period and NoAds becomes true.
  QBTimer::Instance().SaveSecondTime(QBTimer::SLOT_NO_ADS_PACK, 3600);
  Lobby().SetNoAds();
  ASSERT_TRUE(AdNetworkManager::Instance().NoAds);
  ad.SetActive(true);
  app.RunFrames(2);
  EXPECT_TRUE(adFree._adText[1]->IsActive());
  EXPECT_FALSE(adFree._adText[0]->IsActive());
  EXPECT_EQ(adFree._txtAdRemainTimer->text, "01:00:00");
  EXPECT_TRUE(AdNetworkManager::Instance().NoAds) << "the period still runs";

  // Two hours on a period of one hour leave it clearly over: the icon goes back to the offer text,
  // and NoAds is cleared without the test calling the lobby again.
  clock.Advance(std::chrono::hours(2));
  app.RunFrames(2);
  EXPECT_TRUE(adFree._adText[0]->IsActive());
  EXPECT_FALSE(adFree._adText[1]->IsActive());
  EXPECT_FALSE(AdNetworkManager::Instance().NoAds);
  engine::Object::Destroy(&holder);
  app.RunFrames(1);
}

TEST_F(LobbyEventIconsTest, ThePartyAlertComesOnceARunAndMarksTheStepsReached) {
  // Party time began on 1 January at 00:00 with two hours on and one off. By 10 January 01:00, 217
  // hours have passed, that is 72 cycles of three hours and one hour more, so the party runs and
  // has one hour left.
  SetNow(Utc(2025, 1, 10, 1));
  Party("1", "1");
  Refresh();
  // The flag is what allows the alert; building the controller uses it up, as the check below
  // shows.
  PartyState().IsViewAlert = true;
  PartyState().SetAchievementGoalCount(2);
  ControllerLobbyAlertPoup{};
  ASSERT_TRUE(Queued(PopupType::PopupEventPartInfo));
  EXPECT_FALSE(PartyState().IsViewAlert);
  app.RunFrames(40);
  auto* alert = dynamic_cast<PopupEventPartyTimeAlert*>(Popups().CurrentPopup.Get());
  ASSERT_NE(alert, nullptr) << "the alert's own template";
  EXPECT_FLOAT_EQ(alert->slider->Value(), 2);
  ASSERT_EQ(alert->listItems.size(), 3u);
  // With two steps reached, marks 1 and 2 are open, mark 3 is closed, and only mark 2, the latest,
  // has its animation enabled.
  for (const auto& item : alert->listItems) {
    SCOPED_TRACE(item.stepId);
    EXPECT_EQ(item.objOpen->IsActive(), item.stepId <= 2);
    EXPECT_EQ(item.objClose->IsActive(), item.stepId > 2);
    EXPECT_EQ(item.aniOpen->IsEnabled(), item.stepId == 2);
  }
  EXPECT_TRUE(alert->IsCountingDown());
  EXPECT_TRUE(alert->objTimeLimit->IsActive());
  app.RunFrames(70);
  EXPECT_NE(alert->txtLeftTime->text.find(" : 00d 01h"), std::string::npos) << alert->txtLeftTime->text;
  std::filesystem::create_directories(::test::ScreenshotDir());
  EXPECT_TRUE(app.SaveScreenshot((::test::ScreenshotDir() / "event_party_alert.png").string()).Ok());
  // The open alert has to go first, or the last check would find it instead of the second
  // controller's answer.
  Popups().CloseAllPopup();
  Popups().waitingPopups.clear();
  app.RunFrames(2);
  ControllerLobbyAlertPoup{};
  EXPECT_FALSE(Queued(PopupType::PopupEventPartInfo)) << "once a run";
}

TEST_F(LobbyEventIconsTest, AnUnlimitedPartyShowsNoTimeAndCountsNothing) {
  SetNow(Utc(2025, 1, 10, 1));
  // Zero cool-down hours mean that the runs follow each other without a rest, so there is no end
  // to count down to.
  Party("1", "0");
  Refresh();
  Popups().Open(PopupType::PopupEventPartInfo);
  app.RunFrames(40);
  auto* alert = dynamic_cast<PopupEventPartyTimeAlert*>(Popups().CurrentPopup.Get());
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->isUnLimit);
  EXPECT_FALSE(alert->objTimeLimit->IsActive());
  EXPECT_FALSE(alert->IsCountingDown());
  EXPECT_EQ(alert->txtLeftTime->text, "");
}

// The icon strip stands over the level list, never over it: whatever the list shows, no icon
// covers a level ball. Each lobby icon opens its own popup; the collect display opens the collect
// event's start popup.
TEST_F(LobbyEventIconsTest, TheLobbyIconsStandAboveTheLevelListAndOpenTheirPopups) {
  SetNow(Utc(2025, 11, 1, 0, 0));
  Refresh();
  ControllerLobbyIcon icons(Lobby().iconTargetRect.Get());
  ServerDataTable::Instance().BLOCK_COLLECT_ONOFF = 1;
  auto pack = PlayerDataManager::Instance().GetData<StartPackData>();
  ASSERT_NE(pack, nullptr);
  ServerDataTable::Instance().StarterPackDurationTime = 120;
  pack->IsBuy = 0;
  pack->FirstOpen();
  app.RunFrames(10);
  icons.Tick();
  UIIconStarterPack* starter = Lobby().iconStartPack.Get();
  ASSERT_NE(starter, nullptr);
  EXPECT_TRUE(starter->GetEntity().IsActiveInTree()) << "the pack is on offer";
  EXPECT_EQ(starter->txtremainTime->text.size(), 8u) << starter->txtremainTime->text;

  // Corner 0 lies on the bottom edge and corner 1 on the top edge, so an icon is clear of the list
  // when its corner 0 is not below the list's corner 1.
  engine::Vec3 list[4];
  Lobby().RTLevelBallScrollPanel->GetWorldCorners(list);
  engine::Transform& strip = Lobby().iconTargetRect->GetEntity().GetTransform();
  int shown = 0;
  for (int i = 0; i < strip.ChildCount(); ++i) {
    engine::Entity& icon = strip.GetChild(i)->GetEntity();
    if (!icon.IsActiveInTree()) continue;
    // Hidden children are skipped, so this count makes sure that the loop has compared something.
    ++shown;
    engine::Vec3 corners[4];
    icon.GetRectTransform()->GetWorldCorners(corners);
    EXPECT_GE(corners[0].y, list[1].y) << icon.Name() << " reaches down into the level list";
  }
  EXPECT_GE(shown, 4) << "starter pack, pig, ad-free pack and the Halloween icon";
  engine::Vec3 collect[4];
  Lobby()._collectUi->GetRectTransform()->GetWorldCorners(collect);
  engine::Vec3 first[4];
  strip.GetChild(0)->GetEntity().GetRectTransform()->GetWorldCorners(first);
  EXPECT_GE(collect[0].y, first[1].y) << "the strip stands under the collect display";

  // The routine hides a bought pack.
  pack->IsBuy = 1;
  app.RunFrames(10);
  EXPECT_FALSE(starter->GetEntity().IsActiveInTree());
  pack->IsBuy = 0;

  // The sale icon shows while the live-ops sale is switched on and in its window.
  engine::Entity& sale = strip.GetChild(1)->GetEntity();
  ServerDataTable& options = ServerDataTable::Instance();
  const std::string start = options.LIVE_OPS_PROGRESS_STARTDATETIME;
  const std::string end = options.LIVE_OPS_PROGRESS_ENDDATETIME;
  struct SaleCase {
    int onOff;
    const char* from;
    const char* to;
    bool shown;
  };
  // The clock stands at 1 November 00:00. The first window holds it; the second case has the same
  // window but the switch off, and the third window opens a day later.
  for (const SaleCase& c : {SaleCase{1, "2025-10-30 00:00:00", "2025-11-05 00:00:00", true},
                            SaleCase{0, "2025-10-30 00:00:00", "2025-11-05 00:00:00", false},
                            SaleCase{1, "2025-11-02 00:00:00", "2025-11-05 00:00:00", false}}) {
    SCOPED_TRACE(testing::Message() << c.onOff << " " << c.from);
    options.LIVE_OPS_ONOFF = c.onOff;
    options.LIVE_OPS_PROGRESS_STARTDATETIME = c.from;
    options.LIVE_OPS_PROGRESS_ENDDATETIME = c.to;
    app.RunFrames(2);
    EXPECT_EQ(sale.IsActive(), c.shown);
  }
  options.LIVE_OPS_ONOFF = 0;
  options.LIVE_OPS_PROGRESS_STARTDATETIME = start;
  options.LIVE_OPS_PROGRESS_ENDDATETIME = end;

  // The pig shows its coins; the lobby knows it.
  ASSERT_NE(Lobby().iconPig.Get(), nullptr);
  PlayerDataManager::Instance()._pigCoin = 300;
  Lobby().iconPig->SetCoin();
  EXPECT_TRUE(Lobby().iconPig->_goPig[1]->IsActive());
  EXPECT_EQ(Lobby().iconPig->_currentCoin->text, "300");
  PlayerDataManager::Instance()._pigCoin = 0;

  // The ad-free and sale icons are reached by their place in the strip, 3 and 1, so moving
  // children in the lobby's strip means changing these numbers.
  const std::pair<engine::Entity*, PopupType> taps[] = {
      {&starter->GetEntity(), PopupType::PopupStarterPack},
      {&Lobby().iconPig->GetEntity(), PopupType::PopupPiggyBank},
      {&Lobby().iconTargetRect->GetEntity().GetTransform().GetChild(3)->GetEntity(), PopupType::PopupAdFreePack},
      {&Lobby().iconTargetRect->GetEntity().GetTransform().GetChild(1)->GetEntity(), PopupType::PopupSaleEvent},
      {Lobby()._collectUi.Get(), PopupType::PopupBlockCollectStart},
  };
  for (const auto& [entity, type] : taps) {
    SCOPED_TRACE(entity->Name());
    // Invoking the click directly needs no visible button, which matters for the sale icon, hidden
    // since the last sale case.
    entity->GetComponent<engine::Button>()->onClick.Invoke();
    // Stricter than Queued: the popup must be current at once. An earlier popup could stand in its
    // way, hence the clearing and the two frames after each tap.
    EXPECT_EQ(Popups().CurrentPopupType, type);
    Popups().CloseAllPopup();
    Popups().waitingPopups.clear();
    app.RunFrames(2);
  }
  ServerDataTable::Instance().BLOCK_COLLECT_ONOFF = 0;
  ServerDataTable::Instance().StarterPackDurationTime = 0;
  // The opening time is kept in the store as well as in the pack, and both are cleared so that a
  // later test does not find a running offer.
  PlayerDataManager::Stores().Plain().Remove(StartPackData::OPEN_STARTPACK_UTCTIME);
  pack->OpenTime.clear();
  icons.Destroy();
}

}  // namespace
}  // namespace game
