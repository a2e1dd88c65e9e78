#include "data/server/NetRequestAbTest.h"

#include <optional>
#include <string>
#include <utility>

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/IRVManager.h"
#include "data/server/NetworkManager.h"
#include "engine/net/HttpClient.h"

namespace game {

void NetRequestAbTest::Request(Callback callback) {
  const std::string base = NetworkManager::Instance().URL;
  if (!base.starts_with("https://")) return;
  if (!IRVManager::Instance().IsOnline()) return;

  PlayerDataHooks& hooks = PlayerDataHooks::Get();
  // The common request fields that have values; the others are never sent in a form.
  engine::FormFields fields{
      {"device", "android"},
      {"device_id", PlayerDataManager::GetDeviceID()},
      {"access_token", hooks.accessToken ? hooks.accessToken() : std::string()},
      {"order", "0"},
      {"zip", "0"},
  };
  engine::HttpClient::Default().Send(
      engine::HttpRequest::PostForm(base + SUB_URL, std::move(fields)),
      [callback = std::move(callback)](const engine::HttpResponse& response) {
        if (response.result != engine::HttpResult::Ok || !callback) return;
        const std::optional<ResPacketAbTest> reply = ResPacketAbTest::FromText(response.Text());
        if (reply && reply->IsError() && reply->crypt_fail < 1) return;
        callback(reply ? &*reply : nullptr);
      });
}

}  // namespace game
