/*
 * Builds the events' player states and passes the tick on to the ready ones.
 */
#include "economy/events/CommonUserLocalData.h"

namespace game {

CommonUserLocalData::CommonUserLocalData() {
  // Making a state reads and writes its record, so the player stores must be usable by now.
  listSDatas.push_back(std::make_unique<UserLocalPartyTime>());
  listSDatas.push_back(std::make_unique<UserLocalHalloweenTime>());
  listSDatas.push_back(std::make_unique<UserLocalSaintTime>());
}

void CommonUserLocalData::Tick() {
  for (const auto& d : listSDatas) {
    // The list's element type does not derive from ITimeData, so only a cast at run time reaches
    // it.
    auto* time = dynamic_cast<ITimeData*>(d.get());
    if (time != nullptr && time->IsReadyTimeTick()) time->Tick();
  }
}

AbstractUserEventLocalData* CommonUserLocalData::GetDataKey(EventConstants::eEventKey key) const {
  for (const auto& d : listSDatas) {
    if (d->KEY() == key) return d.get();
  }
  return nullptr;
}

}  // namespace game
