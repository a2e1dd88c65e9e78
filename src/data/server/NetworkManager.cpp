/*
 * Sends the game's commands to the server as POST requests and hands the replies back to them.
 * PushWebCommand checks connection, address and editor rights, packs the command, turns its text
 * into a JSON or form body and starts a WaitForRequest routine. That routine sends the request,
 * waits without blocking, then stores the reply in the command and completes it. The requests in
 * flight are all routines of this one object, so a failed request, or a push made while offline,
 * stops them together.
 */
#include "data/server/NetworkManager.h"

#include <cstddef>
#include <utility>

#include "data/player/PlayerDataHooks.h"
#include "data/server/IRVManager.h"
#include "data/server/VorteGameSettings.h"
#include "data/util/Debug.h"
#include "data/util/Utils.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"

namespace game {

namespace {

bool IsSecretName(std::string_view name) {
  // A name containing "key" anywhere is hidden, so "game_key" is masked in the log while "gid" is
  // shown.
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
  // The remainder keeps the index inside the list: with two addresses, 3 picks entry 1.
  URL = strURLLists[static_cast<std::size_t>(ConnectURL) % strURLLists.size()];
}

bool NetworkManager::IsAcceptedBaseUrl(std::string_view url) { return engine::IsAcceptedUrl(url); }

bool NetworkManager::EditorWritesAllowed() {
  if (!VorteGameSettings::LevelEditorEnabled) return false;
  const PlayerDataHooks& hooks = PlayerDataHooks::Get();
  // An unset hook counts as not being in the editor scene.
  return hooks.isMapToolScene && hooks.isMapToolScene();
}

std::string NetworkManager::DescribeForLog(std::string_view url, const engine::FormFields& fields) {
  // The query is cut off, since values in it would escape the masking by field name.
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
  // Offline is the default: with no server address configured there is nothing to refuse.
  if (URL.empty() && MapToolURL.empty()) return;
  if (auto accepted = engine::CheckUrl(cmd->URL); !accepted) {
    Debug::LogWarning("request refused: " + accepted.ErrorText());
    return;
  }
  if (cmd->access == CommandAccess::EditorWrite && !EditorWritesAllowed()) {
    Debug::LogWarning("editor command refused outside the level editor");
    return;
  }
  // Packed only after every check has passed, so a refused command is left as it was.
  cmd->Pack();

  engine::HttpRequest request;
  request.method = "POST";
  request.url = cmd->URL;
  request.connectTimeoutS = 30;
  request.totalTimeoutS = requestTimeoutS;
  // The body carries the access token and the player's data: a redirect is an error, never a
  // second copy of them sent to wherever it points.
  request.redirects = engine::HttpRequest::Redirects::Refuse;
  if (cmd->access == CommandAccess::EditorWrite && !VorteGameSettings::ContentServerToken.empty()) {
    request.headers.emplace_back("X-Content-Token", VorteGameSettings::ContentServerToken);
  }
  const std::string text = cmd->RequestString.value_or(std::string());
  if (cmd->requestBodyJson) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("Content-Length", std::to_string(text.size()));
    request.body = engine::RawBody::FromText(text, "application/json");
    // Only the address is logged for a JSON body, because masking works on named form fields.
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
  // The coroutine's own shared_ptr keeps the command alive until the reply arrives.
  engine::HttpResponse response = co_await op;
  if (response.result != engine::HttpResult::Ok) {
    Debug::LogWarning("game server request failed: " + (response.error.empty() ? std::string(engine::HttpResultName(response.result)) : response.error));
    // One failed request silences every other request then in flight, this one included.
    StopAllRoutines();
    co_return;
  }
  // The flag picks how the body is handed over, as raw bytes or as text. Complete comes last, once
  // the reply is in place.
  if (cmd->IsRetComressed) {
    cmd->SetResponseByteData(response.Bytes());
  } else {
    cmd->SetResponseStringData(std::move(response.body));
  }
  cmd->Complete();
}

}  // namespace game
