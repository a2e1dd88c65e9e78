#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/util/MonoSingleton.h"

namespace game {

// Network reachability as the game reads it: 0 offline, 1 verification pending, 2 error,
// 3 mismatch, 4 verified. Every state but 0 counts as online.
class IRVManager : public MonoSingleton<IRVManager> {
 public:
  // What the check asks of the store purchases, which sit in a layer above; the game's
  // installation fills every entry, and empty entries do nothing.
  struct StoreHooks {
    std::function<bool()> isStoreInitialized;
    std::function<bool()> isStoreInitFailed;
    std::function<void()> initialize;

    // Every entry by name with whether it is set, in declaration order.
    std::vector<std::pair<std::string_view, bool>> Entries() const {
      return {{"isStoreInitialized", static_cast<bool>(isStoreInitialized)},
              {"isStoreInitFailed", static_cast<bool>(isStoreInitFailed)},
              {"initialize", static_cast<bool>(initialize)}};
    }
    void Clear() { *this = StoreHooks{}; }
  };
  static StoreHooks& Store();

  std::int32_t CurrentNetStatus() const;
  bool IsOnline() const { return CurrentNetStatus() != 0; }
  // Once verified, restarts the store's initialisation when the last one failed.
  void CheckCurrentNetStatus();

  void OnStart() override;
  void OnDestroy() override;

 private:
  int listenerId_ = 0;
};

}  // namespace game
