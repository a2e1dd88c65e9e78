/*
 * Passes the loaded server tables on to the settings object of each event, which parses its own
 * part. The season and reward loads clear all entries before they hand out rows, and GetDataKey
 * picks the receiver of each row.
 */
#include "economy/events/CommonServerDataTable.h"

namespace game {

CommonServerDataTable& CommonServerDataTable::Instance() {
  static CommonServerDataTable table;
  return table;
}

void CommonServerDataTable::Init() {
  // The constructor already calls this, so a repeated call must leave the filled list alone, or
  // each event would be registered and parsed twice.
  if (!listSDatas.empty()) return;
  listSDatas.push_back(std::make_unique<ServerDataPartyTime>());
  listSDatas.push_back(std::make_unique<ServerDataHalloween>());
  listSDatas.push_back(std::make_unique<ServerDataSaint>());
}

void CommonServerDataTable::LoadTableSpecOption(const AbstractServerData::Options& options) {
  for (const auto& d : listSDatas) d->Parse(options);
}

void CommonServerDataTable::LoadTableSpecSeasonEvent(const std::vector<AbstractPacketSeasonEvent>& rows) {
  // Clearing also reaches the events that get no row this time.
  for (const auto& d : listSDatas) d->ClearEventItem();
  for (std::size_t k = 1; k <= rows.size(); ++k) {
    if (AbstractServerData* d = GetDataKey(static_cast<EventConstants::eEventKey>(k))) d->Parse(rows[k - 1]);
  }
}

void CommonServerDataTable::LoadTableSpecSeasonEventReward(const std::vector<PacketDataSpecEventReward>& rows) {
  for (const auto& d : listSDatas) d->ClearEventItemReward();
  for (const PacketDataSpecEventReward& row : rows) {
    if (AbstractServerData* d = GetDataKey(static_cast<EventConstants::eEventKey>(row.event_type))) d->Parse(row);
  }
}

AbstractServerData* CommonServerDataTable::GetDataKey(EventConstants::eEventKey key) const {
  for (const auto& d : listSDatas) {
    if (d->KEY() == key) return d.get();
  }
  return nullptr;
}

}  // namespace game
