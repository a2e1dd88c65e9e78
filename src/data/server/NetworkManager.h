#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/util/MonoSingleton.h"

namespace game {

// The game-server request layer's manager. Holds the base address the requests go to and the
// flag that the player's data changed since the last upload.
class NetworkManager : public MonoSingleton<NetworkManager> {
 public:
  enum class URLList : std::int32_t { Dev = 0, Release = 1 };

  // Both entries are the game server's HTTPS base address, ending in "/", which the build's
  // settings give; empty while none is configured, and then no request is sent.
  std::array<std::string, 2> strURLLists{};
  URLList ConnectURL = URLList::Release;
  std::string URL;
  std::string MapToolURL;
  std::string packetKey;
  bool EncryptOn = false;
  bool syncToServer = false;

  void OnCreate() override;

  std::string GetPacketKey() const { return EncryptOn ? packetKey : std::string(); }
  // Only marks the data as changed; no request follows from it.
  void SyncUserDataToServer() { syncToServer = true; }
};

}  // namespace game
