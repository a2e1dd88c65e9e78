#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/server/CollectTableRow.h"
#include "data/server/ResPackets.h"
#include "economy/events/EventConstants.h"
#include "engine/time/DateTime.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupType.h"

namespace game {

// A row of the server's season-event table as the events read it.
struct AbstractPacketSeasonEvent {
  int id = 0;
  std::string event_name;
  int event_type = 0;
  int start_month = 0;
  int start_day = 0;
  int end_month = 0;
  int end_day = 0;
  // "y" means the event is open.
  std::string open_yn;
  std::string description;
  std::string updated_at;
};

// What the game server decides about one limited-time event: whether it runs, when, from which
// level, and what it shows. Windows are in UTC.
class AbstractServerData : public IEventType {
 public:
  using Options = std::map<std::string, std::string, std::less<>>;

  // Whether the event runs at `nowUtc` for a player whose current level is `currentLevel`.
  virtual bool IsEventTime(int currentLevel, const engine::DateTime& nowUtc) const = 0;
  // The same for the player now: the player data's current level and the wall clock.
  bool IsEventTime() const;
  virtual bool IsUnLimit() const = 0;
  virtual bool IsExistIcon() const = 0;
  virtual bool IsSpecialOffer() const = 0;
  virtual PopupType NameSpecialPopup() const { return nameSpecialPopup_; }
  virtual AppEventManager::CoinCategory AppEventCoinCategory() const { return appEventCoinCategory_; }
  virtual eServerType EventType() const = 0;
  virtual std::string Path() const { return path_; }
  virtual std::string IconName() const { return iconName_; }
  virtual void SetStartTime() = 0;
  virtual void SetEndTime() = 0;
  virtual void Parse(const Options& /*options*/) {}
  // Stores the row and recomputes the window, start first.
  virtual void Parse(const AbstractPacketSeasonEvent& row);
  virtual void Parse(const PacketDataSpecEventReward& row);
  virtual void Parse(const PacketDataSpecCollect& row);
  virtual void Parse() {}
  virtual void ClearEventItem() {}
  // Both leave an empty list, made when there was none.
  virtual void ClearEventItemReward();
  virtual void ClearCollectData();

  // The lists as readers take them: no rows while a list is absent.
  const std::vector<PacketDataSpecEventReward>& EventRewardRows() const;
  const std::vector<PacketDataSpecCollect>& CollectRows() const;

  engine::DateTime StartTime;
  engine::DateTime EndTime;
  std::optional<AbstractPacketSeasonEvent> SpecEvent;
  // Absent until the first reward load.
  std::optional<std::vector<PacketDataSpecEventReward>> SpecEventReward;
  // Absent until ClearCollectData; no loader hands collect rows to the events.
  std::optional<std::vector<PacketDataSpecCollect>> SpecColletData;

 protected:
  // Each does nothing when the map has no entry for the key. An integer that does not parse
  // stores 0; a flag is on only for the text "1".
  static void SetOptionValue(const Options& options, std::string_view key, int& field);
  static void SetOptionValue(const Options& options, std::string_view key, bool& field);
  static void SetOptionValue(const Options& options, std::string_view key, std::string& field);
  // A table loads from the cache and again from the server; the same fault is told once.
  void WarnOnce(std::string message);

  PopupType nameSpecialPopup_ = PopupType::PopupNone;
  AppEventManager::CoinCategory appEventCoinCategory_ = AppEventManager::CoinCategory::Null;
  std::string path_;
  std::string iconName_;

 private:
  std::optional<std::string> lastWarning_;
};

// Party time: switches from the server options and a repeating cycle of play hours and
// cool-down hours counted from a start date-time.
class ServerDataPartyTime final : public AbstractServerData {
 public:
  bool PartyTimeOnOff = false;
  int PartyTimeStartLevel = 100;
  int PartyTimeProgressTime = 1;
  int PartyTimeProgressCoolTime = 1;
  int PartyTimeMoveDecreaseCount = 1;
  std::string PartyTimeStartDateTime = "2020.07.31,00:00:00";
  // The buff of each party step, step 1 first.
  int RewardType[3] = {3, 5, 6};
  static constexpr int MAXACHIEVEMENTGOALCOUNT = 3;
  static constexpr const char* PrefabsTimeGauge = "PartyTimeGauge";

  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::EVENTPARTYTIME; }
  using AbstractServerData::IsEventTime;
  bool IsEventTime(int currentLevel, const engine::DateTime& nowUtc) const override;
  bool IsUnLimit() const override { return PartyTimeProgressCoolTime == 0; }
  bool IsExistIcon() const override { return true; }
  bool IsSpecialOffer() const override { return false; }
  eServerType EventType() const override { return eServerType::COMMON; }
  std::string Path() const override { return "Event"; }
  std::string IconName() const override { return "IconPartyTime"; }
  // The start of the cycle current now, counted from PartyTimeStartDateTime.
  void SetStartTime() override;
  // StartTime plus the running hours.
  void SetEndTime() override;
  using AbstractServerData::Parse;
  void Parse(const Options& options) override;

  // The start text read as UTC: "2020.07.31,00:00:00", or ISO 8601 (UTC unless it names an
  // offset). Nullopt for anything else.
  static std::optional<engine::DateTime> ParseStartDateTime(std::string_view text);

 private:
  // An unreadable start text keeps the event off rather than counting cycles from 1970.
  bool startReadable_ = true;
};

// The Halloween and Saint Patrick slot-machine events: a yearly window from their row.
class ServerDataSlotEvent : public AbstractServerData {
 public:
  static constexpr int startLevel = 5;
  static constexpr int interalLevel = 10;
  static constexpr int costCoin = 5;

  using AbstractServerData::IsEventTime;
  bool IsEventTime(int currentLevel, const engine::DateTime& nowUtc) const override;
  bool IsUnLimit() const override { return false; }
  bool IsExistIcon() const override { return true; }
  bool IsSpecialOffer() const override { return true; }
  eServerType EventType() const override { return eServerType::COMMON; }
  std::string Path() const override { return "Event"; }
  // Midnight of the row's start and end days in the current UTC year.
  void SetStartTime() override;
  void SetEndTime() override;
  // Debug: overwrite the window until the next row arrives.
  void CheatTimeStart(const engine::DateTime& time) { StartTime = time; }
  void CheatTimeEnd(const engine::DateTime& time) { EndTime = time; }
};

class ServerDataHalloween final : public ServerDataSlotEvent {
 public:
  ServerDataHalloween();
  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::HALLOWEEN; }
  std::string IconName() const override { return "IconHalloween"; }
};

class ServerDataSaint final : public ServerDataSlotEvent {
 public:
  ServerDataSaint();
  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::SAINTPATRICK; }
  std::string IconName() const override { return "IconSaintPatrick"; }
};

}  // namespace game
