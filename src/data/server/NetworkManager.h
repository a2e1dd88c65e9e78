#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/server/WebCommand.h"
#include "data/util/MonoSingleton.h"
#include "engine/net/HttpRequest.h"
#include "engine/routine/Routine.h"

namespace game {

// The game-server request layer's manager: sends a command as an HTTP POST, waits for the answer
// on a routine of its own and hands the reply over. No queue and no retry: offline, a failed or a
// timed-out request abandons every request then in flight, and no callback runs for any of them.
class NetworkManager : public MonoSingleton<NetworkManager> {
 public:
  enum class URLList : std::int32_t { Dev = 0, Release = 1 };

  NetworkManager();

  // Both entries are the game server's base address from the build settings, ending in "/";
  // empty while none is configured, and then no request is sent.
  std::array<std::string, 2> strURLLists{};
  URLList ConnectURL = URLList::Release;
  std::string URL;
  std::string MapToolURL;
  std::string packetKey;
  bool EncryptOn = false;
  bool syncToServer = false;
  // The whole-request time-out of every request sent from now on.
  int requestTimeoutS = 60;

  void OnCreate() override;

  std::string GetPacketKey() const { return EncryptOn ? packetKey : std::string(); }
  // Only marks the data as changed; no request follows from it.
  void SyncUserDataToServer() { syncToServer = true; }

  void PushWebCommand(std::shared_ptr<WebCommandBase> cmd);
  void StartNetwork(std::shared_ptr<WebCommandBase> cmd) { PushWebCommand(std::move(cmd)); }
  // Abandons every request in flight; the arguments are not used.
  void StopNetwork(std::string_view errMsg = {}, const WebCommandBase* cmd = nullptr, bool showErrorPopup = false);

  // The engine's URL policy (engine/net/UrlPolicy.h): requests go only to an HTTPS address, or in
  // plain HTTP to the loopback address 127.0.0.1 (local servers and tests), with no user name,
  // so nothing of the player's goes out unencrypted or to a host other than the one written.
  static bool IsAcceptedBaseUrl(std::string_view url);
  // The editor's write commands go out only from the editor scene, with the editor enabled.
  static bool EditorWritesAllowed();
  // The request as a log line, with the access token, keys and device ids replaced.
  static std::string DescribeForLog(std::string_view url, const engine::FormFields& fields);

 private:
  engine::Routine WaitForRequest(engine::HttpRequest request, std::shared_ptr<WebCommandBase> cmd);
};

}  // namespace game
