/*
 * Reports the HTTP client's reachability state as a number and, from OnStart to OnDestroy, listens
 * for its changes, logging each one and then giving the store a chance to start again.
 */
#include "data/server/IRVManager.h"

#include <string>

#include "data/util/Debug.h"
#include "engine/net/HttpClient.h"

namespace game {

IRVManager::StoreHooks& IRVManager::Store() {
  static StoreHooks hooks;
  return hooks;
}

std::int32_t IRVManager::CurrentNetStatus() const { return engine::HttpClient::Default().Reach().State(); }

void IRVManager::CheckCurrentNetStatus() {
  if (CurrentNetStatus() != 4) return;
  const StoreHooks& store = Store();
  // Calling an empty std::function throws, so a missing hook ends the check first.
  if (!store.isStoreInitialized || !store.isStoreInitFailed || !store.initialize) return;
  if (!store.isStoreInitialized() && store.isStoreInitFailed()) store.initialize();
}

void IRVManager::OnStart() {
  engine::Reachability& reach = engine::HttpClient::Default().Reach();
  listenerId_ = reach.AddListener([this](engine::Reachability::Status status) {
    const int state = static_cast<int>(status);
    if (state == 2) {
      Debug::Log("network state 2: " + engine::HttpClient::Default().Reach().LastError());
    } else {
      Debug::Log("network state " + std::to_string(state));
    }
    CheckCurrentNetStatus();
  });
}

// The listener captures this, so it must not outlive the object.
void IRVManager::OnDestroy() {
  if (listenerId_ != 0) engine::HttpClient::Default().Reach().RemoveListener(listenerId_);
  listenerId_ = 0;
}

}  // namespace game
