/*
 * Checks the registry of saved event states: it makes and loads three of them, finds them by class
 * or key, and passes a tick on only to states marked ready. Constructing the registry already
 * writes records to the store, so the clock is set first.
 */
#include "economy/events/CommonUserLocalData.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/events/EventFixture.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;

// A state class the registry never holds.
class UserLocalElsewhere final : public AbstractUserEventLocalData {
 public:
  // Has Halloween's key, so the null from GetData below shows a lookup by class.
  EventConstants::eEventKey KEY() const override { return Key::HALLOWEEN; }
  void Load() override {}
  void Clear() override {}
  std::string GetRemainTimeToString() const override { return ""; }
};

class CommonUserLocalDataTest : public test_events::EventFixture {};

TEST_F(CommonUserLocalDataTest, TheRegistryLoadsTheThreeStatesAsItMakesThem) {
  SetNow(Utc(2025, 10, 28, 10));
  CommonUserLocalData registry;
  ASSERT_EQ(registry.listSDatas.size(), 3u);
  EXPECT_EQ(registry.listSDatas[0].get(), registry.GetData<UserLocalPartyTime>());
  EXPECT_EQ(registry.listSDatas[1].get(), registry.GetData<UserLocalHalloweenTime>());
  EXPECT_EQ(registry.listSDatas[2].get(), registry.GetData<UserLocalSaintTime>());
  EXPECT_EQ(registry.GetDataKey(Key::SAINTPATRICK), registry.listSDatas[2].get());
  EXPECT_EQ(registry.GetDataKey(static_cast<Key>(3)), nullptr);
  EXPECT_EQ(registry.GetData<UserLocalElsewhere>(), nullptr);
  for (const char* key : {"partyTime", "halloweenTime", "saintTime"}) {
    EXPECT_FALSE(Saved(key).empty()) << key << " is written back while the state is made";
  }
}

TEST_F(CommonUserLocalDataTest, ATickReachesOnlyTheStatesTheLobbyHasPrepared) {
  // One month past the window set below, so a tick would switch off any state it reached;
  // readiness alone decides.
  SetNow(Utc(2025, 12, 1));
  CommonUserLocalData registry;
  for (const auto& state : registry.listSDatas) {
    state->SetEventOn(true);
    // The window and ready flag belong to a separate interface, reached from the list's base type
    // by a cast.
    auto* time = dynamic_cast<ITimeData*>(state.get());
    ASSERT_NE(time, nullptr);
    time->SetStartTime(Utc(2025, 10, 25));
    time->SetEndTime(Utc(2025, 11, 1));
  }
  dynamic_cast<ITimeData*>(registry.GetDataKey(Key::HALLOWEEN))->SetReady(true);
  registry.Tick();
  EXPECT_TRUE(registry.GetDataKey(Key::EVENTPARTYTIME)->IsEventOn) << "an unready state never switches itself off";
  EXPECT_FALSE(registry.GetDataKey(Key::HALLOWEEN)->IsEventOn) << "its window has passed";
  EXPECT_TRUE(registry.GetDataKey(Key::SAINTPATRICK)->IsEventOn);
}

}  // namespace
}  // namespace game
