#include "data/server/NetworkManager.h"

#include <cstddef>

namespace game {

void NetworkManager::OnCreate() {
  MonoSingleton::OnCreate();
  URL = strURLLists[static_cast<std::size_t>(ConnectURL) % strURLLists.size()];
}

}  // namespace game
