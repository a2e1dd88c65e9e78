/*
 * Initialises the ad network unless that has already happened, then asks for the Facebook
 * manager's instance, discarding the reference.
 */
#include "services/device/PlatformStart.h"

#include "services/ads/AdNetworkManager.h"
#include "services/social/FacebookManager.h"

namespace game {

void StartPlatformServices() {
  AdNetworkManager& ads = AdNetworkManager::Instance();
  if (!ads.isInit) ads.AdNetworkInit();
  FacebookManager::Instance();
}

}  // namespace game
