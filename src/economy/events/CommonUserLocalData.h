#pragma once

#include <memory>
#include <vector>

#include "data/player/PlayerDataHooks.h"
#include "economy/events/AbstractUserEventLocalData.h"

namespace game {

// The registry of the live events' player state, in the order party time, Halloween, Saint
// Patrick; each state loads (and saves back) its record while it is made.
class CommonUserLocalData final : public PlayerTimedState {
 public:
  CommonUserLocalData();

  std::vector<std::unique_ptr<AbstractUserEventLocalData>> listSDatas;

  // Ticks every state the lobby has prepared; the others must not switch themselves off.
  void Tick() override;
  AbstractUserEventLocalData* GetDataKey(EventConstants::eEventKey key) const;
  template <class T>
  T* GetData() const {
    for (const auto& d : listSDatas) {
      if (auto* t = dynamic_cast<T*>(d.get())) return t;
    }
    return nullptr;
  }
};

}  // namespace game
