/*
 * Checks what ControllerFirstLobby writes into the event states: whether a state is ready to tick,
 * whether its event is on, and which window it has. Each case sets the clock, the player level and
 * the rows or options first, then builds the controller or calls Refresh, and only then reads the
 * state from the registry. Player data and server tables are shared singletons, so SetUp swaps in
 * a registry of its own, and TearDown puts the old one back and empties the event tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/events/EventFixture.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;

// The shared registries on the test's own small event tables: Halloween from 20 October to
// 3 November, party time two hours on and one off from 1 June 2025, from level 5 on.
class LobbyEventControllersTest : public test_events::EventFixture {
 protected:
  void SetUp() override {
    EventFixture::SetUp();
    SetNow(Utc(2025, 6, 1, 12));
    player().CurrentLevelNo = 5;
    // The registry belongs to the shared player data, so the earlier one is kept for TearDown;
    // without that, later tests would go on with this test's states.
    savedRegistry = player().commonUserLocalData;
    registry = std::make_shared<CommonUserLocalData>();
    player().commonUserLocalData = registry;
    Options({{"PARTY_TIME_ONOFF", "1"}, {"PARTY_TIME_START_LEVEL", "4"}, {"PARTY_TIME_PROGRESS_TIME", "2"},
             {"PARTY_TIME_PROGRESS_COOL_TIME", "1"}, {"PARTY_TIME_PROGRESS_STARTDATETIME", "2025.06.01,00:00:00"}});
  }
  void TearDown() override {
    player().commonUserLocalData = savedRegistry;
    ServerDataTable::Instance().m_dicTableEvent.clear();
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent({});
    Options({{"PARTY_TIME_ONOFF", "0"}});
    EventFixture::TearDown();
  }
  static PlayerDataManager& player() { return PlayerDataManager::Instance(); }
  static void Options(const AbstractServerData::Options& options) {
    CommonServerDataTable::Instance().LoadTableSpecOption(options);
  }
  // The Halloween row as both tables hold it; absent leaves the season map without it.
  void Halloween(const std::string& open, bool inSeasonMap = true) {
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent({Row(1, 1, 10, 20, 11, 3, open)});
    auto& map = ServerDataTable::Instance().m_dicTableEvent;
    map.clear();
    if (inSeasonMap) {
      PacketDataSpecEvent row;
      row.id = 1;
      row.event_type = 1;
      row.open_yn = open;
      map[1] = row;
    }
  }
  UserEventTimeData& State(Key key) { return *dynamic_cast<UserEventTimeData*>(registry->GetDataKey(key)); }

  engine::Runtime rt;
  std::shared_ptr<PlayerTimedState> savedRegistry;
  std::shared_ptr<CommonUserLocalData> registry;
};

TEST_F(LobbyEventControllersTest, TheSlotEventIsReadyWhenItsRowIsOpenAndOnOnlyInsideItsWindow) {
  struct Case {
    const char* name;
    const char* open;
    bool inSeasonMap;
    engine::DateTime now;
    int level;
    bool ready, on;
  };
  // Ready follows the open flag alone: level 4 and dates outside the window leave it true. On also
  // needs the window and a level above 4. The window ends on 3 November at 00:00:00, so one second
  // later is already outside.
  const Case cases[] = {
      {"before the window", "y", true, Utc(2025, 10, 19, 23), 5, true, false},
      {"inside the window", "y", true, Utc(2025, 10, 25, 8), 5, true, true},
      {"inside at level 4", "y", true, Utc(2025, 10, 25, 8), 4, true, false},
      {"after the window", "y", true, Utc(2025, 11, 3, 0, 0, 1), 5, true, false},
      {"a capital Y is closed", "Y", true, Utc(2025, 10, 25, 8), 5, false, false},
      {"a closed row", "n", true, Utc(2025, 10, 25, 8), 5, false, false},
      {"absent from the season map", "y", false, Utc(2025, 10, 25, 8), 5, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(c.now);
    player().CurrentLevelNo = c.level;
    Halloween(c.open, c.inSeasonMap);
    // The state starts with the opposite flag, so a case passes only when the controller really
    // writes it.
    State(Key::HALLOWEEN).SetEventOn(!c.on);
    ControllerFirstLobby controller;
    EXPECT_EQ(State(Key::HALLOWEEN).IsReadyTimeTick(), c.ready);
    EXPECT_EQ(State(Key::HALLOWEEN).IsEventOn, c.on);
    EXPECT_EQ(State(Key::HALLOWEEN).StartTime(), Utc(2025, 10, 20));
    EXPECT_EQ(State(Key::HALLOWEEN).EndTime(), Utc(2025, 11, 3));
  }
}

TEST_F(LobbyEventControllersTest, PartyTimeRunsInItsHoursAboveItsStartLevelAndRestsInTheCoolDown) {
  struct Case {
    const char* name;
    engine::DateTime now;
    int level;
    bool on;
  };
  // Two hours on and one off make a cycle of three hours from midnight: 01:00 is in the running
  // part, 02:30 in the rest, and 03:10 is ten minutes into the second cycle.
  const Case cases[] = {
      {"running hours", Utc(2025, 6, 1, 1), 5, true},
      {"at the start level", Utc(2025, 6, 1, 1), 4, false},
      {"cool-down hour", Utc(2025, 6, 1, 2, 30), 5, false},
      {"next cycle", Utc(2025, 6, 1, 3, 10), 5, true},
  };
  ControllerFirstLobby controller;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetNow(c.now);
    player().CurrentLevelNo = c.level;
    // Only the start time is loaded again; the hours, the switch and start level 4 are still those
    // from SetUp, and the cases depend on them.
    Options({{"PARTY_TIME_PROGRESS_STARTDATETIME", "2025.06.01,00:00:00"}});
    controller.Refresh();
    EXPECT_TRUE(State(Key::EVENTPARTYTIME).IsReadyTimeTick());
    EXPECT_EQ(State(Key::EVENTPARTYTIME).IsEventOn, c.on);
  }
  Options({{"PARTY_TIME_ONOFF", "0"}});
  // Hour and level match the first case, which was on, so the switch alone makes the difference.
  SetNow(Utc(2025, 6, 1, 1));
  controller.Refresh();
  EXPECT_FALSE(State(Key::EVENTPARTYTIME).IsEventOn) << "switched off";
}

}  // namespace
}  // namespace game
