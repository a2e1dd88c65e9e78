#include "services/device/PlatformStart.h"

#include "economy/shop/StoreInstall.h"
#include "engine/app/App.h"
#include "services/ads/AdNetworkManager.h"
#include "services/social/FacebookManager.h"

namespace game {

void StartPlatformServices() {
  AdNetworkManager& ads = AdNetworkManager::Instance();
  if (!ads.isInit) ads.AdNetworkInit();
  FacebookManager::Instance();
  const engine::App* app = engine::App::Current();
  InstallStore(app != nullptr ? std::filesystem::path(app->DataDir()) : std::filesystem::path());
}

}  // namespace game
