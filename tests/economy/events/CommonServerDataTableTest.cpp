/*
 * Checks the registry of event settings: which events it holds, how they are looked up, and how
 * table rows are handed to them. Season rows go by position, the first to Halloween and the second
 * to Saint Patrick's, while reward rows go by their type. Repeated loads differ too: a season
 * event without a new row keeps its old one, but reward lists are emptied first. The fake clock is
 * set before any load because the rows have no year and the windows take it from the current date.
 */
#include "economy/events/CommonServerDataTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/events/EventFixture.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;

// A settings class the registry never holds.
class ServerDataElsewhere final : public AbstractServerData {
 public:
  // It shares party time's key, so a null result from GetData shows that the lookup goes by class,
  // not by key.
  EventConstants::eEventKey KEY() const override { return Key::EVENTPARTYTIME; }
  bool IsEventTime(int, const engine::DateTime&) const override { return false; }
  bool IsUnLimit() const override { return false; }
  bool IsExistIcon() const override { return false; }
  bool IsSpecialOffer() const override { return false; }
  eServerType EventType() const override { return eServerType::PERSON; }
  void SetStartTime() override {}
  void SetEndTime() override {}
};

class CommonServerDataTableTest : public test_events::EventFixture {
 protected:
  void SetUp() override {
    EventFixture::SetUp();
    // From this date one window lies ahead in October and the other has been over since March;
    // both are still placed in 2025.
    SetNow(Utc(2025, 6, 1, 12));
  }
  // Takes only keys the registry holds, since GetDataKey gives null for others.
  AbstractServerData& Event(Key key) { return *table.GetDataKey(key); }
  static PacketDataSpecEventReward Reward(int id, int type) {
    PacketDataSpecEventReward row;
    row.id = id;
    row.event_type = type;
    row.table_type = 1;
    row.prob = 10;
    return row;
  }
  static std::vector<int> Ids(const AbstractServerData& event) {
    std::vector<int> ids;
    for (const PacketDataSpecEventReward& row : event.EventRewardRows()) ids.push_back(row.id);
    return ids;
  }

  CommonServerDataTable table;
};

TEST_F(CommonServerDataTableTest, TheRegistryHoldsTheThreeEventsOnceInKeyOrder) {
  // The table has filled itself when it was constructed, so this call is the second.
  table.Init();
  ASSERT_EQ(table.listSDatas.size(), 3u) << "a second Init adds nothing";
  EXPECT_EQ(table.listSDatas[0]->KEY(), Key::EVENTPARTYTIME);
  EXPECT_EQ(table.listSDatas[1]->KEY(), Key::HALLOWEEN);
  EXPECT_EQ(table.listSDatas[2]->KEY(), Key::SAINTPATRICK);
  EXPECT_EQ(table.GetData<ServerDataPartyTime>(), table.listSDatas[0].get());
  EXPECT_EQ(table.GetData<ServerDataSaint>(), table.listSDatas[2].get());
  // The lookup accepts derived classes and stops at the first match, so for the shared slot class
  // the Halloween entry wins over the later Saint Patrick's.
  EXPECT_EQ(table.GetData<ServerDataSlotEvent>(), table.listSDatas[1].get()) << "the first of a derived class";
  EXPECT_EQ(table.GetData<ServerDataElsewhere>(), nullptr);
  EXPECT_EQ(table.GetDataKey(static_cast<Key>(3)), nullptr);
  EXPECT_EQ(table.GetDataKey(static_cast<Key>(-1)), nullptr);
}

TEST_F(CommonServerDataTableTest, SeasonRowsReachTheEventsByPositionNotByIdOrType) {
  // The third row has Halloween's type and covers the clock's date, yet the first row stays in
  // place.
  table.LoadTableSpecSeasonEvent({Row(1, 1, 10, 25, 11, 1), Row(2, 2, 3, 10, 3, 24), Row(3, 1, 6, 1, 6, 30)});
  ASSERT_TRUE(Event(Key::HALLOWEEN).SpecEvent);
  ASSERT_TRUE(Event(Key::SAINTPATRICK).SpecEvent);
  EXPECT_EQ(Event(Key::HALLOWEEN).SpecEvent->id, 1);
  EXPECT_EQ(Event(Key::SAINTPATRICK).SpecEvent->id, 2);
  EXPECT_FALSE(Event(Key::EVENTPARTYTIME).SpecEvent) << "party time never takes a row, the third row no one";
  EXPECT_EQ(Event(Key::HALLOWEEN).StartTime, Utc(2025, 10, 25));
  EXPECT_EQ(Event(Key::HALLOWEEN).EndTime, Utc(2025, 11, 1));
  EXPECT_EQ(Event(Key::SAINTPATRICK).StartTime, Utc(2025, 3, 10));
  EXPECT_EQ(Event(Key::SAINTPATRICK).EndTime, Utc(2025, 3, 24));
}

TEST_F(CommonServerDataTableTest, AFirstRowWithSaintPatricksDatesGivesHalloweenThoseDates) {
  table.LoadTableSpecSeasonEvent({Row(2, 2, 3, 10, 3, 24)});
  ASSERT_TRUE(Event(Key::HALLOWEEN).SpecEvent);
  EXPECT_EQ(Event(Key::HALLOWEEN).SpecEvent->event_type, 2);
  EXPECT_EQ(Event(Key::HALLOWEEN).StartTime, Utc(2025, 3, 10));
  EXPECT_FALSE(Event(Key::SAINTPATRICK).SpecEvent);
}

TEST_F(CommonServerDataTableTest, ATableOfOneRowKeepsSaintPatricksEarlierRowAndWindow) {
  table.LoadTableSpecSeasonEvent({Row(1, 1, 10, 25, 11, 1), Row(2, 2, 3, 10, 3, 24)});
  // Row 7 replaces Halloween's row; with no second position, nothing touches Saint Patrick's.
  table.LoadTableSpecSeasonEvent({Row(7, 1, 10, 20, 11, 3)});
  EXPECT_EQ(Event(Key::HALLOWEEN).SpecEvent->id, 7);
  EXPECT_EQ(Event(Key::HALLOWEEN).EndTime, Utc(2025, 11, 3));
  ASSERT_TRUE(Event(Key::SAINTPATRICK).SpecEvent);
  EXPECT_EQ(Event(Key::SAINTPATRICK).SpecEvent->id, 2);
  EXPECT_EQ(Event(Key::SAINTPATRICK).StartTime, Utc(2025, 3, 10));
}

TEST_F(CommonServerDataTableTest, RewardRowsJoinTheEventOfTheirTypeInTableOrder) {
  for (const auto& event : table.listSDatas) {
    EXPECT_FALSE(event->SpecEventReward) << "absent before the first load";
    EXPECT_TRUE(event->EventRewardRows().empty()) << "and read as no rows";
  }
  // Types 0, 1 and 2 match the registry's order. Rows 3 and 5 are apart in the table and still
  // keep their order.
  const std::vector<PacketDataSpecEventReward> rows = {Reward(1, 0), Reward(2, 2),  Reward(3, 1), Reward(4, 3),
                                                       Reward(5, 1), Reward(6, -1), Reward(7, 2)};
  table.LoadTableSpecSeasonEventReward(rows);
  EXPECT_EQ(Ids(Event(Key::EVENTPARTYTIME)), (std::vector<int>{1}));
  EXPECT_EQ(Ids(Event(Key::HALLOWEEN)), (std::vector<int>{3, 5}));
  EXPECT_EQ(Ids(Event(Key::SAINTPATRICK)), (std::vector<int>{2, 7})) << "types 3 and -1 are dropped";

  table.LoadTableSpecSeasonEventReward(rows);
  EXPECT_EQ(Ids(Event(Key::HALLOWEEN)), (std::vector<int>{3, 5})) << "a second load starts from empty lists";

  table.LoadTableSpecSeasonEventReward({Reward(9, 1)});
  EXPECT_EQ(Ids(Event(Key::HALLOWEEN)), (std::vector<int>{9}));
  // An empty list differs from the absent one before the first load, though EventRewardRows
  // returns no rows for both.
  ASSERT_TRUE(Event(Key::SAINTPATRICK).SpecEventReward) << "emptied, not dropped";
  EXPECT_TRUE(Event(Key::SAINTPATRICK).SpecEventReward->empty());
}

TEST_F(CommonServerDataTableTest, CollectRowsAreAbsentUntilClearedAndThenAppended) {
  AbstractServerData& halloween = Event(Key::HALLOWEEN);
  EXPECT_FALSE(halloween.SpecColletData);
  EXPECT_TRUE(halloween.CollectRows().empty());
  halloween.ClearCollectData();
  ASSERT_TRUE(halloween.SpecColletData);
  PacketDataSpecCollect row;
  row.id = 4;
  halloween.Parse(row);
  // The same row twice gives two entries: Parse appends without looking at ids.
  halloween.Parse(row);
  EXPECT_EQ(halloween.CollectRows().size(), 2u);
  halloween.ClearCollectData();
  EXPECT_TRUE(halloween.CollectRows().empty());
}

}  // namespace
}  // namespace game
