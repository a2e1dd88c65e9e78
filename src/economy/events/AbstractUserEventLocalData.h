#pragma once

#include <string>

#include "economy/events/EventConstants.h"
#include "engine/time/DateTime.h"

namespace game {

// The player's side of one limited-time event: whether it is on for this player, a copy of the
// server window with the time left, and the event's own progress, saved as one text value in the
// persistent settings under the event's key.
class AbstractUserEventLocalData : public IEventType {
 public:
  bool IsEventOn = false;

  virtual bool IsShopOn() const { return isShopOn_; }
  // Reads the saved record (and saves it back).
  virtual void Load() = 0;
  virtual void Clear() = 0;
  virtual std::string GetRemainTimeToString() const = 0;
  virtual void Init() {}
  void SetEventOn(bool on) { IsEventOn = on; }

  // "01d 01h" while a day or an hour is left, else "59m 59s".
  static std::string RemainTimeText(double seconds);

 protected:
  bool isShopOn_ = false;
};

// The ticking window shared by the three events' player state.
class UserEventTimeData : public AbstractUserEventLocalData, public ITimeData {
 public:
  engine::DateTime StartTime() const override { return startTime_; }
  engine::DateTime EndTime() const override { return endTime_; }
  double RemainTime() const override { return remainTime_; }
  bool IsReadyTimeTick() const override { return ready_; }
  void SetStartTime(engine::DateTime time) override { startTime_ = time; }
  void SetEndTime(engine::DateTime time) override { endTime_ = time; }
  void SetReady(bool ready) override { ready_ = ready; }
  std::string GetRemainTimeToString() const override { return RemainTimeText(remainTime_); }

 protected:
  engine::DateTime startTime_;
  engine::DateTime endTime_;
  double remainTime_ = 0;
  bool ready_ = false;
};

class UserLocalPartyTime final : public UserEventTimeData {
 public:
  static constexpr const char* LOCALDATA_PARTYTIME = "partyTime";

  // Made and loaded at once: the registry holds loaded objects only.
  UserLocalPartyTime();

  bool IsViewAlert = false;
  engine::DateTime ViewAlertTime;
  int AchievementGoalCount = 0;

  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::EVENTPARTYTIME; }
  void Load() override;
  void Save();
  void Clear() override;
  void SetAchievementGoalCount(int count);
  void SetViewAlertTime(engine::DateTime time);
  void SetIsViewAlertTime(engine::DateTime time);
  void Tick() override;
};

// The Halloween and Saint Patrick slot machines: a daily free spin and a daily special offer.
class UserLocalSlotEventTime : public UserEventTimeData {
 public:
  bool IsFreeSpin = false;
  bool IsSpecialShop = false;
  engine::DateTime LocalSaveTime;
  bool IsSessionStartPopup = false;

  bool IsShopOn() const override { return IsSpecialShop; }
  void Load() override;
  void Save();
  void Clear() override {}
  void UpdateFreeSpin(bool freeSpin);
  void UpdateSpecialShop() { IsSpecialShop = false; }
  void SetFirstSession() { IsSessionStartPopup = true; }
  void CheatFreeSpin() { LocalSaveTime = LocalSaveTime.AddDays(-1); }
  void Tick() override;
  // "" while the spin is ready or no further spin falls in the window; else "hh:mm:ss" to the
  // next UTC midnight after the last save.
  std::string GetRemainFreeTimeToString() const;

 protected:
  explicit UserLocalSlotEventTime(const char* key) : key_(key) {}
  const char* key_;
};

class UserLocalHalloweenTime final : public UserLocalSlotEventTime {
 public:
  static constexpr const char* LOCALDATA_HALLOWEENTIME = "halloweenTime";
  UserLocalHalloweenTime() : UserLocalSlotEventTime(LOCALDATA_HALLOWEENTIME) { Load(); }
  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::HALLOWEEN; }
};

class UserLocalSaintTime final : public UserLocalSlotEventTime {
 public:
  static constexpr const char* LOCALDATA_SAINTTIME = "saintTime";
  UserLocalSaintTime() : UserLocalSlotEventTime(LOCALDATA_SAINTTIME) { Load(); }
  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::SAINTPATRICK; }
};

}  // namespace game
