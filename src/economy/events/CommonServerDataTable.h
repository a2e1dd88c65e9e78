#pragma once

#include <memory>
#include <vector>

#include "economy/events/AbstractServerData.h"

namespace game {

// The registry of the live events' server settings, in the order party time, Halloween, Saint
// Patrick; entries are never added later nor removed.
class CommonServerDataTable {
 public:
  CommonServerDataTable() { Init(); }
  // The registry the server tables fill and the game reads.
  static CommonServerDataTable& Instance();

  std::vector<std::unique_ptr<AbstractServerData>> listSDatas;

  void Init();
  // Every event receives the whole option map and reads its own keys.
  void LoadTableSpecOption(const AbstractServerData::Options& options);
  // Rows are matched to events by position: the first row configures the event whose key is 1
  // (Halloween), the second the one whose key is 2; later rows configure nothing.
  void LoadTableSpecSeasonEvent(const std::vector<AbstractPacketSeasonEvent>& rows);
  // Every reward list starts empty, then each row joins the event whose key is its event_type,
  // in table order; rows of other types are dropped.
  void LoadTableSpecSeasonEventReward(const std::vector<PacketDataSpecEventReward>& rows);
  AbstractServerData* GetDataKey(EventConstants::eEventKey key) const;
  template <class T>
  T* GetData() const {
    for (const auto& d : listSDatas) {
      if (auto* t = dynamic_cast<T*>(d.get())) return t;
    }
    return nullptr;
  }
};

}  // namespace game
