#include "data/server/IRVManager.h"

#include "engine/net/HttpClient.h"

namespace game {

std::int32_t IRVManager::CurrentNetStatus() const { return engine::HttpClient::Default().Reach().State(); }

}  // namespace game
