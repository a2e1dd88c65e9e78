#include "economy/shop/StoreInstall.h"

#include <memory>
#include <optional>

#include "data/util/Debug.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/LocalStore.h"
#include "economy/shop/ShopInstall.h"
#include "engine/storage/DataFolder.h"

namespace game {

void InstallStore(const std::filesystem::path& dataDir) {
  // The grants come first: the store reports waiting purchases as soon as it starts.
  InstallShop();
  std::optional<engine::DataFolder> folder;
  if (!dataDir.empty()) {
    auto opened = engine::DataFolder::At(dataDir);
    if (opened.Ok()) {
      folder = std::move(*opened);
    } else {
      Debug::LogWarning("the store keeps its pending purchases in memory only: " + opened.ErrorText());
    }
  }
  auto store = std::make_shared<LocalStore>(std::move(folder));
  IAPManager::UseStore(store);
  IAPManager& manager = IAPManager::Instance();
  // A manager woken earlier (without a store) takes it now.
  if (manager.StoreService() == nullptr) {
    manager.SetStoreService(store);
    manager.Initialize();
  }
}

}  // namespace game
