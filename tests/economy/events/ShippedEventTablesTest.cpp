#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataHooks.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "engine/app/App.h"
#include "engine/storage/DataFolder.h"
#include "ingame_ui/GameServices.h"
#include "support/HeadlessApp.h"
#include "support/TempDir.h"
#include "ui/framework/PopupManager.h"
#include "ui/scenes/GameBoot.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;

// The game as installed, starting with no downloaded tables: the player data's start reads the
// shipped copies, and the events take their rows from there.
TEST(ShippedEventTables, AtStartBothSlotEventsGetTheirSeasonRowsAndBothRewardTables) {
  ::test::TempDir dir;
  LocalDataManager::SetDataFolder(*engine::DataFolder::At(dir.Path()));
  engine::App app(::test::HeadlessGameConfig());
  app.FakeClock()->SetUnixSeconds(1'748'736'000);  // 2025-06-01 UTC
  InstallGameServices();
  PlayerDataManager& player = PlayerDataManager::Instance();
  app.Step();

  EXPECT_NE(dynamic_cast<CommonUserLocalData*>(player.commonUserLocalData.get()), nullptr)
      << "the start step makes the event-state registry";
  CommonServerDataTable& events = CommonServerDataTable::Instance();
  const AbstractServerData* halloween = events.GetDataKey(Key::HALLOWEEN);
  const AbstractServerData* saint = events.GetDataKey(Key::SAINTPATRICK);
  ASSERT_TRUE(halloween->SpecEvent);
  ASSERT_TRUE(saint->SpecEvent);
  EXPECT_EQ(halloween->SpecEvent->event_type, 1);
  EXPECT_GE(halloween->SpecEvent->start_month, 10);
  EXPECT_LE(halloween->SpecEvent->end_month, 11);
  EXPECT_LT(halloween->StartTime, halloween->EndTime);
  EXPECT_EQ(halloween->StartTime.Year(), 2025);
  EXPECT_EQ(saint->SpecEvent->event_type, 2);
  EXPECT_EQ(saint->SpecEvent->start_month, 3);
  EXPECT_EQ(saint->SpecEvent->end_month, 3);
  EXPECT_LE(saint->SpecEvent->start_day, 17);
  EXPECT_GT(saint->SpecEvent->end_day, 17) << "the window holds the 17th";
  EXPECT_EQ(saint->SpecEvent->open_yn, "y");

  // Items the slot machine can show and grant.
  const std::set<int> slotItems = {1, 7, 8, 16, 17, 18, 19, 20, 21};
  for (const AbstractServerData* event : {halloween, saint}) {
    std::set<int> tables;
    for (const PacketDataSpecEventReward& row : event->EventRewardRows()) {
      EXPECT_EQ(row.event_type, static_cast<int>(event->KEY()));
      EXPECT_TRUE(slotItems.contains(row.item_index)) << "row " << row.id << " item " << row.item_index;
      EXPECT_GT(row.item_amount, 0) << "row " << row.id;
      if (row.prob > 0) tables.insert(row.table_type);
    }
    EXPECT_EQ(tables, (std::set<int>{1, 2})) << event->IconName() << ": a free-spin and a paid-spin table";
  }

  player.commonUserLocalData.reset();
  PlayerDataHooks::Get().Clear();
  ServerDataHooks::Get().Clear();
  LocalDataManager::SetDataFolder(std::nullopt);
}

// Lobby and level tests run on the clock a headless app installs; it must lie outside every
// shipped event window, or a machine's alert would open over them on some dates. A player far
// enough for the machines, with both free spins ready, gets no machine and no event on that clock.
TEST(ShippedEventTables, TheTestsOwnClockLiesOutsideEveryShippedWindow) {
  engine::App app(::test::HeadlessGameConfig());
  ASSERT_NE(app.FakeClock(), nullptr);
  test::BootToLobby(app);
  PopupManager& popups = PopupManager::Instance();
  popups.CloseAllPopup();
  popups.waitingPopups.clear();
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.CurrentLevelNo = 30;
  auto* registry = dynamic_cast<CommonUserLocalData*>(player.commonUserLocalData.get());
  ASSERT_NE(registry, nullptr);
  for (Key key : {Key::HALLOWEEN, Key::SAINTPATRICK}) {
    auto* state = dynamic_cast<UserLocalSlotEventTime*>(registry->GetDataKey(key));
    ASSERT_NE(state, nullptr);
    state->UpdateFreeSpin(true);
  }
  ControllerFirstLobby first;
  ControllerLobbyAlertPoup alerts;
  for (Key key : {Key::HALLOWEEN, Key::SAINTPATRICK}) {
    EXPECT_FALSE(CommonServerDataTable::Instance().GetDataKey(key)->IsEventTime()) << static_cast<int>(key);
    EXPECT_FALSE(registry->GetDataKey(key)->IsEventOn) << static_cast<int>(key);
  }
  EXPECT_EQ(popups.CurrentPopupType, PopupType::PopupNone);
  EXPECT_TRUE(popups.waitingPopups.empty());
  player.CurrentLevelNo = 1;
  test::ClearGameState();
}

}  // namespace
}  // namespace game
