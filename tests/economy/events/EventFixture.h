#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "data/player/PlayerStores.h"
#include "economy/events/AbstractServerData.h"
#include "engine/storage/MemorySettings.h"
#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"

namespace game::test_events {

// The player's stores kept in the process, counting how often they were made to reach storage.
class CountingStores final : public PlayerStores {
 public:
  engine::KeyValueStore& Plain() override { return plain; }
  SecureStore& Secure() override { return secure; }
  void Flush() override { ++flushes; }

  engine::MemorySettings plain;
  MemorySecureStore secure;
  int flushes = 0;
};

// Events on the fake wall clock and the process-only stores. The device sits nine hours ahead of
// UTC, so a window or a day counted in local time shows up as a wrong answer.
class EventFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WallClock::Install(&clock);
    PlayerStores::Install(&stores);
  }
  void TearDown() override {
    PlayerStores::Install(nullptr);
    engine::WallClock::Install(nullptr);
  }

  static engine::DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return engine::DateTime::FromLocal(y, mo, d, h, mi, s, 0);
  }
  void SetNow(const engine::DateTime& t) { clock.Set(engine::TimePoint(std::chrono::milliseconds(t.UnixMillis()))); }
  std::string Saved(std::string_view key) { return stores.plain.GetText(key); }
  void Save(std::string_view key, std::string_view value) { stores.plain.SetText(key, value); }

  static AbstractPacketSeasonEvent Row(int id, int type, int startMonth, int startDay, int endMonth, int endDay,
                                       std::string open = "y") {
    AbstractPacketSeasonEvent row;
    row.id = id;
    row.event_name = "event " + std::to_string(id);
    row.event_type = type;
    row.start_month = startMonth;
    row.start_day = startDay;
    row.end_month = endMonth;
    row.end_day = endDay;
    row.open_yn = std::move(open);
    return row;
  }

  engine::FakeWallClock clock{1'735'689'600, std::chrono::minutes(540)};
  CountingStores stores;
};

}  // namespace game::test_events
