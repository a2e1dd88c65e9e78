#include "data/server/NetworkManager.h"

#include <cstddef>
#include <utility>

#include "data/player/PlayerDataHooks.h"
#include "data/server/IRVManager.h"
#include "data/server/VorteGameSettings.h"
#include "data/util/Debug.h"
#include "data/util/Utils.h"
#include "engine/net/HttpClient.h"

namespace game {

namespace {

bool IsSecretName(std::string_view name) {
  return name == "access_token" || name == "device_id" || name == "signed_key" ||
         name.find("key") != std::string_view::npos;
}

}  // namespace

NetworkManager::NetworkManager() {
  strURLLists = {VorteGameSettings::GameServerURL, VorteGameSettings::GameServerURL};
  MapToolURL = VorteGameSettings::GameServerURL;
}

void NetworkManager::OnCreate() {
  MonoSingleton::OnCreate();
  URL = strURLLists[static_cast<std::size_t>(ConnectURL) % strURLLists.size()];
}

bool NetworkManager::IsAcceptedBaseUrl(std::string_view url) {
  auto hostFollows = [url](std::string_view prefix) {
    if (!url.starts_with(prefix)) return false;
    const std::string_view rest = url.substr(prefix.size());
    return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n\\") == std::string_view::npos;
  };
  if (hostFollows("https://")) return true;
  // Exactly the loopback host, so "http://127.0.0.1.example.com/" stays refused.
  constexpr std::string_view LOOPBACK = "http://127.0.0.1";
  if (!url.starts_with(LOOPBACK)) return false;
  const std::string_view rest = url.substr(LOOPBACK.size());
  return !rest.empty() && (rest.front() == ':' || rest.front() == '/');
}

bool NetworkManager::EditorWritesAllowed() {
  if (!VorteGameSettings::LevelEditorEnabled) return false;
  const PlayerDataHooks& hooks = PlayerDataHooks::Get();
  return hooks.isMapToolScene && hooks.isMapToolScene();
}

std::string NetworkManager::DescribeForLog(std::string_view url, const engine::FormFields& fields) {
  std::string line(url.substr(0, url.find('?')));
  for (const auto& [name, value] : fields) {
    line += ' ';
    line += name;
    line += '=';
    line += IsSecretName(name) ? std::string("<redacted>") : value;
  }
  return line;
}

void NetworkManager::StopNetwork(std::string_view, const WebCommandBase*, bool) { StopAllRoutines(); }

void NetworkManager::PushWebCommand(std::shared_ptr<WebCommandBase> cmd) {
  if (!cmd) return;
  if (!IRVManager::Instance().IsOnline()) {
    StopAllRoutines();
    return;
  }
  if (!IsAcceptedBaseUrl(cmd->URL)) {
    Debug::LogWarning("request refused: not an HTTPS address");
    return;
  }
  if (cmd->access == CommandAccess::EditorWrite && !EditorWritesAllowed()) {
    Debug::LogWarning("editor command refused outside the level editor");
    return;
  }
  cmd->Pack();

  engine::HttpRequest request;
  request.method = "POST";
  request.url = cmd->URL;
  request.connectTimeoutS = 30;
  request.totalTimeoutS = requestTimeoutS;
  const std::string text = cmd->RequestString.value_or(std::string());
  if (cmd->requestBodyJson) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("Content-Length", std::to_string(text.size()));
    request.body = engine::RawBody::FromText(text, "application/json");
    if constexpr (Debug::ENABLED) Debug::Log(DescribeForLog(cmd->URL, {}));
  } else {
    engine::FormFields fields = Utils::JsonToWWWForm(text);
    if constexpr (Debug::ENABLED) Debug::Log(DescribeForLog(cmd->URL, fields));
    request.body = std::move(fields);
  }
  StartRoutine(WaitForRequest(std::move(request), std::move(cmd)));
}

engine::Routine NetworkManager::WaitForRequest(engine::HttpRequest request, std::shared_ptr<WebCommandBase> cmd) {
  engine::HttpOp op = engine::HttpClient::Default().Send(std::move(request));
  engine::HttpResponse response = co_await op;
  if (response.result != engine::HttpResult::Ok) {
    // One failed request silences every other request then in flight, this one included.
    StopAllRoutines();
    co_return;
  }
  if (cmd->IsRetComressed) {
    cmd->SetResponseByteData(response.Bytes());
  } else {
    cmd->SetResponseStringData(std::move(response.body));
  }
  cmd->Complete();
}

}  // namespace game
