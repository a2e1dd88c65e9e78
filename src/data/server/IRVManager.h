#pragma once

#include <cstdint>
#include <functional>

#include "data/util/MonoSingleton.h"

namespace game {

// Network reachability as the game reads it: 0 offline, 1 verification pending, 2 error,
// 3 mismatch, 4 verified. Every state but 0 counts as online.
class IRVManager : public MonoSingleton<IRVManager> {
 public:
  // What the check asks of the store purchases, which sit in a layer above; empty entries do
  // nothing.
  struct StoreHooks {
    std::function<bool()> isStoreInitialized;
    std::function<bool()> isStoreInitFailed;
    std::function<void()> initialize;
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
