/*
 * Brings the player's event states in line with the server settings, so the server tables and the
 * player registry must be filled first. Both steps make two passes over the same keys: the first
 * applies the general rule, the second overrides it for events listed in the season table. A
 * missing registry, setting or state is skipped.
 */
#include "economy/events/ControllerFirstLobby.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"

namespace game {
namespace {

using Key = EventConstants::eEventKey;
constexpr Key KEYS[] = {Key::EVENTPARTYTIME, Key::HALLOWEEN, Key::SAINTPATRICK};

CommonUserLocalData* Registry() {
  return dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
}

// An event without a season row counts as closed, as does one whose open_yn is anything but "y".
bool RowOpen(const AbstractServerData& server) { return server.SpecEvent && server.SpecEvent->open_yn == "y"; }

bool InSeasonTable(Key key) {
  const auto& table = ServerDataTable::Instance().m_dicTableEvent;
  return table.count(static_cast<std::int32_t>(key)) != 0;
}

}  // namespace

void ControllerFirstLobby::SetTimeData() {
  CommonUserLocalData* registry = Registry();
  if (registry == nullptr) return;
  for (Key key : KEYS) {
    AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
    auto* time = dynamic_cast<ITimeData*>(registry->GetDataKey(key));
    if (server == nullptr || time == nullptr || server->EventType() != eServerType::COMMON) continue;
    time->SetStartTime(server->StartTime);
    time->SetEndTime(server->EndTime);
    time->SetReady(true);
  }
  // Must follow the first pass, because a closed season row takes back the ready mark a COMMON
  // event got there. A state that is not ready is left out of CommonUserLocalData::Tick.
  for (Key key : KEYS) {
    AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
    auto* time = dynamic_cast<ITimeData*>(registry->GetDataKey(key));
    if (server == nullptr || time == nullptr || !InSeasonTable(key)) continue;
    time->SetStartTime(server->StartTime);
    time->SetEndTime(server->EndTime);
    time->SetReady(RowOpen(*server));
  }
}

void ControllerFirstLobby::SetLobbyEventOn() {
  CommonUserLocalData* registry = Registry();
  if (registry == nullptr) return;
  for (Key key : KEYS) {
    AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
    AbstractUserEventLocalData* local = registry->GetDataKey(key);
    if (server == nullptr || local == nullptr) continue;
    local->SetEventOn(server->IsEventTime());
  }
  // A listed event needs more than its event time: the row must be open and the end still ahead.
  // With a closed row, an event switched on by the first pass goes off again here.
  for (Key key : KEYS) {
    AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
    AbstractUserEventLocalData* local = registry->GetDataKey(key);
    if (server == nullptr || local == nullptr || !InSeasonTable(key)) continue;
    local->SetEventOn(RowOpen(*server) && engine::DateTime::UtcNow() < server->EndTime && server->IsEventTime());
  }
}

}  // namespace game
